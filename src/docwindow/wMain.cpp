// The document window's life: the document is opened before the window is
// made (a document that cannot be opened makes no window), the page view is
// set up over it, the window fits itself to the first page; closing takes
// the note windows with it (the save question is wMain_Save.cpp's).

#include "docwindow/wMain.h"

#include "common/ProgramState.h"
#include "common/Strings.h"
#include "controls/AlertModule.h"
#include "document/DocumentModel.h"
#include "document/DocumentSave.h"
#include "pageview/CCVavUdo.h"
#include "pageview/WinDisplayCanvas.h"
#include "platform/Folders.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QScreen>
#include <QTemporaryFile>

wMain* wMain::Open(ProgramState& app, AppHost& host, const DocumentToOpen& document, bool hidden) {
    std::unique_ptr<DocumentModel> model =
        DocumentModel::open(app, document.opened, document.path, document.password);
    if (!model)
        return nullptr;
    // Pages that could not be read are shown empty: the user is told which,
    // before stamping or saving them.
    if (const QString standIns = StandInPagesMessage(model->mainSource().standInPages);
        !standIns.isEmpty())
        app.ShowMessage(standIns);
    return new wMain(app, host, std::move(model), document, hidden);
}

namespace {
int& MadeCount() {
    static int made = 0;
    return made;
}
} // namespace

int wMain::Made() {
    return MadeCount();
}

wMain::wMain(ProgramState& app, AppHost& host, std::unique_ptr<DocumentModel> model,
             const DocumentToOpen& document, bool hidden)
    : app_(app), host_(host), doc_(std::move(model)), sourceFile_(document.path),
      ThePassword(document.password), readOnly_(document.readOnly), viewPending_(hidden) {
    // Closing ends the window, its page view, its note windows and its model.
    setAttribute(Qt::WA_DeleteOnClose);
    ++MadeCount();
    WIndowIndice = 0;
    Layout();
    CreateControls();
    AddMenuHandlers();
    Event_Open();
}

wMain::~wMain() {
    // The page field's focus loss would apply a page once the model is gone.
    if (TFNumPage)
        TFNumPage->removeEventFilter(this);
    // The password leaves memory with the window.
    ThePassword.fill(QLatin1Char('\0'));
    ThePassword.clear();
}

void wMain::Event_Open() {
    setUpPageView();
    connect(doc_.get(), &DocumentModel::modifiedChanged, this,
            [this](bool modified) { setWindowModified(modified); });
    // The toolbar and the menus follow every change of the stamps and the
    // pages (never from a paint event).
    const auto refresh = [this] {
        // Each refresh looks at every page: once per stamp of a batch, a
        // long document would take the square of its pages.
        if (placingBatch_)
            return;
        UpdateButtons();
        if (isFrontWindow())
            Event_EnableMenuItems();
    };
    connect(doc_.get(), &DocumentModel::stampsChanged, this, refresh);
    connect(doc_.get(), &DocumentModel::pageRemoved, this, refresh);
    connect(doc_.get(), &DocumentModel::pagesInserted, this, refresh);
    connect(doc_.get(), &DocumentModel::pagesMoved, this, refresh);
    LabelTotPage1->setText(QStringLiteral("/ ") + QString::number(doc_->pageCount()));
    // The fields show the shared preset before the window is first in front.
    showPresetValues();
    UpdateTF();
    if (!viewPending_)
        showFirstPage();
    UpdateButtons();
}

void wMain::showFirstPage() {
    if (view_->MacInitCC())
        fitToFirstPage();
    UpdateAll();
}

void wMain::showEvent(QShowEvent* event) {
    if (viewPending_) {
        viewPending_ = false;
        showFirstPage();
    }
    QMainWindow::showEvent(event);
}

void wMain::setUpPageView() {
    view_ = new CCVavUdo(app_, Content());
    view_->setObjectName(QStringLiteral("MyMacPdfCC"));
    PageViewHost host;
    host.DisplayPageNumber = [this](int page, int count) {
        TFNumPage->setText(QString::number(page));
        LabelTotPage1->setText(QStringLiteral(" / ") + QString::number(count));
    };
    host.ShowCounter = [this](qint64) { ShowCounter(); };
    host.UpdateButtons = [this] { UpdateButtons(); };
    host.UpdateTamponMultiple = [this] { UpdateTamponMultiple(); };
    host.HandleStampAnSplitWIndow = [this](bool show) { HandleStampAnSplitWIndow(show); };
    host.MenuChecked = [this](int mode) {
        static const char* const kItems[] = {"PresentationContents", "PresentationThumNail",
                                             "PresentationTOC"};
        if (mode >= 0 && mode <= 2 && isFrontWindow())
            MenuChecked(QLatin1String(kItems[mode]));
    };
    view_->setDocument(doc_.get(), host);
    placeAnchored();
}

