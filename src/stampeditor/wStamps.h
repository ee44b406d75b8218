#pragma once

// The stamp editor ("Stamps Library"): the list of presets, the editing
// controls of the current preset, a live preview, adding, removing,
// reordering, exporting and importing presets, and the custom sizes. Every
// edit writes into the current preset (StampyModule_Shared::TheCurrentStamp,
// an element of the library) and redraws the preview once. At most one editor
// exists: instance() gives it, existing() asks without making one.
//
// Showing a preset writes nothing back: the loaders fill the controls while
// `loading_` holds every handler back, then apply what the handlers would
// have applied (text area style, stamp size). A value without a row of its
// pop-up (text size, font, size name) is shown as an extra row holding it.
//
// Deactivation and closing save every preset and the custom sizes and record
// the current preset as the one to stamp with.
//
// Bodies, by concern:
//   wStamps.cpp                the single instance, construction, theme, frame
//   wStamps_Controls.cpp       creation of the controls and their wiring
//   wStamps_Lifecycle.cpp      open, activate, deactivate, close, the clock
//   wStamps_Show.cpp           showing a preset, loading from the preferences
//   wStamps_Text.cpp           text, style, tags, date and time, diagonal
//   wStamps_Picture.cpp        picture, scale, reveal, name/counter/placement
//   wStamps_Sizes.cpp          background, border, size pop-up, custom sizes
//   wStamps_Preview.cpp        the preview composition
//   wStamps_List.cpp           the preset list, add, remove, reorder
//   wStamps_ImportExport.cpp   export, import, legacy import

#include "controls/ThemedWindow.h"

#include <QMainWindow>
#include <QPointer>
#include <QStringList>

#include <memory>

class AddRemoveButtons;
class BevelButton;
class CCScroll;
class ColorCanvas;
class CounterField;
class DateTimeButton;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QTableWidget;
class QTextEdit;
class QTimer;
class Stampy;
class AppHost;
struct ProgramState;

class wStamps : public QMainWindow, public ThemedWindow {
    Q_OBJECT

public:
    wStamps(ProgramState& state, AppHost& host, QWidget* parent = nullptr);
    ~wStamps() override;

    // The open editor, or a new one (opened and shown).
    static wStamps* instance(ProgramState& state, AppHost& host);
    // The open editor, or null; never makes one.
    static wStamps* existing();

    // ---- State ----
    bool ShouldDraw = false;
    bool RefreshLBStamps = true;
    qint64 TheCurrentStampInd = 0;
    // How many times the preview was composed (a window test reads it).
    int PreviewCompositions = 0;

    // ---- Window events (wStamps_Lifecycle.cpp) ----
    void Event_Open();
    void Event_Activate();
    void Event_Deactivate();
    void Event_Close();
    void UpdateAll();
    void TimerDate_Action();

    // ---- Showing a preset (wStamps_Show.cpp) ----
    void StampyToInterface();
    void PrefLoad();
    void LoadCustomSizePM(QComboBox* popup);
    void BTDateSet();
    void HandleTextStyle(bool flag = false);
    void UpdateButtons();

    // ---- Preview (wStamps_Preview.cpp) ----
    void DrawCanvas();

    // ---- Preset list (wStamps_List.cpp) ----
    void LoadStampiesToLB();
    void UpdateLbStamps(qint64 row);
    void LBCheckOrdreTri();
    void SaveAllStampies();
    void SetCurrentStampy();
    void LbStamp_Change();
    bool LbStamp_DragReorderRows(qint64 from, qint64 to);
    void AddRemoveButtons1_Add();
    void AddRemoveButtons1_Remove();
    bool RemoveAStamp(qint64 row);
    // Makes the preset at `index` the preset in use with its picture; a
    // preset without a picture leaves no picture loaded.
    void MakeCurrent(qint64 index);

    // ---- Export and import (wStamps_ImportExport.cpp) ----
    void BExport_Action();
    void BImport_Action();
    // The older import that refreshes the editor in place; reachable from no
    // control. False when the file is refused.
    bool BOldImport_Action();

    // ---- Handlers: name, counter, placement, picture (wStamps_Picture.cpp) ----
    void TFName_TextChange();
    void TFPrefix_TextChange();
    void TFCounter_TextChange();
    void TFSuffix_TextChange();
    void CbIncrementAuto_Action();
    void CBPerPage_Action();
    void PmPosition_Change();
    void TFx_TextChange();
    void TFy_TextChange();
    void BTImage_Action();
    void TFReduction_LostFocus();
    void BReveal_Action();
    void CBBackgroundPic_Action();
    void CBBackgroundPicTransparence_Action();
    void PicLeft_Action() { SetPicAlignment(1); }
    void PicCenter_Action() { SetPicAlignment(2); }
    void PicRight_Action() { SetPicAlignment(3); }

    // ---- Handlers: background, border, sizes (wStamps_Sizes.cpp) ----
    void CBBackgroundColor_Action();
    void ColorPickerBk_MouseDown();
    void CBBorder_Action();
    void ColorPickerBorder_MouseDown();
    void PMPicSize_Change();
    void DefineCustomSize(QWidget* window, QComboBox* popup);

