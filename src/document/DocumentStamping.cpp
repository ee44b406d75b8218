#include "document/DocumentStamping.h"

#include "common/CounterNotice.h"
#include "common/CounterRange.h"
#include "common/L10n.h"
#include "common/ProgramState.h"
#include "document/DocumentModel.h"
#include "document/NumberRoom.h"
#include "engine/Marquillo.h"
#include "engine/StampComposerBatch.h"
#include "model/CustomPic.h"
#include "model/Stampy.h"
#include "model/StampyModule.h"
#include "model/StampyModule_Shared.h"

#include <QCoreApplication>

#include <algorithm>

namespace {

std::vector<PicturesToDraw> StampLists(const DocumentModel& doc) {
    std::vector<PicturesToDraw> lists;
    lists.reserve(static_cast<size_t>(doc.pageCount()));
    for (int p = 0; p < doc.pageCount(); ++p)
        lists.push_back(*doc.stamps(p));
    return lists;
}

Stampy* PresetOf(qint64 id) {
    for (const auto& preset : StampyModule::TheStampies) {
        if (preset && preset->ID == id)
            return preset.get();
    }
    return nullptr;
}

} // namespace

QString DocumentStamping::kCounterNotStored() {
    return L10n::Text("DocumentStamping", "kCounterNotStored",
                      "The stamp counter could not be stored: %1");
}

QString DocumentStamping::kNumbersNotTaken() {
    return L10n::Text(
        "DocumentStamping", "kNumbersNotTaken",
        "The stamp numbers could not be taken from the database: %1. Nothing was stamped.");
}

QString DocumentStamping::kNotBroughtBack() {
    return L10n::Text("DocumentStamping", "kNotBroughtBack",
                      "The stamp could not be brought back, as no number could be taken for it "
                      "from the database: %1.");
}

QString DocumentStamping::kNumbersTakenElsewhere() {
    return L10n::Text("DocumentStamping", "kNumbersTakenElsewhere",
                      "another run took the numbers meanwhile");
}

QString DocumentStamping::Reason(QString why) {
    // The messages end the reason's sentence themselves.
    while (why.endsWith(QLatin1Char('.')))
        why.chop(1);
    return why;
}

qint64 DocumentStamping::Step(const ProgramState& state, const Stampy& preset) {
    return state.Pref_IncrementAuto && preset.CounterAutoIncrement ? 1 : 0;
}

// The preset's counter and its mirror, the counter preference of the
// current preset: written here and nowhere else (besides storage/).
void DocumentStamping::WriteCounter(ProgramState& state, Stampy& preset, qint64 counter) {
    preset.Counter = counter;
    if (&preset == StampyModule_Shared::TheCurrentStamp.get())
        state.Pref_Counter = counter;
    CounterNotice::Program().Tell();
}

void DocumentStamping::SetCounter(Stampy& preset, qint64 counter) {
    WriteCounter(state_, preset, counter);
    emit doc_.counterChanged(preset.ID, counter);
}

void DocumentStamping::SetUsersCounter(ProgramState& state, Stampy* preset, qint64 counter) {
    if (preset) {
        WriteCounter(state, *preset, counter);
        return;
    }
    state.Pref_Counter = counter;
    CounterNotice::Program().Tell();
}

std::optional<DocumentStamping::Numbers>
DocumentStamping::TakeRunNumbers(ProgramState& state, Stampy& preset, qint64 count, QString& why,
                                 bool asPlanned) {
    const std::optional<qint64> first = preset.TakeNumbers(state, count, why, asPlanned);
    // The counter the run starts from, or, when another run took the planned
    // numbers, the one it goes on from.
    WriteCounter(state, preset, preset.Counter);
    if (!first)
        return std::nullopt;
    // A counter that does not advance prints its one number on every
    // document: that number too must be within the bound.
    if (count == 0 && !CounterRange::Holds(*first)) {
        why = CounterRange::RunRefused(*first, 1);
        return std::nullopt;
    }
    return Numbers{*first, preset.StoredCounter};
}

void DocumentStamping::AdvanceRun(ProgramState& state, Stampy& preset) {
    if (preset.CounterAutoIncrement)
        WriteCounter(state, preset, preset.Counter + 1);
}

