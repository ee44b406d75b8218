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
//   wMain_Groups.cpp       groups of placed stamps and the stamp-and-split
//                          hand-off
//   wMain_Save.cpp         saving through the save panel, the save question
//                          and closing (hiding a working window)
//   wMain_Print.cpp        the print copy, page setup and print dialogs
//   wMain_Pages.cpp        deleting the page shown, the page field and the
//                          tool timer
//   wMain_Undo.cpp         Clear, and renumbering through wReNumberStamps
//   wMain_Infos.cpp        the document-information window: its button and
//                          its refreshes
//   StampGroups.h          the widget-free walk over the groups
//   windowkit/NSPAnelModule.h  the save panel with its filter pop-up
//   wReNumberStamps.h      the renumber-stamps dialog

#include "docwindow/StampGroups.h"
#include "platform/WriteTarget.h"
#include "platform/pdf/PdfFilter.h"
#include "platform/print/PrintJob.h"
#include "windowkit/AppHost.h"

#include <QImage>
#include <QMainWindow>
#include <QPointer>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class CC1Button;
class CC3Button;
class CCPdfWin;
class CCVavUdo;
class CounterField;
class DocListContent;
class DocumentModel;
class QAction;
class QFrame;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPrinter;
class DocumentPrintCopy;
class MyPDFView;
class ToolTimer;
struct ProgramState;
namespace platform {
class RowSharedImage;
} // namespace platform

class wMain : public QMainWindow {
    Q_OBJECT

public:
    static constexpr QSize kDesignSize{1050, 920};
    static constexpr QSize kMinimumSize{1050, 300};
    static constexpr int kPageViewTop = 72;

    // The content size of a window fitted to a first page drawn `picture`
    // large, on a screen `screen` large of which `room` is free for the
    // window's content (device-independent pixels throughout): the page with
    // its margins when it fits the screen, else the design size; at least the
    // minimum width, and never larger than the room.
    static QSize FittedSize(QSize picture, QSize screen, QSize room);

    // Opens the document and makes its window (not shown): nullptr, with the
    // reason told to the user, when the document cannot be opened. A
    // `hidden` window (a document list's working window, which may never be
    // shown) draws nothing and renders no page until it is first shown. The
    // window works with `state` and asks `host` what only the application
    // can do.
    static wMain* Open(ProgramState& state, AppHost& host, const DocumentToOpen& document,
                       bool hidden = false);
    ~wMain() override;
    // How many document windows this process has made: a run that must make
    // none (the command line) is checked by it.
    static int Made();

    // ---- Properties
    qint64 WIndowIndice = 0;
    bool WorkingWindow = false;
    bool WorkingWindowCloseMe = false;
    // Told when the user closed this working window and it was hidden (the
    // document list updates its row).
    std::function<void(wMain&)> WorkingWindowHidden;
    const QString& TheSourceFile() const { return sourceFile_; }
    // The password the document was opened with; empty when it needs none.
    const QString& DocumentPassword() const { return ThePassword; }
    bool ReadOnly() const { return readOnly_; }
    // The program state the window works with (its dialogs use it too).
    ProgramState& app() const { return app_; }
    // What the window asks of the application (its dialogs ask it too).
    AppHost& host() const { return host_; }
    DocumentModel& doc() { return *doc_; }
    const DocumentModel& doc() const { return *doc_; }
    CCVavUdo* MyMacPdfCC() const { return view_; }
    // The twin page view; this program never makes one, so it stays null.
    QPointer<CCPdfWin> MyWinPdfCC;
    // The page view that edits stamps directly; this program never makes
    // one (the document window's page view does that work), so it stays null.
    QPointer<MyPDFView> n;
    // Would give the twin page view the focus; there is none.
    void SetFocusToCCPdfWin();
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
    // Writes the stamped document to `path` (through `filter` when given);
    // false, with the reason told, when the path is the read-only source or
    // the writing failed. Never writes over the source of a read-only window.
    // `progress` hears of the pages written. The file replaces only what
    // `replaceable` allows: by default whatever `path` leads to when the
    // writing begins (what the user chose in the save panel).
    bool SaveFileMac(const QString& path,
                     const std::optional<platform::PdfFilter>& filter = std::nullopt,
                     const std::function<void(int percent)>& progress = {},
                     const platform::Replaceable& replaceable = {});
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
    // Edit > Clear: ClearStamps, then the toolbar and menu states.
    void EditClear_Action();

