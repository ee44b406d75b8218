#pragma once

// The preferences window: four pages (General, Update, Link, Advanced) chosen
// by a row of page buttons, each switch setting the window's height and then
// letting it settle in a short stepped animation. It copies the preferences
// into its controls when it opens, and back into the program state (never the
// database) whenever it is deactivated or closed; it exports the data folder
// into one settings file and imports one, and it keeps the legacy
// preferences import, which it never offers.
//
// What only the application can do (refresh the other windows, start an
// update check, quit after an import, close and show the stamp editor) comes
// as hooks; the file dialogs too, so that tests answer them.
//
// Bodies by concern:
//   wPalette.cpp            frame, page switch, height animation, open,
//                           close and deactivation
//   wPalette_Controls.cpp   the controls of the four pages
//   wPalette_Bindings.cpp   PrefLoad, PrefSave and the link page's order
//   wPalette_Actions.cpp    the handlers of the General, Update, Advanced and
//                           Link pages
//   wPalette_Transfer.cpp   the settings export and import
//   wPalette_Legacy.cpp     the legacy preferences import

#include "controls/ThemedWindow.h"

#include <QString>
#include <QWidget>

#include <array>
#include <functional>
#include <initializer_list>
#include <optional>
#include <vector>

class BevelButton;
class ColorCanvas;
class CustomToggleButton;
class PopupMenuWithChange;
class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QSlider;
class QStackedWidget;
class QTimer;
struct ProgramState;

// What the preferences window asks of the program.
struct PaletteHooks {
    // Refreshes the document, document-list and stamp-and-split windows.
    std::function<void()> UpdateWindows;
    // Starts an update check; true tells the user also when up to date.
    // Unset where the program checks for nothing (a build without an update
    // server): the window's button is then greyed, as the Help menu's item.
    std::function<void(bool withMessage)> TestForUpdate;
    // Tells the user to start again, after the note when there is one, and
    // quits without saving.
    std::function<void(const QString& note)> Restart;
    // The stamp editor, closed during a legacy import and shown after it.
    std::function<void()> CloseStampEditor;
    std::function<void()> ShowStampEditor;
    // File dialogs; nullopt when cancelled. Empty: the desktop's own.
    std::function<std::optional<QString>(const QString& suggestedName)> ChooseExportFile;
    std::function<std::optional<QString>()> ChooseImportFile;
    std::function<std::optional<QString>()> ChooseLegacyFile;
    std::function<std::optional<QString>()> ChooseProgram;
    std::function<std::optional<QString>()> ChooseFolder;
};

class wPalette : public QWidget, public ThemedWindow {
    Q_OBJECT

public:
    wPalette(ProgramState& state, PaletteHooks hooks, QWidget* parent = nullptr);
    ~wPalette() override;

    // The page selected: 0 General, 1 Update, 2 Link, 3 Advanced. Setting it
    // switches the page and starts the height animation.
    qint64 SelectedPref() const { return mSelectedPref; }
    void SetSelectedPref(qint64 value);
    int Bouncer = 0;
    int TheNextHeight = 0;

    // ---- Frame ----
    QFrame* TBLine = nullptr;
    QStackedWidget* PagePanel1 = nullptr;
    QTimer* Timer1 = nullptr;
    QFrame* Line1 = nullptr;
    std::array<CustomToggleButton*, 4> TheToggleButton{};

    // ---- General page ----
    QGroupBox* GroupBox7 = nullptr;
    QCheckBox* CBDisplayCounterPrefixAndSuffix = nullptr;
    QLabel* Labelreduction11 = nullptr;
    ColorCanvas* SelectionColorPicker = nullptr;
    QGroupBox* GroupBox1 = nullptr;
    QCheckBox* CBUseStampCounter = nullptr;
    QLabel* lPiece = nullptr;
    QComboBox* PmPrefix = nullptr;
    QLineEdit* TFCustumPrefix = nullptr;
    QGroupBox* GBExport = nullptr;
    BevelButton* BExport = nullptr;
    BevelButton* BImport = nullptr;
    QGroupBox* GroupBox11 = nullptr;
    QCheckBox* CBSoundsOn = nullptr;
    QLabel* Label2 = nullptr;
    PopupMenuWithChange* PmSOundOne = nullptr;
    QLabel* Label3 = nullptr;
    PopupMenuWithChange* PmSOundMultiple = nullptr;