QSize wMain::FittedSize(QSize picture, QSize screen, QSize room) {
    const QSize candidate(picture.width() + 120, picture.height() + 115);
    QSize size = kDesignSize;
    if (candidate.width() < screen.width() && candidate.height() < screen.height())
        size = candidate;
    size = size.expandedTo(kMinimumSize);
    return room.isValid() ? size.boundedTo(room) : size;
}

void wMain::fitToFirstPage() {
    // The screen in device-independent pixels, as every size here: on a
    // screen scaled 1.5 or 2 the window keeps its size in points.
    const QScreen* display = screen() ? screen() : QGuiApplication::primaryScreen();
    const int menuHeight = menuBar() ? menuBar()->sizeHint().height() : 0;
    const QSize screenSize = display ? display->geometry().size() : QSize();
    const QSize room =
        display ? display->availableGeometry().size() - QSize(0, menuHeight) : QSize();
    const QSize size = FittedSize(view_->WinDisplayCanvas1->PagePicSize(), screenSize, room);
    Content()->setMinimumSize(kMinimumSize.boundedTo(size));
    Content()->resize(size);
    resize(size + QSize(0, menuHeight));
    view_->HandleViewMenu(static_cast<int>(std::clamp<qint64>(app_.Pref_ViewNumber, 0, 2)));
    view_->SetScaleFactor(view_->ScaleFactor());
}

bool wMain::DocIsModified() const {
    return doc_->isModified();
}

void wMain::setDocIsModified(bool modified) {
    doc_->setModified(modified);
    // The mark is set on every set, also when the value does not change.
    setWindowModified(modified);
}

std::vector<PicturesToDraw> wMain::ThePicturesToDraw() const {
    std::vector<PicturesToDraw> pages;
    pages.reserve(static_cast<std::size_t>(doc_->pageCount()));
    for (int i = 0; i < doc_->pageCount(); ++i)
        pages.push_back(*doc_->stamps(i));
    return pages;
}

QStringList wMain::ThePageLabels() const {
    return doc_->pageLabels();
}

bool wMain::SaveFileMac(const QString& path, const std::optional<platform::PdfFilter>& filter,
                        const std::function<void(int percent)>& progress,
                        const platform::Replaceable& replaceable) {
    const QString target = QFileInfo(path).absoluteFilePath();
    const QString source = QFileInfo(sourceFile_).absoluteFilePath();
    if (readOnly_ && (target == source || QFileInfo(path).canonicalFilePath() == source)) {
        app_.ShowMessage(tr("This document cannot be saved over: save a copy under another "
                            "name."));
        return false;
    }
    DocumentSave save(*doc_, target, filter);
    // The user's target: never one of the program's own files.
    platform::Replaceable usersTarget = replaceable;
    usersTarget.programFolder = platform::DataFolderPathOnly();
    save.replaceOnly(usersTarget);
    if (progress)
        save.setProgress([&progress](int percent, const QString&) { progress(percent); });
    const DocumentSaveResult written = save.run();
    if (!written.ok) {
        app_.ShowMessage(written.message);
        return false;
    }
    if (!written.note.isEmpty())
        app_.ShowMessage(written.note);
    if (const QString lost = DocumentLostPagesMessage(written.lostPages); !lost.isEmpty())
        app_.ShowMessage(lost);
    if (const QString missing = DocumentMissingPagesMessage(written.missingPages);
        !missing.isEmpty())
        app_.ShowMessage(missing);
    if (const QString unchecked = DocumentUncheckedPagesMessage(written.pagesUnchecked);
        !unchecked.isEmpty())
        app_.ShowMessage(unchecked);
    setDocIsModified(false);
    return true;
}

bool wMain::CheckSavable() {
    // A trial write of the document as it opened, into the temporary folder:
    // a document that can be shown but not written is said so now, before
    // the user has stamped anything, not at the first save.
    QTemporaryFile trial(QDir(app_.TempFolder).filePath(QStringLiteral("trial-XXXXXX.pdf")));
    if (app_.TempFolder.isEmpty() || !trial.open())
        return true; // nowhere to try: the save itself will tell
    trial.close();
    const DocumentSaveResult written = DocumentWriteStamped(*doc_, trial.fileName());
    if (written.ok)
        return true;
    // The user knows the document, not the trial file.
    QString message = written.message;
    message.replace(QFileInfo(trial.fileName()).fileName(), QFileInfo(sourceFile_).fileName());
    app_.ShowMessage(tr("This document can be shown and stamped, but it cannot be saved:") +
                     QLatin1Char('\n') + message);
    return false;
}

void wMain::Event_Close() {
    CloseStampAndSplitWindow();
    view_->AnnotationsClose();
    // The information window shows the document window that is left.
    DocInfoDisplay(this);
}