bool DocumentStamping::StoreCounter(ProgramState& state, Stampy& preset, QString& why) {
    if (preset.Counter <= preset.StoredCounter)
        return true; // the database holds it, or more
    const bool stored = preset.TakeNumbers(state, 0, why).has_value();
    WriteCounter(state, preset, preset.Counter);
    return stored;
}

std::optional<DocumentStamping::Numbers> DocumentStamping::TakeNumbers(Stampy& preset, qint64 count,
                                                                       QString& why) {
    const qint64 own = preset.Counter;
    const std::optional<qint64> first = preset.TakeNumbers(state_, count, why);
    if (!first) {
        if (preset.Counter != own)
            SetCounter(preset, preset.Counter); // another run's numbers are skipped
        return std::nullopt;
    }
    SetCounter(preset, *first);
    return Numbers{*first, preset.StoredCounter};
}

std::optional<DocumentStamping::Numbers>
DocumentStamping::TakeNumbersFor(Stampy& preset, qint64 stamps, QString& why) {
    const qint64 step = Step(state_, preset);
    const std::optional<Numbers> taken = TakeNumbers(preset, step * stamps, why);
    if (taken && !CounterRange::PrintsFit(taken->first, step, stamps)) {
        why = CounterRange::RunRefused(taken->first, 1);
        return std::nullopt;
    }
    return taken;
}

bool DocumentStamping::StoreUsersCounter(ProgramState& state, Stampy& preset, QString& why) {
    const bool stored = preset.TakeNumbers(state, 0, why).has_value();
    WriteCounter(state, preset, preset.Counter);
    return stored;
}

void DocumentStamping::StoreCounter(Stampy& preset) {
    if (preset.Counter <= preset.StoredCounter)
        return;
    QString why;
    if (!StoreCounter(state_, preset, why))
        state_.ShowMessage(DocumentStamping::kCounterNotStored().arg(why));
    SetCounter(preset, preset.Counter);
}

void DocumentStamping::NumbersRefused(Outcome& outcome, const Stampy& preset, const QString& why) {
    outcome.numbersTaken = false;
    outcome.why = why;
    outcome.counter = preset.Counter;
    state_.ShowMessage(DocumentStamping::kNumbersNotTaken().arg(Reason(why)));
}

std::shared_ptr<CustomPic> DocumentStamping::Composed(const Stampy& preset, int page,
                                                      const platform::RowSharedImage& ready) {
    if (!doc_.isValidIndex(page)) {
        state_.WriteCommandLineDebugLog(
            QStringLiteral("Corvelle : CreateNewPic_Sub : no page %1; nothing placed").arg(page));
        state_.ShowMessage(QCoreApplication::translate(
                               "CCVavUdo", "The stamp could not be placed: page %1 does not exist.")
                               .arg(page + 1));
        return nullptr;
    }
    auto stamp = std::make_shared<CustomPic>();
    if (!ready.isNull()) {
        stamp->Picture = ready;
    } else {
        const auto composed = Marquillo::ComputeTheDrawingPic(state_);
        if (!composed.ok()) {
            state_.ShowMessage(composed.message);
            return nullptr;
        }
        // Held packed: pixels are made again only when the stamp is painted or written.
        stamp->Picture =
            platform::RowSharedImage::Packed(Marquillo::PictureForPlacing(*composed.picture));
    }
    stamp->TheCounter = preset.Counter;
    preset.WriteInto(*stamp, state_.d);
    return stamp;
}

