// Batch stamping: the current preset on every listed document, in list
// order, by each row's position, offsets and flags; and the preset menu of
// the Stamp button.

#include "common/CounterNotice.h"
#include "common/NumberText.h"
#include "common/ProgramState.h"
#include "common/SoundUtil.h"
#include "common/Strings.h"
#include "doclist/DocLB.h"
#include "doclist/RunGuard.h"
#include "doclist/wTheDocList.h"
#include "document/DocumentModel.h"
#include "document/DocumentStamping.h"
#include "docwindow/wMain.h"
#include "engine/Marquillo.h"
#include "engine/StampComposerBatch.h"
#include "model/Stampy.h"
#include "model/StampyModule.h"
#include "model/StampyModule_Shared.h"
#include "model/StampySizesModule.h"
#include "pageview/CCVavUdo.h"
#include "pageview/WinDisplayCanvas.h"
#include "windowkit/WaitScope.h"
#include "windowkit/wWait.h"

#include <QFileInfo>
#include <QLineEdit>

#include <map>

void wTheDocList::BStampAction() {
    const int n = docLB_->rowCount();
    if (n < 1 || RunInProgress())
        return;
    RunGuard guard(*this);
    for (int row = 0; row < n; ++row)
        UpdateStatus(::DocLB::NothingDone, row);
    // The numbers first: a run that cannot take them stamps nothing.
    if (!TakeRunNumbers(false))
        return;
    WaitScope wait;
    wait.SetMaximum(n);
    wait.SetHeading(Strings::kDocProcessing());
    wait.ShowWithin(this);
    StampDoc(wait);
}

void wTheDocList::StampDoc(WaitScope& wait) {
    ProgramState& app = state_;
    UpdateTheCounter = false;
    const int n = docLB_->rowCount();
    const std::vector<std::vector<ReadyStamp>> ready = ComposeRunStamps();
    {
        // The counter fields are told once, at the end of the pass.
        const CounterNotice::Hold once;
        for (int row = 0; row < n; ++row) {
            wait.Step();
            UpdateStatus(::DocLB::BeingProcessed, row);
            const bool perPage = docLB_->CellTag(row, ::DocLB::PerPage).toBool();
            wMain* window = WorkingWindowOfRow(row);
            if (window && QFileInfo::exists(docLB_->RowTag(row))) {
                StampOnePage(*window, row, ready[static_cast<size_t>(row)]);
                UpdateStatus(::DocLB::Stamped, row);
                window->setDocIsModified(true);
            } else {
                // The file is gone, or the row lost its window: nothing stamped.
                UpdateStatus(::DocLB::Failed, row);
            }
            if (!perPage && StampyModule_Shared::TheCurrentStamp)
                DocumentStamping::AdvanceRun(app, *StampyModule_Shared::TheCurrentStamp);
        }
        wait.Close();
        EndRunNumbers();
    }
    SoundUtil::PlaySound(true, app);
    UpdateTFCounter();
    UpdateTheCounter = true;
}

