#pragma once

// The document list window: the batch window in which the user lists PDF
// documents, one row per document with its own stamping settings and status,
// under a bar of eight buttons (add, delete, stamp, merge, extract, merge and
// index, save, apply) and the counter, prefix and suffix fields. The
// application keeps at most one (Open, through App::OpenDocList).
//
// The window is 1220 x 700 and cannot be resized by dragging; zooming it
// (maximising) sets it within 1220 x 400 .. 2000 x 1000, the list following
// all four edges, Apply and its blue strip the right edge, the document count
// the right and bottom edges.
//
// Every listed document is open in a document window of its own that is
// never shown unless the user double-clicks its row: its working window. All
// stamping and saving of a listed document goes through that window, so the
// list reuses the document window's stamps, counters and save. A row and its
// window share a key (negative, never reused): rows are found by key, never
// by position.
//
// Batch runs (stamping, save-all, merge, merge and index) run on the main
// loop under a progress window; a RunGuard keeps the user's input away from
// the buttons and the Stamp menu meanwhile and puts everything back on every
// exit.
//
// Bodies by concern:
//   wTheDocList.cpp           lifecycle: building, opening, activation, the one window
//   wTheDocList_Controls.cpp  the controls with their design values
//   wTheDocList_Size.cpp      the size range, zoom and anchored controls
//   wTheDocList_Refresh.cpp   button states, document count, fields, theme
//   wTheDocList_Rows.cpp      rows and their working windows, removal, status
//   wTheDocList_Add.cpp       the Add dialog, drops, pictures converted
//   wTheDocList_Settings.cpp  per-row settings, the counter area, Apply
//   wTheDocList_Stamp.cpp     batch stamping and the preset menu
//   wTheDocList_SaveAll.cpp   save-all and the close check
//   wTheDocList_Merge.cpp     merging, exhibit names and the outline; the
//                             page extraction and the hidden test upload
//   wTheDocList_Index.cpp     the merge-and-index run and the documents list

#include "platform/RowSharedImage.h"
#include "platform/WriteTarget.h"
#include "platform/pdf/PdfFilter.h"
#include "windowkit/Anchors.h"

#include <QImage>
#include <QMainWindow>
#include <QPointer>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class AppHost;
class CC1Button;
class CounterField;
class CustomPic;
struct ProgramState;
class RunGuard;
class RunTargets;
class WaitScope;
class wMain;
struct IndexChoices;
class DocListContent;
class CadreCanvas;
class DocLB;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

class wTheDocList : public QMainWindow {
    Q_OBJECT

public:
    static constexpr QSize kDesignSize{1220, 700};
    static constexpr QSize kMinimumSize{1220, 400};
    static constexpr QSize kMaximumSize{2000, 1000};

    // The list works with `state` and asks `host` what only the application
    // can do (the password of a locked document); its working windows get
    // both.
    wTheDocList(ProgramState& state, AppHost& host, QWidget* parent = nullptr);
    ~wTheDocList() override;

    // Shows the window that `keeper` holds, or makes one, keeps it there and
    // shows it: at most one document list exists.
    static wTheDocList* Open(QPointer<wTheDocList>& keeper, ProgramState& state, AppHost& host);
    // The program state the list works with (its dialogs use it too).
    ProgramState& state() const { return state_; }
    AppHost& host() const { return host_; }
    // True once the window has accepted to close (it is deleted soon after).
    bool IsClosing() const { return closing_; }