std::optional<QRectF> DocumentStamping::Place(const Stampy& preset, int page, const Where& where,
                                              qint64 group, const platform::RowSharedImage& ready) {
    auto log = [this](const QString& line) { state_.WriteCommandLineDebugLog(line); };
    log(QStringLiteral("Corvelle : Enter CreateNewPic_Sub"));
    log(QStringLiteral("Corvelle : Enter CreateNewPic_Sub : Page :%1").arg(page));
    auto stamp = Composed(preset, page, ready);
    if (!stamp)
        return std::nullopt;
    log(QStringLiteral("Corvelle : CreateNewPic_Sub : After ComputeTheDrawingPic"));
    if (where.rect) {
        stamp->TheRect = *where.rect; // a copy: the caller's rectangle stays its own
        log(QStringLiteral("Corvelle : CreateNewPic_Sub : After TheRectToUse"));
    } else if (where.ofPicture) {
        stamp->TheRect = where.ofPicture({stamp->Picture.width(), stamp->Picture.height()});
    }
    stamp->Multiple = group;
    // The stamp is complete before it joins its page.
    log(QStringLiteral("Corvelle : CreateNewPic_Sub : Before Append TheCustomPic"));
    const QRectF rect = stamp->TheRect;
    doc_.addStamp(page, std::move(stamp));
    log(QStringLiteral("Corvelle : CreateNewPic_Sub : After Append TheCustomPic"));
    return rect;
}

bool DocumentStamping::PushOnLaterStamps(const Stampy& preset, int page) {
    std::vector<PicturesToDraw> lists = StampLists(doc_);
    if (Marquillo::UpdateStampsInWindowInsert(state_, lists, page, preset) == -1)
        return false;
    for (int later = page + 1; later < doc_.pageCount(); ++later)
        doc_.editStamps(later, {}); // their pictures were composed again
    return true;
}

DocumentStamping::Outcome DocumentStamping::StampPage(Stampy& preset, const Single& single) {
    const int page = single.page;
    const std::optional<Numbers>& taken = single.taken;
    Outcome outcome;
    const qint64 step = Step(state_, preset);
    qint64 first = 0;
    if (taken) {
        first = taken->first;
        SetCounter(preset, first);
    } else {
        // Checked before a number is taken: a stamp that cannot be placed
        // uses none.
        if (!doc_.isValidIndex(page)) {
            Composed(preset, page); // says why
            outcome.counter = preset.Counter;
            return outcome;
        }
        FollowStoredCounter(preset);
        QString why;
        const std::optional<Numbers> numbers = TakeNumbersFor(preset, 1, why);
        if (!numbers) {
            NumbersRefused(outcome, preset, why);
            return outcome;
        }
        first = numbers->first;
    }
    // The later stamps that this one pushes on: the number the last of them
    // moves to is taken before any of them changes.
    const qint64 pushEnd =
        single.renumberLater ? Marquillo::InsertPushEnd(StampLists(doc_), page, preset) : -1;
    if (pushEnd >= 0) {
        QString why;
        if (!HoldThrough(preset, pushEnd + 1, why)) {
            NumbersRefused(outcome, preset, why);
            return outcome;
        }
    }
    const bool renumbered = pushEnd >= 0 && PushOnLaterStamps(preset, page);
    outcome.rect = Place(preset, page, single.where, single.group, single.ready);
    if (!outcome.rect) {
        outcome.counter = preset.Counter; // the number taken stays unprinted
        return outcome;
    }
    const auto& list = doc_.stamps(page)->ThePictures;
    const std::shared_ptr<CustomPic> stamp = list.back();
    if (single.position)
        stamp->AddDefaultStampingPos(*single.position, single.x, single.y);
    outcome.placed = 1;
    outcome.pages.push_back(page);
    // The later stamps pushed on: the counter goes on after the last of them.
    SetCounter(preset, renumbered ? std::max(first + step, pushEnd + 1) : first + step);
    if (!taken)
        StoreCounter(preset);
    if (single.undoable)
        doc_.TheUndoManager().AddUndoAction(1, page, static_cast<int>(list.size()) - 1,
                                            *outcome.rect, 0, 0, stamp);
    doc_.setModified(true);
    outcome.counter = preset.Counter;
    return outcome;
}