    // ---- Link page ----
    QCheckBox* CBLinkActive = nullptr;
    QComboBox* PMFtp = nullptr;
    QGroupBox* GroupBox12 = nullptr;
    QLineEdit* TFAdress = nullptr;
    QLineEdit* TFUser = nullptr;
    QLineEdit* TFPass = nullptr;
    QLineEdit* TFPort = nullptr;
    QComboBox* PMCommand = nullptr;
    QGroupBox* GroupBox14 = nullptr;
    BevelButton* BSelectExe = nullptr;
    QLineEdit* TFCommand = nullptr;
    QLineEdit* TFParam = nullptr;
    QCheckBox* CBUseGuil = nullptr;
    QGroupBox* GroupBox15 = nullptr;
    QCheckBox* CBUseOutputDir = nullptr;
    BevelButton* BSelectFolder = nullptr;
    QLineEdit* TFOutPutDir = nullptr;

    // ---- Update page ----
    QGroupBox* GroupBox6 = nullptr;
    QCheckBox* CheckBoxUpdate = nullptr;
    BevelButton* PushButton1 = nullptr;
    QLabel* StaticText1 = nullptr;

    // ---- Advanced page ----
    QGroupBox* GroupBox16 = nullptr;
    QLineEdit* TFDPI = nullptr;
    QGroupBox* GBJpeg = nullptr;
    QLineEdit* TFJpegQuality = nullptr;
    QGroupBox* GroupBox17 = nullptr;
    QComboBox* PMOpeningDoc = nullptr;
    QGroupBox* GBOffice = nullptr;
    QCheckBox* CbNoCHeckForOffice = nullptr;

    // ---- Outside the pages: never seen ----
    QGroupBox* GroupBox8 = nullptr;
    QCheckBox* CBHandleClipBoard = nullptr;
    QCheckBox* CBShowMessage = nullptr;
    // The retired controls that still write their preference (the value just
    // read) and the hidden legacy import button.
    BevelButton* BOldImport = nullptr;
    QComboBox* ComboPrefix = nullptr;
    QCheckBox* CheckBox2 = nullptr;

    // ---- Window events ----
    void Event_Open();
    void Event_Close();
    void Event_Deactivate();

    // ---- Bindings ----
    void PrefLoad();
    void PrefSave();
    void UpdateWindows();
    void SaveOrderPref();
    void LoadOrderPref();

    // ---- Handlers ----
    void TheToggleButton_Pressed(int index);
    void Timer1_Action();
    void PushButton1_Action();
    void PmSOundOne_Change();
    void PmSOundMultiple_Change();
    void TFDPI_TextChange();
    void TFJpegQuality_TextChange();
    void PmPrefix_Open();
    void PmPrefix_Change();
    void ComboPrefix_Open();
    void ComboPrefix_Change();
    void CheckBox2_Open();
    void CheckBox2_Action();
    void CBLinkActive_Open();
    void CBLinkActive_Action();
    void PMFtp_Change();
    void PMCommand_Change();
    void BSelectExe_Action();
    void BSelectFolder_Action();
    void BExport_Action();
    void BImport_Action();
    void BOldImport_Action();

    // ThemedWindow
    BackdropKind backdropKind() const override { return BackdropKind::Prefs; }
    void setBackdrop(const QImage& backdrop) override;

    // The window's own texts.
    static QString kExportPassword();
    static QString kExportPasswordExplanation();
    static QString kExportLeftOut();
    static QString kExportFailed();
    // One per file of the data folder that could not be read for the export.
    static QString kExportUnreadable();
    // The file dialog's filter of the export file.
    static QString kExportFilter();
    static QString kImportFailed();
    // What an import says of the presets whose own higher counter it kept.
    static QString kImportCountersKept(int presets);

protected:
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void Layout();
    void CreateControls();
    void CreateFrame();
    void CreateGeneralPage(QWidget* page);
    void CreateLinkPage(QWidget* page);
    void CreateUpdatePage(QWidget* page);
    void CreateAdvancedPage(QWidget* page);
    void CreateHiddenControls();
    // A control that shows one stored preference as it is (a check box's
    // state, a field's text), bound by the preference's name.
    struct Binding {
        enum Kind { Check, Text };
        Kind kind;
        QWidget* control;
        const char* property;
    };
    std::vector<Binding> Bindings() const;
    void LoadBound(std::initializer_list<const char*> properties);
    void SaveBound(std::initializer_list<const char*> properties);
    // Applies the order rule to `other` after `changed` took a new row.
    static void ApplyOrderRule(const QComboBox* changed, QComboBox* other);
    // Closes the database for an export or import, writing the preferences
    // first; reopens it when the returned object goes.
    struct DatabasePause;
    void RunImport(const QString& path);
    std::optional<QString> ChooseLegacyFile();

    ProgramState& state_;
    PaletteHooks hooks_;
    qint64 mSelectedPref = 0;
    bool active_ = false;
    bool closed_ = false;
    QImage backdrop_;
};