    // ---- Controls ----
    CC1Button* CCAdd() const { return ccAdd_; }
    CC1Button* CCRemove() const { return ccRemove_; }
    CC1Button* CCTampon() const { return ccTampon_; }
    CC1Button* CCFusion() const { return ccFusion_; }
    CC1Button* CCExtraire() const { return ccExtraire_; }
    CC1Button* CCFusionIndex() const { return ccFusionIndex_; }
    CC1Button* CCSave() const { return ccSave_; }
    CC1Button* CCApply() const { return ccApply_; }
    QLabel* LCompteur() const { return lCompteur_; }
    QLineEdit* TFPrefix() const { return tfPrefix_; }
    QLineEdit* TFCounter() const { return tfCounter_; }
    QLineEdit* TFSuffix() const { return tfSuffix_; }
    QWidget* RectangleApply() const { return rectangleApply_; }
    ::DocLB* DocLB() const { return docLB_; }
    QLabel* LabelNbDoc() const { return labelNbDoc_; }
    QGroupBox* GroupBox1() const { return groupBox1_; }
    CadreCanvas* CadreCanvas1() const { return cadreCanvas1_; }
    // The test-upload button: hidden whenever the window opens, and nothing
    // shows it again.
    QPushButton* bDebugFTP() const { return bDebugFTP_; }
    // The eight buttons of the bar, left to right.
    QList<CC1Button*> BarButtons() const;
    // The area the controls are placed in, 1220 x 700 at design.
    QWidget* Content() const;

    // ---- Properties ----
    int StatutWidth = 0;
    int WorkingWindowIndiceCounter = 0;
    bool UpdateTheCounter = false;
    bool CocoaAcceptDrop = false;
    QImage BackDropPic;

    // The working windows, one per row, in the order they were made.
    std::vector<QPointer<wMain>> TheWorkingWindows;
    // True while a batch run is in progress (RunGuard).
    bool RunInProgress() const { return runDepth_ > 0; }

    // ---- Hooks (tests replace them; the defaults show dialogs) ----
    // The files to add (the Add dialog).
    std::function<QStringList()> ChooseFilesToAdd;
    // The save-all sheet: the suffix to use (empty: replace), nothing on
    // Cancel.
    std::function<std::optional<QString>()> AskSaveAll;
    // Opens the merge-and-index window; unset, the window over this list.
    std::function<void(wTheDocList&)> ShowIndexWindow;
    // Opens the page extraction for a row's file and window (its issue sets
    // it).
    std::function<void(wTheDocList&, const QString& file, wMain& window)> ShowExtraction;
    // Shows the interface settings window (Ctrl+Alt+R); the application
    // sets it.
    std::function<void()> ShowSettingsWindow;
    // Told of each row that save-all or the index run is about to write, as
    // its turn comes, and (row -1) of the index run's merged document and
    // documents list before they are written (tests put a file in the way
    // meanwhile); unset, nothing.
    std::function<void(int row)> BeforeSavingRow;

    // ---- Events ----
    void Event_Open();
    void Event_Activate();
    void Event_Resized();
    void CadreCanvas1_Open();
    void DocLB_Open();
    void TFCounter_Open();

    // ---- Rows and working windows (wTheDocList_Rows.cpp) ----
    // Adds the file as the last row with its working window; false (with a
    // message naming the file, unless the user cancelled its password) when
    // it cannot be opened as a PDF or holds no page.
    bool AddFileToLB(const QString& file);
    void RemoveAllDoc();
    void CCRemove_Action();
    int GetWorkingWindowInd(qint64 key) const;
    int FindMyWorkingWindow(qint64 key) const;
    // The row of a working window shows how its document was left (saved
    // under another name, stamped, changed).
    void RowFollowsWindow(const wMain& window);
    wMain* GetMyWorkingWindow() const;
    // The working window of a row; null when it has none.
    wMain* WorkingWindowOfRow(int row) const;
    void UpdateStatus(int status, int row);
    // The first selected row in view order, -1 when none.
    int ListIndex() const;

    // ---- Adding (wTheDocList_Add.cpp) ----
    void CCAdd_Action();
    // Adds the files in order: PDFs directly, pictures converted first, a
    // folder's direct children; the rest is skipped.
    void AddFiles(const QStringList& files);

    // ---- Settings and counters (wTheDocList_Settings.cpp) ----
    void ComputeLBCounter();
    void UpdateCounter();
    void TFCounter_TextChange();
    void TFPrefix_TextChange();
    void TFSuffix_TextChange();
    void CCApply_Action();
    void DocLB_CellClick(int row, int column);
    void DocLB_DoubleClick(int row, int column);
    // Writes `position` into the row's Position cell (the position menu).
    void ChoosePosition(int row);