DocumentStamping::Outcome DocumentStamping::StampPages(Stampy& preset, const Batch& batch) {
    Outcome outcome;
    outcome.counter = preset.Counter;
    if (batch.pages.empty())
        return outcome;
    const qint64 step = Step(state_, preset);
    const auto count = static_cast<qint64>(batch.pages.size());
    std::optional<Numbers> numbers = batch.taken;
    if (!numbers) {
        FollowStoredCounter(preset);
        QString why;
        numbers = TakeNumbersFor(preset, count, why);
        if (!numbers) {
            NumbersRefused(outcome, preset, why);
            return outcome;
        }
    }
    const std::vector<Marquillo::StampRecipe> recipes = Marquillo::CurrentPresetRecipes(
        state_, numbers->first, step, static_cast<int>(batch.pages.size()));
    if (recipes.empty()) {
        state_.ShowMessage(Marquillo::NoPresetMessage());
        return outcome;
    }
    const std::vector<Marquillo::PlacingPicture> pictures =
        Marquillo::ComposeStampsForPlacing(recipes, batch.like);
    if (pictures.front().error != Marquillo::ComposeError::None) {
        state_.ShowMessage(Marquillo::CompositionMessage(pictures.front().error));
        return outcome;
    }
    const QString date = preset.GetFormattedDate(state_.d);
    const QString time = preset.GetFormattedTime(state_.d);
    qint64 counter = numbers->first;
    for (size_t k = 0; k < batch.pages.size(); ++k) {
        const int page = batch.pages[k];
        if (!doc_.isValidIndex(page) || pictures[k].picture.isNull())
            break; // the pages before keep their stamps
        auto stamp = std::make_shared<CustomPic>();
        stamp->Picture = pictures[k].picture;
        stamp->TheRect = batch.rectOf(page);
        stamp->TheCounter = counter;
        stamp->ThePrefix = preset.CounterPrefix;
        stamp->TheSuffix = preset.CounterSuffix;
        stamp->TheDate = date;
        stamp->TheTime = time;
        stamp->TheText = preset.TheText;
        stamp->Multiple = batch.group;
        stamp->StampyId = preset.ID;
        stamp->AddDefaultStampingPos(batch.position, batch.x, batch.y);
        const QRectF rect = stamp->TheRect;
        const int index = doc_.addStamp(page, stamp);
        if (batch.undoable)
            doc_.TheUndoManager().AddUndoAction(1, page, index, rect, 0, 0, stamp);
        counter += step;
        ++outcome.placed;
        outcome.pages.push_back(page);
    }
    // A run's numbers not printed stay unused; the window's are given again.
    SetCounter(preset, batch.taken ? batch.taken->end : counter);
    if (outcome.placed > 0)
        doc_.setModified(true);
    outcome.counter = preset.Counter;
    return outcome;
}

DocumentStamping::Outcome
DocumentStamping::StampFollowingPages(Stampy& preset, const QString& position, qint64 x, qint64 y,
                                      std::optional<qint64> group,
                                      const std::optional<Numbers>& taken) {
    const int source = doc_.lastStampedPage();
    const int last = doc_.pageCount() - 1;
    if (source < 0 || source >= last) {
        Outcome nothing;
        nothing.counter = preset.Counter;
        return nothing; // no stamp, or no page after the last stamped one
    }
    const std::shared_ptr<CustomPic> model = doc_.stamps(source)->ThePictures.back();
    Batch batch;
    for (int i = source + 1; i <= last; ++i)
        batch.pages.push_back(i);
    // A copy: each stamp holds its own rectangle.
    const QRectF modelRect = model->TheRect;
    batch.rectOf = [&](int page) {
        return Marquillo::CopiedOrPlaced(modelRect, *doc_.page(source), doc_.rotation(source),
                                         position, *doc_.page(page), doc_.rotation(page), x, y);
    };
    batch.group = group ? *group : doc_.newGroupNumber();
    batch.like = model->Picture;
    batch.position = position;
    batch.x = x;
    batch.y = y;
    batch.taken = taken;
    return StampPages(preset, batch);
}

bool DocumentStamping::EndRun(Stampy& preset, const Numbers& taken) {
    const bool within = preset.Counter <= taken.end;
    SetCounter(preset, taken.end);
    return within;
}

void DocumentStamping::NumbersPrinted(Stampy& preset, qint64 next) {
    if (!preset.CounterAutoIncrement)
        return;
    SetCounter(preset, next);
    StoreCounter(preset);
}

void DocumentStamping::FollowStoredCounter(Stampy& preset) {
    const qint64 own = preset.Counter;
    preset.FollowStoredCounter(state_);
    if (preset.Counter != own)
        SetCounter(preset, preset.Counter);
}