std::vector<std::vector<wTheDocList::ReadyStamp>> wTheDocList::ComposeRunStamps() const {
    ProgramState& app = state_;
    const int n = docLB_->rowCount();
    std::vector<std::vector<ReadyStamp>> rows(static_cast<size_t>(n));
    const auto& preset = StampyModule_Shared::TheCurrentStamp;
    if (!preset)
        return rows;
    for (int row = 0; row < n; ++row) {
        const wMain* window = WorkingWindowOfRow(row);
        if (window && Marquillo::GetLastCounterUsed(window->ThePicturesToDraw(), *preset) != 0)
            return rows;
    }
    // The counters as the run gives them (StampDoc, IndexDoc, StampOnePage):
    // page by page with "Per page", else once per row, missing files
    // included. One picture per counter: pages that print the same counter
    // share it.
    const bool counts = preset->CounterAutoIncrement;
    qint64 counter = preset->Counter;
    std::vector<Marquillo::StampRecipe> recipes;
    std::map<qint64, size_t> recipeOf;
    for (int row = 0; row < n; ++row) {
        const bool perPage = docLB_->CellTag(row, ::DocLB::PerPage).toBool();
        const wMain* window = WorkingWindowOfRow(row);
        if (window && QFileInfo::exists(docLB_->RowTag(row))) {
            const bool page1 = docLB_->CellTag(row, ::DocLB::Page1).toBool();
            const int pages =
                page1 ? std::min(1, window->doc().pageCount()) : window->doc().pageCount();
            for (int i = 0; i < pages; ++i) {
                if (!recipeOf.count(counter)) {
                    std::optional<Marquillo::StampRecipe> recipe =
                        Marquillo::CurrentPresetRecipe(app, counter);
                    if (!recipe)
                        return std::vector<std::vector<ReadyStamp>>(static_cast<size_t>(n));
                    recipeOf[counter] = recipes.size();
                    recipes.push_back(std::move(*recipe));
                }
                rows[static_cast<size_t>(row)].push_back({counter, {}});
                if (perPage && counts)
                    ++counter;
            }
        }
        if (!perPage && counts)
            ++counter;
    }
    const std::vector<Marquillo::PlacingPicture> pictures =
        Marquillo::ComposeStampsForPlacing(recipes);
    for (std::vector<ReadyStamp>& stamps : rows) {
        // A picture that could not be composed is left null: placing it
        // composes it again and says why.
        for (ReadyStamp& stamp : stamps)
            stamp.picture = pictures[recipeOf[stamp.counter]].picture;
    }
    return rows;
}

void wTheDocList::StampOnePage(wMain& window, int row, const std::vector<ReadyStamp>& ready) {
    ProgramState& app = state_;
    const auto& preset = StampyModule_Shared::TheCurrentStamp;
    if (!preset)
        return;
    DocumentModel& doc = window.doc();
    CCVavUdo* view = window.MyMacPdfCC();
    DocumentStamping stamping(app, doc);
    const QString position = docLB_->item(row, ::DocLB::Position)->text();
    const bool perPage = docLB_->CellTag(row, ::DocLB::PerPage).toBool();
    const bool page1 = docLB_->CellTag(row, ::DocLB::Page1).toBool();
    const qint64 dx = NumberText::LeadingInteger(docLB_->item(row, ::DocLB::X)->text().trimmed());
    const qint64 dy = NumberText::LeadingInteger(docLB_->item(row, ::DocLB::Y)->text().trimmed());
    const int n = doc.pageCount();
    for (int i = 0; i < n; ++i) {
        app.WriteCommandLineDebugLog(QStringLiteral("Corvelle : Enter StampOnePage : Page :") +
                                     QString::number(i));
        const auto page = doc.page(i);
        const QRectF rect = Marquillo::PlaceOnPage(position, *page, doc.rotation(i), dx, dy);
        // A stamp composed beforehand is taken only when it prints the
        // counter the preset now holds.
        const bool composed = static_cast<size_t>(i) < ready.size() &&
                              ready[static_cast<size_t>(i)].counter == preset->Counter;
        // The run took its numbers before it began: the placing step alone.
        if (!stamping.Place(*preset, i, {rect, {}}, 0,
                            composed ? ready[static_cast<size_t>(i)].picture
                                     : platform::RowSharedImage()))
            return; // the operation said why
        window.AddDefaultPos(i, position, dx, dy);
        if (perPage) {
            DocumentStamping::AdvanceRun(app, *preset);
            view->MacCurrentPage = std::min(view->MacCurrentPage + 1, n);
        }
        if (page1)
            break;
        stamping.PushOnLaterStamps(*preset, i);
    }
    view->WinDisplayCanvas1->update();
}

void wTheDocList::CCTampon_ActionMenu(qint64 presetId, const QString& presetName) {
    Q_UNUSED(presetName); // presets are told apart by their ID
    if (RunInProgress())
        return;
    const auto& library = StampyModule::TheStampies;
    qint64 index = 0;
    for (size_t i = 0; i < library.size(); ++i) {
        if (library[i] && library[i]->ID == presetId) {
            index = static_cast<qint64>(i);
            break;
        }
    }
    if (!library.empty())
        StampyModule::ComputeTheCurrentStampy(state_, index);
    UpdateCounter();
}