    // ---- Batch stamping (wTheDocList_Stamp.cpp) ----
    void BStampAction();
    void StampDoc(WaitScope& wait);
    // A stamp of a run, composed before the run places it, with the counter
    // it prints.
    struct ReadyStamp {
        qint64 counter = 0;
        platform::RowSharedImage picture;
    };
    // Per row, the current preset's stamps that a run (stamping or index)
    // places on the row's pages, composed together on worker threads, in the
    // order and with the counters of the run. Rows get none when a document
    // already holds stamps of the preset (placing before them renumbers
    // them: each stamp is then composed as it is placed).
    std::vector<std::vector<ReadyStamp>> ComposeRunStamps() const;
    // Stamps the row's document; `ready` holds its stamps composed
    // beforehand (a stamp whose counter is not the preset's is composed as
    // it is placed).
    void StampOnePage(wMain& window, int row, const std::vector<ReadyStamp>& ready = {});
    void CCTampon_ActionMenu(qint64 presetId, const QString& presetName);

    // ---- The numbers of a run (wTheDocList_Numbers.cpp) ----
    // How many counter numbers stamping every row uses.
    qint64 NumbersOfRun() const;
    // How many the row uses: so the counter moves on from the number on
    // its first page to the next row's.
    qint64 NumbersOfRow(int row) const;
    // The number a run that begins at `first` prints on each row's first
    // page, in row order: a run stamps every row, whatever its status.
    std::vector<qint64> RunFirstNumbers(qint64 first) const;
    // Those of the next run: from the number the counter field shows.
    std::vector<qint64> NextRunFirstNumbers() const;
    // Takes the run's numbers from the database before anything is stamped
    // (the counter fields then show them, and the Counter column of every
    // row the number the run prints on its first page, which it keeps). With `asPlanned`, numbers
    // that another run has used meanwhile are not taken and the run must not go on: what was
    // planned from the counter (an index) no longer holds. False, after a message, when the run
    // must not stamp.
    bool TakeRunNumbers(bool asPlanned);
    // After the run: a counter that went past the numbers taken (stamps
    // renumbered on the way) is stored too.
    void EndRunNumbers();

    // ---- Save all (wTheDocList_SaveAll.cpp) ----
    void CCSave_Action();
    // 1 after a confirmed run, 0 after Cancel (of the sheet, or of the
    // question whether files already there may be replaced).
    int RunSaveAll();
    // Where a row of a save-all run is written.
    struct SaveAllTarget {
        int row = 0;
        QString wanted; // the file the row asks for
        QString path;   // the file written; empty when none can be
        // What it may replace: the file there when the run named it.
        platform::Replaceable replaceable;
    };
    // The target of every row in status 4, in row order, with `suffix`
    // (empty: over its own file): names apart within the run, and never a
    // file that another document window holds.
    std::vector<SaveAllTarget> SaveAllTargets(const QString& suffix) const;
    // The targets that would replace a file already there, a row's own
    // document written over itself with "Replace documents" (`replacing`)
    // aside.
    QStringList ReplacedBy(const std::vector<SaveAllTarget>& targets, bool replacing) const;
    // Writes the rows of `targets`; true when every write succeeded.
    bool SaveDocFromDocList(const std::vector<SaveAllTarget>& targets, WaitScope& wait);
    // True when the close must not go on (Cancel, or a write failed).
    bool Event_CancelClose();

    // ---- Merging (wTheDocList_Merge.cpp) ----
    void CCFusion_Action();
    // The merged document of every row's working window, written through
    // `filter` when one is given; true when written. `outline` (one title per
    // row, empty for none) gives the exhibits' entries; it replaces only
    // what `replaceable` allows.
    bool MergeDoc(WaitScope& wait, const QString& file, bool keepWait, bool silent,
                  const std::optional<platform::PdfFilter>& filter, const QStringList& outline = {},
                  const platform::Replaceable& replaceable = {});
    QString GetPieceName(qint64 number, const QString& separator) const;
    void CCExtraire_Action();
    // Sends a fixed test file, made afresh in the temporary folder, through
    // the external link's FTP upload with the user's FTP settings.
    void bDebugFTP_Action();