void DocumentStamping::RecordPlaced(Stampy& preset, int page, const QRectF& rect) {
    Advance(preset);
    const auto& list = doc_.stamps(page)->ThePictures;
    doc_.TheUndoManager().AddUndoAction(1, page, static_cast<int>(list.size()) - 1, rect, 0, 0,
                                        list.back());
    doc_.setModified(true);
}

void DocumentStamping::Advance(Stampy& preset) {
    const qint64 step = Step(state_, preset);
    if (step == 0)
        return;
    SetCounter(preset, preset.Counter + step);
    StoreCounter(preset);
}

void DocumentStamping::ClosedUp(CustomPic& removed, qint64 freed) {
    Stampy* preset = PresetOf(removed.StampyId);
    // Only the number the removal freed goes back, and only when it was the
    // last one given (a number below the counter that no stamp shows may be
    // one another run printed). And only one below the counter stored, so
    // that the next stamp stores that counter again: the database never goes
    // back. Any window or run of the program may print it next: the removed
    // stamp, should it come back, knows that its number went back
    // (StampBroughtBack).
    if (preset && freed == preset->Counter - 1 && freed + 1 >= preset->StoredCounter) {
        SetCounter(*preset, freed);
        removed.NumberGivenBack = removed.TheCounter == freed;
    }
}

bool DocumentStamping::HoldThrough(Stampy& preset, qint64 end, QString& why) {
    if (end <= preset.StoredCounter)
        return true;
    const qint64 own = preset.Counter;
    const std::optional<Numbers> taken = TakeNumbers(preset, end - own, why);
    if (taken && taken->first != own) {
        why = kNumbersTakenElsewhere();
        return false;
    }
    return taken.has_value();
}

bool DocumentStamping::PushOn(Stampy& preset, const NumberRoom& room, qint64 number) {
    const auto pushed = static_cast<qint64>(room.holders.size());
    // The last holder moves to a number no stamp shows: one below the
    // counter may have been skipped here because another run printed it.
    if (pushed > 0 && number + pushed < preset.Counter)
        return false;
    const qint64 end = std::max(preset.Counter, number + pushed + 1);
    // The number the last holder moves to is new: taken first, and only if
    // no other run printed it meanwhile.
    QString why;
    if (!HoldThrough(preset, end, why))
        return false;
    for (const NumberRoom::Holder& holder : room.holders) {
        doc_.editStamps(holder.page, [&](PicturesToDraw&) {
            Marquillo::RecomposeStamp(state_, *holder.stamp, preset, holder.stamp->TheCounter + 1);
        });
    }
    SetCounter(preset, end);
    return true;
}

bool DocumentStamping::StampBroughtBack(int page, const std::shared_ptr<CustomPic>& stamp) {
    Stampy* preset = stamp && !stamp->IsPageNumberPic ? PresetOf(stamp->StampyId) : nullptr;
    if (!preset || Step(state_, *preset) == 0)
        return true; // a number that nothing counts
    FollowStoredCounter(*preset);
    const qint64 number = stamp->TheCounter;
    const NumberRoom room = RoomFor(doc_, page, *stamp);
    // Its number went back to the counter when it was removed, and the
    // counter has passed it since: another window, the document list or a
    // run may have printed it, which this document does not show.
    const bool givenAgain =
        stamp->NumberGivenBack && room.holders.empty() && number < preset->Counter;
    if (!givenAgain && room.allAfter && PushOn(*preset, room, number)) {
        stamp->NumberGivenBack = false;
        return true;
    }
    // Its number is held before it, was given again, or the one the push
    // needs went to another run: it takes a new number, as a stamp placed
    // now would.
    QString why;
    const std::optional<Numbers> taken = TakeNumbersFor(*preset, 1, why);
    if (!taken) {
        // Kept as it is: should it come back later, the same holds.
        state_.ShowMessage(kNotBroughtBack().arg(Reason(why)));
        return false;
    }
    doc_.editStamps(page, [&](PicturesToDraw&) {
        Marquillo::RecomposeStamp(state_, *stamp, *preset, taken->first);
    });
    stamp->NumberGivenBack = false;
    SetCounter(*preset, taken->first + Step(state_, *preset));
    return true;
}
