#pragma once

// The document window: one window per open PDF. It owns the document's model
// (pages, placed stamps, undo list, modified flag) and the page view that
// shows it, and carries the toolbar with the zoom control, the counter,
// prefix, suffix and page fields and the stamping commands. Every command
// reads and edits the one DocumentModel; the window keeps no page-indexed
// list of its own.
//
// The password that opened the document lives in this window alone (and in
// the model's sources, which the page view reopens from); it is never
// logged, shown in a title or stored, and it is wiped when the window goes.
// A read-only window (a help document) is never saved over.
//
// Bodies, by concern:
//   wMain.cpp              lifecycle: opening the document, set-up, close,
//                          the modified mark, saving a copy
//   wMain_Controls.cpp     layout and the toolbar's controls
//   wMain_Refresh.cpp      backdrop, toolbar state, the document queries
//   wMain_Menus.cpp        activation, menu handlers and menu enabling
//   wMain_Stamping.cpp     stamp one page, the following pages, the preset
//                          menu and the counter, prefix and suffix fields
//   wMain_CommandLine.cpp  the silent command-line run over a hidden window
//   wMain_Groups.cpp       groups of placed stamps and the stamp-and-split
//                          hand-off
//   StampGroups.h          the widget-free walk over the groups

#include "core/ExitCode.h"
#include "docwindow/StampGroups.h"

#include <QImage>
#include <QMainWindow>
#include <QPointer>

#include <functional>
#include <memory>
#include <vector>

class AppPrefs;
class CC1Button;
class CC3Button;
class CCVavUdo;
class DocListContent;
class DocumentModel;
class QAction;
class QFrame;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class TheCommandLine;
class ToolTimer;
struct DocumentToOpen;

class wMain : public QMainWindow {
    Q_OBJECT

public:
    static constexpr QSize kDesignSize{1050, 920};
    static constexpr QSize kMinimumSize{1050, 300};
    static constexpr int kPageViewTop = 72;

    // Opens the document and makes its window (not shown): nullptr, with the
    // reason told to the user, when the document cannot be opened. A
    // `hidden` window (a document list's working window, which may never be
    // shown) draws nothing and renders no page until it is first shown.
    static wMain* Open(AppPrefs& app, const DocumentToOpen& document, bool hidden = false);
    ~wMain() override;

    // ---- Properties
    qint64 WIndowIndice = 0;
    bool WorkingWindow = false;
    bool WorkingWindowCloseMe = false;
    // Told when the user closed this working window and it was hidden (the
    // document list updates its row).
    std::function<void(wMain&)> WorkingWindowHidden;
    const QString& TheSourceFile() const { return sourceFile_; }
    bool ReadOnly() const { return readOnly_; }
    DocumentModel& doc() { return *doc_; }
    const DocumentModel& doc() const { return *doc_; }
    CCVavUdo* MyMacPdfCC() const { return view_; }
    bool DocIsModified() const;
    void setDocIsModified(bool modified);
    // Each page's stamps, in page order (the shared stamps, not copies).
    std::vector<PicturesToDraw> ThePicturesToDraw() const;
    QStringList ThePageLabels() const;

    // ---- Controls (wMain_Controls.cpp)
    CC3Button* CCZoom = nullptr;
    CC1Button* CCTampon = nullptr;
    CC1Button* CCTamponMultiple = nullptr;
    CC1Button* CCPivoter = nullptr;
    CC1Button* CCDeletePage = nullptr;
    CC1Button* CCPrint = nullptr;
    CC1Button* CCInfos = nullptr;
    CC1Button* CCIndex = nullptr;
    QLabel* LCompteur = nullptr;
    QLabel* LPage = nullptr;
    QLabel* LabelTotPage1 = nullptr;
    QLineEdit* TFPrefix = nullptr;
    QLineEdit* LCounter = nullptr;
    QLineEdit* TFSuffix = nullptr;
    QLineEdit* TFNumPage = nullptr;
    QFrame* UpRect = nullptr;
    QFrame* BottomRect = nullptr;
    QPlainTextEdit* TextAreaResultat = nullptr;
    ToolTimer* TheToolTimer = nullptr;
    // The toolbar's buttons, left to right.
    QList<QWidget*> ToolbarButtons() const;
    QWidget* Content() const;

    // ---- Lifecycle (wMain.cpp)
    void Event_Open();
    void Event_Close();
    // Writes the stamped document to `path`; false, with the reason told,
    // when the path is the read-only source or the writing failed. Never
    // writes over the source of a read-only window.
    bool SaveFileMac(const QString& path);
    // Tries a write of the document into the temporary folder and tells the
    // user when it cannot be saved; true when it can (or cannot be tried).
    bool CheckSavable();