    // ---- Stamping (wMain_Stamping.cpp)
    void CCTampon_Action();
    // Stamps the page of the page field, the date taken now.
    void BStampOneAction();
    // The same with the date the command in progress took; false, with the
    // reason told, when nothing was placed.
    bool StampPageOfPageField();
    void AddDefaultPos(int page, const QString& position, qint64 x, qint64 y);
    void CCTampon_ActionMenu(qint64 presetId, const QString& presetName);
    void LCounter_TextChange();
    // The counter field shows the number that the next stamp prints now.
    void ShowCounter();
    void TFPrefix_TextChange();
    void TFSuffix_TextChange();
    void CCTamponMultiple_Action();
    // Stamps every page after the last stamped one as one group, with the
    // date the command in progress took: the pictures are composed on worker
    // threads and share their common rows. The number of pages stamped.
    int StampFollowingPages();
    // Stamps each page of `pages` (indexes, in order) as stamp one page
    // does, with the date the command in progress took, in one batch; page
    // by page when a stamp of the current preset is already placed (the
    // later ones may need renumbering). The number of pages stamped.
    int StampPages(const std::vector<int>& pages);
    // Goes to the page whose number or label is typed in the page field.
    void TFNumPageChange(const QString& text);

    // ---- Saving and closing (wMain_Save.cpp)
    // Saves the document: to `destination` without a panel when `silent`
    // and one is given, else to the file and through the filter chosen in
    // the save panel, with the progress window unless `silent`. Only after
    // the file is written do the window's file, title and modified mark
    // follow it (and documentSaved tell the Window menu and the document
    // list). False when nothing was written (panel cancelled, write failed:
    // the window is unchanged).
    bool SaveDoc(bool silent = false, const QString& destination = {});
    bool _MenuSave_Action();
    // The save question: 1 save, 0 don't save, -1 cancel.
    int HandleModifedDoc();
    // A working window's unsaved state, for its row of the document list.
    void UpdateStatusInDocList();
    // Closes every document window for a quit, asking about unsaved work;
    // false, with every window still open, as soon as one refuses. With
    // `listClosesWorkingWindows`, the document list's working windows are
    // left to the list, which closes them after its own save-all question,
    // whose OK still writes through them: a hidden one is never asked (its
    // row is told its state), one the user has shown is asked.
    static bool CloseAllForQuit(bool listClosesWorkingWindows = false);
    // Tells the document list of a working window's state (row key, whether
    // modified, stamps in the document); the list sets it.
    std::function<void(const wMain& window)> DocListStatusChanged;

    // ---- Printing (wMain_Print.cpp)
    // The stamped print copy in the temporary folder, deleted with the
    // object; null, with "Unable to save the file" told, when it cannot be
    // written.
    std::unique_ptr<DocumentPrintCopy> SaveFileMacForPrinting();
    // True when every page has the media-box size of the first one.
    bool CheckPagesWandHMac() const;
    // The toolbar's Print button: the print dialog, then the copy, fitted.
    void CCPrint_Action();
    // File > Print: page setup and print dialogs, the pages of the range.
    bool _MenuPrint_Action();
    void PrintTheDoc();
    // Prints the PDF `file` (a print copy of this window); with the page
    // setup and print dialogs when `withDialogs`, else on the default
    // printer. False when nothing was printed, or the print system did not
    // take the job (what it said is shown).
    bool PrintMac(const QString& file, bool withDialogs);
    void PrintTheDocMac(const QString& file);
    // The page setup and print dialogs: true when the user accepted. Tests
    // answer them (and print to a file) in place of the user, and name the
    // print server of their own that a print on a printer goes to.
    struct PrintDialogs {
        std::function<bool(QPrinter& printer, QWidget* parent)> PageSetup;
        std::function<bool(QPrinter& printer, QWidget* parent, int pageCount)> Print;
        platform::PrintServer Server;
    };
    static PrintDialogs& PrintHooks();

    // ---- Pages (wMain_Pages.cpp)
    // The delete confirmation: 1 delete, -1 cancel, 0 otherwise.
    int DeletePageConfirmationMessage();
    bool TFNumPage_KeyDown(int key);
    void TFNumPage_LostFocus();
    void TheToolTimerSetFocus();
    void TheToolTimer_Action();