    // ---- Handlers: text (wStamps_Text.cpp) ----
    void PMSize_Change();
    void PMFont_Change();
    void ColorPicker1_MouseDown();
    void PMBalise_Change();
    void BtnBold_Action();
    void BtnItalic_Action();
    void BtnUnderline_Action();
    void TextLeft_Action() { SetTextAlignment(1); }
    void TextCenter_Action() { SetTextAlignment(2); }
    void TextRight_Action() { SetTextAlignment(3); }
    void TextArea1_TextChange();
    // Fills `menu` with Cut, Copy, Paste, a separator and Select All.
    bool TextArea1_ConstructContextualMenu(QMenu* menu);
    bool TextArea1_ContextualMenuAction(const QString& item);
    void BTTime_Action();
    void BTDate_Action();
    void CBTextInDiagonal_Action();
    void CBDiagonalAutoAdjust_Action();

    // ---- Controls (owned by the window) ----
    QWidget* Canvas1 = nullptr; // the settings panel with its etched frame
    QLabel* LabelName = nullptr;
    QLineEdit* TFName = nullptr;
    QGroupBox* GroupBox6 = nullptr; // "Counter"
    QLineEdit* TFSuffix = nullptr;
    QLineEdit* TFCounter = nullptr;
    QLineEdit* TFPrefix = nullptr;
    QCheckBox* CbIncrementAuto = nullptr;
    QGroupBox* GroupBox7 = nullptr; // "Default position"
    QCheckBox* CBPerPage = nullptr;
    QComboBox* PmPosition = nullptr;
    QLineEdit* TFy = nullptr;
    QLineEdit* TFx = nullptr;
    QGroupBox* GroupBox3 = nullptr; // "Picture"
    BevelButton* BTImage = nullptr;
    QLineEdit* TFReduction = nullptr;
    QLabel* LabelPicturePath = nullptr;
    BevelButton* BReveal = nullptr;
    QCheckBox* CBBackgroundPic = nullptr;
    QCheckBox* CBBackgroundPicTransparence = nullptr;
    BevelButton* PicLeft = nullptr;
    BevelButton* PicCenter = nullptr;
    BevelButton* PicRight = nullptr;
    QGroupBox* GroupBox1 = nullptr; // "Result"
    QCheckBox* CBBackgroundColor = nullptr;
    ColorCanvas* ColorPickerBk = nullptr;
    QCheckBox* CBBorder = nullptr;
    ColorCanvas* ColorPickerBorder = nullptr;
    QComboBox* PMPicSize = nullptr;
    CCScroll* CCScroll1 = nullptr;
    QGroupBox* GroupBox2 = nullptr; // "Text"
    QComboBox* PMSize = nullptr;
    QComboBox* PMFont = nullptr;
    ColorCanvas* ColorPicker1 = nullptr;
    QComboBox* PMBalise = nullptr;
    BevelButton* BtnBold = nullptr;
    BevelButton* BtnItalic = nullptr;
    BevelButton* BtnUnderline = nullptr;
    BevelButton* TextLeft = nullptr;
    BevelButton* TextCenter = nullptr;
    BevelButton* TextRight = nullptr;
    QTextEdit* TextArea1 = nullptr;
    QGroupBox* GroupBox5 = nullptr; // "Date and time"
    DateTimeButton* BTTime = nullptr;
    DateTimeButton* BTDate = nullptr;
    QLabel* Label2 = nullptr;
    QTableWidget* LbStamp = nullptr;
    AddRemoveButtons* AddRemoveButtons1 = nullptr;
    QTimer* TimerDate = nullptr;
    QCheckBox* CBDiagonalAutoAdjust = nullptr;
    QCheckBox* CBTextInDiagonal = nullptr;
    BevelButton* BExport = nullptr;
    BevelButton* BImport = nullptr;

    // ---- Theme ----
    BackdropKind backdropKind() const override { return BackdropKind::Window; }
    void setBackdrop(const QImage& backdrop) override;

protected:
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    class Content;
    class Panel;
    class PresetList;
    // Holds every handler back for as long as it lives.
    struct LoadingScope {
        explicit LoadingScope(bool& flag) : flag_(flag), previous_(flag) { flag_ = true; }
        ~LoadingScope() { flag_ = previous_; }
        LoadingScope(const LoadingScope&) = delete;
        LoadingScope& operator=(const LoadingScope&) = delete;

    private:
        bool& flag_;
        bool previous_;
    };

    void Layout();
    void CreateControls();
    void CreateNameGroups();
    void CreatePictureGroup();
    void CreateResultGroup();
    void CreateTextGroup();
    void CreateStrip();
    void ConnectHandlers();
    void ConnectTextHandlers();
    void FillPopups();

    // Only a user's edit, never a load, writes into the preset.
    bool Editing() const { return !loading_; }
    Stampy* Current() const;
    void SetPicAlignment(int alignment);
    void SetTextAlignment(int alignment);
    void PressPicAlignment(qint64 alignment);
    void PressTextAlignment(qint64 alignment);
    // Applies font, size, colour, style and alignment to the whole text area.
    void ApplyTextAreaStyle();
    void SelectSizeRow(const QString& name);
    void SelectRowOrExtra(QComboBox* popup, const QString& text);
    void ApplyStampSize();
    void ShowEmptyPreview();
    void SaveEverything();

    ProgramState& app_;
    AppHost& host_;
    Content* content_ = nullptr;
    QButtonGroup* picAlignGroup_ = nullptr;
    QButtonGroup* textAlignGroup_ = nullptr;
    QImage backdrop_;
    bool loading_ = false;
    CounterField* counterField_ = nullptr; // keeps TFCounter showing the next number
    bool saving_ = false;
    bool opened_ = false;
    bool removing_ = false;
};