    // ---- Backdrop and toolbar state (wMain_Refresh.cpp)
    void UpdateAll();
    void UpdateButtons();
    void UpdateTamponMultiple();
    void UpdateTF();
    int GetNumberOfStampsInDoc() const;
    int GetPageforLastStamp() const;

    // ---- Activation and menus (wMain_Menus.cpp)
    void Event_Activate();
    void Event_EnableMenuItems();
    // The item of the shared menu bar of that name; nullptr when none.
    static QAction* MenuItem(const QString& name);
    void MenuChecked(const QString& itemName);
    bool _MenuEditUndo_Action();
    bool _MenuEditRedo_Action();
    bool _PresentationContents_Action();
    bool _PresentationThumNail_Action();
    bool _PresentationTOC_Action();
    void SetFocusToCCVavUdo();
    void CCZoom_Action(int segment);
    void CCPivoter_Action();
    // Deletes the page shown, after the user confirms; a document keeps its
    // last page.
    void CCDeletePage_Action();
    // Edit > Clear: deletes the selected stamps of the page shown.
    void EditClear_Action();

    // ---- Stamping (wMain_Stamping.cpp)
    void CCTampon_Action();
    // Stamps the page of the page field, the date taken now.
    void BStampOneAction();
    // The same with the date the command in progress took; false, with the
    // reason told, when nothing was placed.
    bool StampPageOfPageField();
    void IncrementCounter();
    void AddDefaultPos(int page, const QString& position, qint64 x, qint64 y);
    void CCTampon_ActionMenu(qint64 presetId, const QString& presetName);
    void LCounter_TextChange();
    void TFPrefix_TextChange();
    void TFSuffix_TextChange();
    void CCTamponMultiple_Action();
    // Goes to the page whose number or label is typed in the page field.
    void TFNumPageChange(const QString& text);

    // ---- Command-line run (wMain_CommandLine.cpp)
    // Opens `path` in a window that is never shown, stamps the pages the
    // options name, saves to their destination and ends; the status says
    // what could not be done. Every message goes to the run log.
    static ExitCode StampSaveAndPrint(AppPrefs& app, const TheCommandLine& options,
                                      const QString& path, const QString& password);

    // ---- Groups and the stamp-and-split hand-off (wMain_Groups.cpp)
    StampGroups TM_GetNb() const;
    void CCIndex_Action();
    // Hands the groups to the stamp-and-split window; without `show`, only
    // when that window is open (a page deleted, a stamp removed).
    void HandleStampAnSplitWIndow(bool show = true);
    // Closes the stamp-and-split window with the document window.
    void CloseStampAndSplitWindow();
    // Receives the document's groups each time they are handed off to the
    // stamp-and-split window (which makes its rows with MakeStampSplitRows);
    // the application sets it on every document window. While none is set,
    // the Index button stays disabled.
    std::function<void(wMain& caller, const StampGroups& groups)> ShowStampAndSplit;

signals:
    // The groups were handed off to the stamp-and-split window.
    void stampGroupsHandedOff();

protected:
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    wMain(AppPrefs& app, std::unique_ptr<DocumentModel> model, const DocumentToOpen& document,
          bool hidden);

    // wMain.cpp
    void setUpPageView();
    void fitToFirstPage();
    void showFirstPage();
    bool Event_CancelClose();
    // wMain_Controls.cpp
    void Layout();
    void CreateControls();
    void CreateToolbarButtons();
    void CreateFields();
    void CreateRules();
    CC1Button* MakeButton(const char* name, int left, const QString& caption, const QImage& icon);
    QLineEdit* MakeField(const char* name, const QRect& geometry, const QString& tooltip);
    QLabel* MakeLabel(const char* name, const QRect& geometry, const QString& text);
    void BindControls();
    void placeAnchored();
    // wMain_Menus.cpp
    void AddMenuHandlers();
    bool isFrontWindow() const;
    void markViewMode();
    void keepTitleMark();
    // wMain_Stamping.cpp
    void showPresetValues();
    qint64 pageFieldIndex() const;
    QRectF followingRect(int page, const QRectF& model, int modelPage, const QString& position,
                         qint64 x, qint64 y) const;

    AppPrefs& app_;
    std::unique_ptr<DocumentModel> doc_;
    QString sourceFile_;
    QString ThePassword;
    bool readOnly_ = false;
    bool closeChecked_ = false;
    bool viewPending_ = false; // a hidden window's page view, until first shown
    CCVavUdo* view_ = nullptr;
    DocListContent* content_ = nullptr;
    QImage BackDropPic;
};
