// The stamping commands of the window: stamp the page named in the page
// field, stamp every page after the last stamped one as one group, choose the
// preset and edit its counter, prefix and suffix.
//
// The date and time that stamps print are taken at the start of each
// command, one value for the whole command, so that a program left open for
// hours never prints the time it started. A page number that names no page
// places nothing and says so: the stamps, the counters and the modified flag
// stay as they were.

#include "common/ProgramState.h"
#include "common/RunLog.h"
#include "common/ScopedValue.h"
#include "common/SoundUtil.h"
#include "common/Strings.h"
#include "common/TextNumbers.h"
#include "controls/AlertModule.h"
#include "controls/CC1Button.h"
#include "document/CounterMove.h"
#include "document/DocumentModel.h"
#include "docwindow/wMain.h"
#include "engine/Marquillo.h"
#include "engine/StampComposerBatch.h"
#include "model/CustomPic.h"
#include "model/Stampy.h"
#include "model/StampyModule.h"
#include "model/StampyModule_Shared.h"
#include "model/StampySizesModule.h"
#include "pageview/CCVavUdo.h"
#include "pageview/CustomScrollBar.h"
#include "pageview/WinDisplayCanvas.h"
#include "windowkit/WaitScope.h"
#include "windowkit/wWait.h"

#include <QDateTime>
#include <QLineEdit>
#include <QPointer>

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
        app_.ShowMessage(preset ? tr("There is no page %1 in this document.").arg(TFNumPage->text())
                                : tr("No stamp is chosen."));
        return false;
    }
    view_->FollowStoredCounter();
    const qint64 dx = app_.Pref_DocListX, dy = app_.Pref_DocListY;
    const QString position = Marquillo::GetTheStampingPosition(app_);
    const int page = static_cast<int>(p);
    std::vector<PicturesToDraw> pages = ThePicturesToDraw();
    const qint64 renumbered = Marquillo::UpdateStampsInWindowInsert(app_, pages, p, *preset);
    if (renumbered != -1) {
        for (int i = page + 1; i < doc_->pageCount(); ++i)
            doc_->editStamps(i, [](PicturesToDraw&) {}); // their pictures were composed again
    }
    const QRectF rect = defaultRect(page, position, dx, dy);
    if (!view_->CreateNewPic_Sub(0, 0, page, 0, 0, rect, 0))
        return false; // the page view said why; nothing was placed
    AddDefaultPos(page, position, dx, dy);
    view_->WinDisplayCanvas1->update();
    IncrementCounter();
    if (renumbered != -1) {
        const qint64 next = Marquillo::GetLastCounterUsed(ThePicturesToDraw(), *preset) + 1;
        preset->Counter = next;
        app_.Pref_Counter = next;
        LCounter->setText(QString::number(app_.Pref_Counter));
    }
    UpdateTamponMultiple();
    setDocIsModified(true);
    SoundUtil::PlaySound(false, app_);
    return true;
}

void wMain::IncrementCounter() {
    const auto& preset = StampyModule_Shared::TheCurrentStamp;
    if (!app_.Pref_IncrementAuto || !preset)
        return;
    preset->IncrementCounter(app_);
    LCounter->setText(QString::number(app_.Pref_Counter));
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
    LCounter->setText(QString::number(preset->Counter));
    TFPrefix->setText(preset->CounterPrefix);
    TFSuffix->setText(preset->CounterSuffix);
}

