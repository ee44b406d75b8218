// The stamping commands of the window: stamp the page named in the page
// field, stamp every page after the last stamped one as one group, choose the
// preset and edit its counter, prefix and suffix. The stamps are made by the
// document's stamping operation (document/DocumentStamping), which takes
// their numbers as they are printed; the counter field shows what it tells.
//
// The date and time that stamps print are taken at the start of each
// command, one value for the whole command, so that a program left open for
// hours never prints the time it started. A page number that names no page
// places nothing and says so: the stamps, the counters and the modified flag
// stay as they were.

#include "common/L10n.h"
#include "common/ProgramState.h"
#include "common/RunLog.h"
#include "common/ScopedValue.h"
#include "common/SoundUtil.h"
#include "common/Strings.h"
#include "common/TextNumbers.h"
#include "controls/AlertModule.h"
#include "controls/CC1Button.h"
#include "document/DocumentModel.h"
#include "document/DocumentStamping.h"
#include "docwindow/wMain.h"
#include "engine/Marquillo.h"
#include "model/Stampy.h"
#include "model/StampyModule.h"
#include "model/StampyModule_Shared.h"
#include "pageview/CCVavUdo.h"
#include "pageview/CustomScrollBar.h"
#include "pageview/WinDisplayCanvas.h"
#include "windowkit/CounterField.h"
#include "windowkit/WaitScope.h"
#include "windowkit/wWait.h"

#include <QDateTime>
#include <QLineEdit>
#include <QPointer>

namespace {

QString kNoSuchPage() {
    return L10n::Text("wMain", "kNoSuchPage", "There is no page %1 in this document.");
}

QString kNoStampChosen() {
    return L10n::Text("wMain", "kNoStampChosen", "No stamp is chosen.");
}

} // namespace

void wMain::CCTampon_Action() {
    RunLog::SystemLog(QStringLiteral("Corvelle : Stamp one page "));
    BStampOneAction();
}

qint64 wMain::pageFieldIndex() const {
    const double number = Val(TFNumPage->text());
    // "0.5" is no page number, although it truncates to the first page.
    return number < 1 ? -1 : static_cast<qint64>(number) - 1;
}

void wMain::BStampOneAction() {
    app_.d = QDateTime::currentDateTime();
    StampPageOfPageField();
}

bool wMain::StampPageOfPageField() {
    const auto& preset = StampyModule_Shared::TheCurrentStamp;
    const qint64 p = pageFieldIndex();
    if (!preset || !doc_->isValidIndex(static_cast<int>(p))) {
        app_.WriteCommandLineDebugLog(QStringLiteral("Corvelle : Stamp one page : no page ") +
                                      TFNumPage->text());
        app_.ShowMessage(preset ? kNoSuchPage().arg(TFNumPage->text()) : kNoStampChosen());
        return false;
    }
    const qint64 dx = app_.Pref_DocListX, dy = app_.Pref_DocListY;
    const QString position = Marquillo::GetTheStampingPosition(app_);
    const int page = static_cast<int>(p);
    // The stamp takes its number now, pushes on the later stamps of the
    // preset that follow it (document/DocumentStamping); the command records
    // no undo step.
    DocumentStamping::Single single;
    single.page = page;
    single.undoable = false;
    single.where.rect = defaultRect(page, position, dx, dy);
    single.position = position;
    single.x = dx;
    single.y = dy;
    if (DocumentStamping(app_, *doc_).StampPage(*preset, single).placed == 0)
        return false; // the operation said why; nothing was placed
    view_->WinDisplayCanvas1->update();
    UpdateTamponMultiple();
    setDocIsModified(true);
    SoundUtil::PlaySound(false, app_);
    return true;
}

void wMain::AddDefaultPos(int page, const QString& position, qint64 x, qint64 y) {
    doc_->editStamps(page, [&](PicturesToDraw& list) {
        if (!list.ThePictures.empty() && list.ThePictures.back())
            list.ThePictures.back()->AddDefaultStampingPos(position, x, y);
    });
}

void wMain::CCTampon_ActionMenu(qint64 presetId, const QString& presetName) {
    Q_UNUSED(presetId); // the choice is by name, as the menu shows it
    const auto& library = StampyModule::TheStampies;
    if (library.empty())
        return;
    qint64 index = 0;
    for (std::size_t i = 0; i < library.size(); ++i) {
        if (library[i] && library[i]->StampyName.compare(presetName, Qt::CaseInsensitive) == 0) {
            index = static_cast<qint64>(i);
            break;
        }
    }
    StampyModule::ComputeTheCurrentStampy(app_, index);
    showPresetValues();
}

void wMain::showPresetValues() {
    const auto& preset = StampyModule_Shared::TheCurrentStamp;
    if (!preset)
        return;
    ShowCounter();
    TFPrefix->setText(preset->CounterPrefix);
    TFSuffix->setText(preset->CounterSuffix);
}

void wMain::ShowCounter() {
    if (counterField_)
        counterField_->Show();
}

void wMain::LCounter_TextChange() {
    // Only what the user types: the operation's own moves reach the field
    // through the model's counterChanged.
    counterField_->TakeTyped();
}

void wMain::TFPrefix_TextChange() {
    app_.Pref_CounterPrefix = TFPrefix->text();
    if (const auto& preset = StampyModule_Shared::TheCurrentStamp)
        preset->CounterPrefix = app_.Pref_CounterPrefix;
}