    // ---- Clear and renumber (wMain_Undo.cpp)
    // Edit > Clear: removes the selected stamps of every page, one undo
    // record each.
    void ClearStamps();
    bool _MenuReNumberStamps_Action();

    // ---- The document-information window (wMain_Infos.cpp)
    // The Informations button: shows the information window filled from
    // this window.
    void CCInfos_Action();
    // Refills the information window from this window when it is open.
    void RefreshDocInfos() const;
    // Refills the open information window from the front visible document
    // window other than `leaving` (a window closing or being hidden), or
    // clears it when there is none; nothing when it is not open.
    static void DocInfoDisplay(const wMain* leaving = nullptr);

    // ---- Groups and the stamp-and-split hand-off (wMain_Groups.cpp)
    StampGroups TM_GetNb() const;
    void CCIndex_Action();
    // Hands the groups to the stamp-and-split window; without `show`, only
    // when that window is open (a page deleted, a stamp removed).
    void HandleStampAnSplitWIndow(bool show = true);
    // Closes the stamp-and-split window with the document window.
    void CloseStampAndSplitWindow();
    QWidget* MyStampAndSplitWindow() const;
    // Receives the document's groups each time they are handed off to the
    // stamp-and-split window (which makes its rows with MakeStampSplitRows);
    // the application sets it on every document window. While none is set,
    // the Index button stays disabled.
    std::function<void(wMain& caller, const StampGroups& groups)> ShowStampAndSplit;
    // The window's open stamp-and-split window, or nullptr; set with
    // ShowStampAndSplit. Unset, the window has none to refresh or close.
    std::function<QWidget*(const wMain& caller)> StampAndSplitWindow;

signals:
    // The groups were handed off to the stamp-and-split window.
    void stampGroupsHandedOff();
    // The document was saved to `path`, which the window now shows.
    void documentSaved(const QString& path);

protected:
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    // The page field's Return key and its loss of focus.
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    wMain(ProgramState& state, AppHost& host, std::unique_ptr<DocumentModel> model,
          const DocumentToOpen& document, bool hidden);

    // wMain.cpp
    void setUpPageView();
    void fitToFirstPage();
    void showFirstPage();
    // wMain_Save.cpp
    bool Event_CancelClose(bool appQuitting);
    // A caution alert over the window whose second button is Cancel: 1 for
    // the action button, -1 for Cancel, 0 for the other button.
    int askCaution(const QString& message, const QString& explanation, const QString& action,
                   const QString& other = {});
    QString proposedFolder() const;
    // The file name the save panel proposes.
    QString proposedName() const;
    void savedAs(const QString& path);
    // wMain_Print.cpp
    bool printPages(const QString& file, QPrinter& printer);
    // The print dialog over the window, its range the document's pages;
    // false when it is cancelled.
    bool runPrintDialog(QPrinter& printer);
    // wMain_Pages.cpp
    void deletePageShown();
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
    // A stamp's rectangle at the named position of the page, offset by x, y,
    // kept on the page.
    QRectF defaultRect(int page, const QString& position, qint64 x, qint64 y) const;
    // Places a stamp of the current preset on each of `pages`, composed in
    // one batch, at rectOf(page), with the group `group`; an undo step each
    // when `undoable`. The pictures share their rows with `like` when it has
    // their size. The number placed.
    int placeBatch(const std::vector<int>& pages, const std::function<QRectF(int)>& rectOf,
                   qint64 group, bool undoable, const platform::RowSharedImage& like);

    ProgramState& app_;
    AppHost& host_;
    std::unique_ptr<DocumentModel> doc_;
    QString sourceFile_;
    QString ThePassword;
    bool readOnly_ = false;
    bool closeChecked_ = false;
    bool quitting_ = false;
    bool viewPending_ = false;  // a hidden window's page view, until first shown
    bool placingBatch_ = false; // the toolbar is refreshed once, after a batch
    CCVavUdo* view_ = nullptr;
    CounterField* counterField_ = nullptr; // keeps LCounter showing the next number
    DocListContent* content_ = nullptr;
    QImage BackDropPic;
};