void wMain::LCounter_TextChange() {
    app_.Pref_Counter = WholeVal(LCounter->text());
    if (const auto& preset = StampyModule_Shared::TheCurrentStamp)
        preset->Counter = app_.Pref_Counter;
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

QRectF wMain::followingRect(int page, const QRectF& model, int modelPage, const QString& position,
                            qint64 x, qint64 y) const {
    // A copy: each stamp holds its own rectangle.
    return Marquillo::CopiedOrPlaced(model, *doc_->page(modelPage), doc_->rotation(modelPage),
                                     position, *doc_->page(page), doc_->rotation(page), x, y);
}

QRectF wMain::defaultRect(int page, const QString& position, qint64 x, qint64 y) const {
    return Marquillo::PlaceOnPage(position, *doc_->page(page), doc_->rotation(page), x, y);
}

// ---- Batches: the following pages, and pages stamped in one go
//
// A batch takes its values on this thread (the recipes, one per page with the
// counter that page gets), has the pictures composed on worker threads, then
// places the stamps in page order here. Each picture keeps only the rows in
// which it differs from the stamp the batch follows (its counter), so that a
// thousand stamped pages hold a few tens of kilobytes each.

int wMain::placeBatch(const std::vector<int>& pages, const std::function<QRectF(int)>& rectOf,
                      qint64 group, bool undoable, const platform::RowSharedImage& like) {
    const auto& preset = StampyModule_Shared::TheCurrentStamp;
    if (!preset || pages.empty())
        return 0;
    view_->FollowStoredCounter();
    // The counters as placing one stamp after the other gives them.
    const bool counts = app_.Pref_IncrementAuto && preset->CounterAutoIncrement;
    const std::vector<Marquillo::StampRecipe> recipes = Marquillo::CurrentPresetRecipes(
        app_, preset->Counter, counts ? 1 : 0, static_cast<int>(pages.size()));
    if (recipes.empty()) {
        app_.ShowMessage(Marquillo::NoPresetMessage());
        return 0;
    }
    const std::vector<Marquillo::PlacingPicture> pictures =
        Marquillo::ComposeStampsForPlacing(recipes, like);
    if (pictures.front().error != Marquillo::ComposeError::None) {
        app_.ShowMessage(Marquillo::CompositionMessage(pictures.front().error));
        return 0;
    }
    const QString position = Marquillo::GetTheStampingPosition(app_);
    const qint64 x = app_.Pref_DocListX, y = app_.Pref_DocListY;
    const QString date = preset->GetFormattedDate(app_.d);
    const QString time = preset->GetFormattedTime(app_.d);
    int placed = 0;
    ScopedValue<bool> batch(placingBatch_, true);
    for (size_t k = 0; k < pages.size(); ++k) {
        const int page = pages[k];
        if (!doc_->isValidIndex(page) || pictures[k].picture.isNull())
            break; // the pages before keep their stamps
        auto stamp = std::make_shared<CustomPic>();
        stamp->Picture = pictures[k].picture;
        stamp->TheRect = rectOf(page);
        stamp->TheCounter = preset->Counter;
        stamp->ThePrefix = preset->CounterPrefix;
        stamp->TheSuffix = preset->CounterSuffix;
        stamp->TheDate = date;
        stamp->TheTime = time;
        stamp->TheText = preset->TheText;
        stamp->Multiple = group;
        stamp->StampyId = preset->ID;
        stamp->AddDefaultStampingPos(position, x, y);
        const QRectF rect = stamp->TheRect;
        const int index = doc_->addStamp(page, stamp);
        const qint64 before = preset->Counter;
        if (app_.Pref_IncrementAuto)
            preset->IncrementCounter(app_);
        if (undoable)
            doc_->TheUndoManager().AddUndoAction(
                1, page, index, rect, 0, 0, stamp,
                CounterMove{preset->ID, before, preset->Counter, {}});
        ++placed;
    }
    placingBatch_ = false;
    UpdateButtons();
    if (isFrontWindow())
        Event_EnableMenuItems();
    if (app_.Pref_IncrementAuto && placed > 0)
        LCounter->setText(QString::number(app_.Pref_Counter)); // as each stamp's increment does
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
    if (GetNumberOfStampsInDoc() == 0 || !StampyModule_Shared::TheCurrentStamp)
        return 0;
    const int source = GetPageforLastStamp();
    const int last = doc_->pageCount() - 1;
    if (source >= last)
        return 0; // no page follows the last stamped one: nothing to do
    const qint64 runId = TM_GetNb().NextGroupId();
    const std::shared_ptr<CustomPic> model = doc_->stamps(source)->ThePictures.back();
    const QString position = Marquillo::GetTheStampingPosition(app_);
    const qint64 x = app_.Pref_DocListX, y = app_.Pref_DocListY;
    std::vector<int> pages;
    for (int i = source + 1; i <= last; ++i)
        pages.push_back(i);
    int placed = 0;
    QPointer<wMain> self(this);
    {
        // The window shows while the pictures are composed; the stamps are
        // then placed without a pause between pages.
        WaitScope wait;
        wait.SetMaximum(static_cast<int>(pages.size()));
        wait.SetHeading(Strings::kInsertingStamps());
        if (!AlertModule::IsSilent()) {
            wait.ShowWithin(this);
            wait.Yield(); // it is drawn before the work starts
        }
        if (!self)
            return 0;
        placed = placeBatch(
            pages,
            [&](int page) { return followingRect(page, model->TheRect, source, position, x, y); },
            runId, true, model->Picture);
        wait.SetValue(placed);
    }
    if (placed == 0)
        return 0;
    // The last page stamped is shown; a window that shows nothing (a
    // command-line run) has no page to render.
    if (isVisible())
        view_->GoToPage(pages[static_cast<size_t>(placed) - 1] + 1);
    HandleStampAnSplitWIndow();
    view_->WinDisplayCanvas1->update();
    setDocIsModified(true);
    SoundUtil::PlaySound(true, app_);
    return placed;
}