    // ---- Merge and index (wTheDocList_Index.cpp) ----
    void CCFusionIndex_Action();
    // The run into `folder`; the paths it wrote. `externalLink`, when given,
    // gets them with the progress window still open (it may close it) before
    // the window closes and the sound plays.
    using ExternalLinkStep = std::function<void(const QStringList& written, WaitScope& wait)>;
    QStringList IndexDoc(const QString& folder, const QString& documentName,
                         const IndexChoices& choices, const ExternalLinkStep& externalLink = {});
    // The index run's stamping pass over every row (with the page numbers
    // of every page when `numberPages`): the number each row's first page
    // prints, in row order (none without a current preset).
    std::vector<qint64> StampForIndex(WaitScope& wait, bool numberPages);
    // Writes the documents list into `folder` in the forms chosen, as
    // outputs of the run that named `targets`; the paths written.
    QStringList SaveBordereau(const QString& folder, const QString& documentName,
                              const IndexChoices& choices, RunTargets& targets);
    // Per row, the page-number stamps of every page of its document, made
    // together on worker threads; none for a row without a document.
    std::vector<std::vector<std::shared_ptr<CustomPic>>> PageNumberStamps() const;

    // ---- Methods ----
    void UpdateButtons();
    void UpdateTF();
    void UpdateTFCounter();
    void GetStatusWidth();
    void UpdateAll();

    // ---- Size ----
    // The content size a zoom gives on a screen whose free area is
    // `available`: as large as fits, within the window's range.
    static QSize ZoomSize(QSize available);
    // Sets the content to `size` (within the range) and places the anchored
    // controls for it.
    void SetContentSize(QSize size);
    QSize ContentSize() const;

protected:
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;

private:
    ProgramState& state_;
    AppHost& host_;

    void Layout();
    void CreateControls();
    void CreateBar();
    void CreateCounterGroup();
    void CreateList();
    void CreateHiddenGroup();
    void CreateDebugButton();
    void AnchorControls();
    CC1Button* MakeButton(int left, const QString& caption, const QImage& icon, QRgb background);
    QLineEdit* MakeField(const QRect& geometry, const QString& tooltip);
    void ApplyZoomState();
    // The run log's lines for document `number` (from 1) of a merge.
    void LogMergedDocument(int number, const QString& file) const;
    QSize AvailableContentSize() const;

    friend class RunGuard;
    void ConnectControls();
    void CloseWorkingWindow(qint64 key);
    bool AddPdf(const QString& file);
    bool AddPicture(const QString& file);

    bool closing_ = false;
    int runDepth_ = 0;
    DocListContent* content_ = nullptr;
    std::unique_ptr<Anchors> anchors_;
    CC1Button* ccAdd_ = nullptr;
    CC1Button* ccRemove_ = nullptr;
    CC1Button* ccTampon_ = nullptr;
    CC1Button* ccFusion_ = nullptr;
    CC1Button* ccExtraire_ = nullptr;
    CC1Button* ccFusionIndex_ = nullptr;
    CC1Button* ccSave_ = nullptr;
    CC1Button* ccApply_ = nullptr;
    QLabel* lCompteur_ = nullptr;
    QLineEdit* tfPrefix_ = nullptr;
    QLineEdit* tfCounter_ = nullptr;
    CounterField* counterField_ = nullptr; // keeps tfCounter_ showing the next number
    QLineEdit* tfSuffix_ = nullptr;
    QWidget* rectangleApply_ = nullptr;
    ::DocLB* docLB_ = nullptr;
    QLabel* labelNbDoc_ = nullptr;
    QGroupBox* groupBox1_ = nullptr;
    CadreCanvas* cadreCanvas1_ = nullptr;
    QPushButton* bDebugFTP_ = nullptr;
};