void wMain::TFSuffix_TextChange() {
    app_.Pref_CounterSuffix = TFSuffix->text();
    if (const auto& preset = StampyModule_Shared::TheCurrentStamp)
        preset->CounterSuffix = app_.Pref_CounterSuffix;
}

void wMain::TFNumPageChange(const QString& text) {
    // The text's leading number is a page number, never a page label: in a
    // document labelled i, ii, 1, 2, "1" is the first page. A number outside
    // the document goes to its first or last page.
    const int index =
        static_cast<int>(std::clamp<qint64>(WholeVal(text), 1, doc_->pageCount())) - 1;
    if (doc_->isValidIndex(index))
        view_->GoToPage(index + 1);
    // The field reads the page shown, also when the page did not change.
    if (view_->CurrentPage() >= 0)
        TFNumPage->setText(QString::number(view_->CurrentPage() + 1));
}

QRectF wMain::defaultRect(int page, const QString& position, qint64 x, qint64 y) const {
    return Marquillo::PlaceOnPage(position, *doc_->page(page), doc_->rotation(page), x, y);
}

// ---- Batches: the following pages, and pages stamped in one go
//
// The stamping operation takes the batch's numbers, has the pictures composed
// on worker threads and places the stamps in page order; the window holds its
// refresh until the batch is placed. Each picture keeps only the rows in
// which it differs from the stamp the batch follows (its counter), so that a
// thousand stamped pages hold a few tens of kilobytes each.

int wMain::placeBatch(const std::vector<int>& pages, const std::function<QRectF(int)>& rectOf,
                      qint64 group, bool undoable, const platform::RowSharedImage& like) {
    const auto& preset = StampyModule_Shared::TheCurrentStamp;
    if (!preset || pages.empty())
        return 0;
    DocumentStamping::Batch batch;
    batch.pages = pages;
    batch.rectOf = rectOf;
    batch.group = group;
    batch.undoable = undoable;
    batch.like = like;
    batch.position = Marquillo::GetTheStampingPosition(app_);
    batch.x = app_.Pref_DocListX;
    batch.y = app_.Pref_DocListY;
    int placed = 0;
    {
        ScopedValue<bool> held(placingBatch_, true);
        placed = DocumentStamping(app_, *doc_).StampPages(*preset, batch).placed;
    }
    UpdateButtons();
    if (isFrontWindow())
        Event_EnableMenuItems();
    return placed;
}

int wMain::StampPages(const std::vector<int>& pages) {
    const auto& preset = StampyModule_Shared::TheCurrentStamp;
    if (!preset || pages.empty())
        return 0;
    // Stamping before a later stamp of the preset renumbers it: page by page.
    const std::vector<PicturesToDraw> lists = ThePicturesToDraw();
    if (Marquillo::GetLastCounterUsed(lists, *preset) != 0) {
        int stamped = 0;
        for (const int page : pages) {
            TFNumPage->setText(QString::number(page + 1));
            stamped += StampPageOfPageField() ? 1 : 0;
        }
        return stamped;
    }
    const QString position = Marquillo::GetTheStampingPosition(app_);
    const qint64 x = app_.Pref_DocListX, y = app_.Pref_DocListY;
    const int placed = placeBatch(
        pages, [&](int page) { return defaultRect(page, position, x, y); }, 0, false, {});
    if (placed == 0)
        return 0;
    view_->WinDisplayCanvas1->update();
    UpdateTamponMultiple();
    setDocIsModified(true);
    SoundUtil::PlaySound(false, app_);
    return placed;
}

void wMain::CCTamponMultiple_Action() {
    RunLog::SystemLog(QStringLiteral("Corvelle : Duplicate Stamps "));
    app_.d = QDateTime::currentDateTime();
    StampFollowingPages();
}

int wMain::StampFollowingPages() {
    const auto& preset = StampyModule_Shared::TheCurrentStamp;
    if (GetNumberOfStampsInDoc() == 0 || !preset)
        return 0;
    const int last = doc_->pageCount() - 1;
    const int first = GetPageforLastStamp() + 1;
    if (first > last)
        return 0; // no page follows the last stamped one: nothing to do
    const qint64 runId = TM_GetNb().NextGroupId();
    const QString position = Marquillo::GetTheStampingPosition(app_);
    const qint64 x = app_.Pref_DocListX, y = app_.Pref_DocListY;
    DocumentStamping::Outcome outcome;
    QPointer<wMain> self(this);
    {
        // The window shows while the pictures are composed; the stamps are
        // then placed without a pause between pages.
        WaitScope wait;
        wait.SetMaximum(last - first + 1);
        wait.SetHeading(Strings::kInsertingStamps());
        if (!AlertModule::IsSilent()) {
            wait.ShowWithin(this);
            wait.Yield(); // it is drawn before the work starts
        }
        if (!self)
            return 0;
        {
            ScopedValue<bool> held(placingBatch_, true);
            outcome =
                DocumentStamping(app_, *doc_).StampFollowingPages(*preset, position, x, y, runId);
        }
        UpdateButtons();
        if (isFrontWindow())
            Event_EnableMenuItems();
        wait.SetValue(outcome.placed);
    }
    if (outcome.placed == 0)
        return 0;
    // The last page stamped is shown; a window that shows nothing (a
    // command-line run) has no page to render.
    if (isVisible())
        view_->GoToPage(outcome.pages.back() + 1);
    HandleStampAnSplitWIndow();
    view_->WinDisplayCanvas1->update();
    setDocIsModified(true);
    SoundUtil::PlaySound(true, app_);
    return outcome.placed;
}
