// The stamping operation over a model, without a window: numbers the
// database cannot give are never printed, and a run's numbers not printed
// stay unused.

#include "DocumentTestSupport.h"
#include "RecordingSink.h"

#include "common/ProgramState.h"
#include "document/DocumentStamping.h"
#include "engine/Marquillo.h"
#include "model/Stampy.h"
#include "model/StampyModule.h"
#include "model/StampyModule_Shared.h"
#include "model/StampySizesModule.h"
#include "platform/sql/SqlDatabase.h"
#include "storage/DB.h"

#include <functional>

namespace {

using doctest::DocumentTest;

// Runs DocumentStamping against a real database started under a temporary data directory, with a
// preset whose counter stands at 5. One test gives the preset an ID without a row, so both ways of
// stamping must fail before anything is placed; the other stores the preset, takes numbers, stamps
// with them and ends the run. The preset and its size live in module-level state, which is why
// set-up and tear-down both reset the modules.
class DocumentStampingTest : public DocumentTest {
protected:
    void SetUp() override {
        savedHome = qgetenv("XDG_DATA_HOME");
        // Qt reads this variable for its data location on Linux, so it must be set before the
        // database starts.
        qputenv("XDG_DATA_HOME", QFile::encodeName(dir.path()));
        StampyModule::ResetModuleState();
        Marquillo::ResetModuleState();
        // A failure here skips the test body, but TearDown still runs, with model still null.
        ASSERT_EQ(DB::StartDatabase(state), DB::StartResult::Ready);
        state.Pref_IncrementAuto = true;
        preset = std::make_shared<Stampy>();
        preset->Counter = 5;
        preset->CounterAutoIncrement = true;
        preset->TheText = QStringLiteral("N <Counter>");
        preset->TextFont = QStringLiteral("DejaVu Sans");
        preset->TextSize = 10;
        preset->FinalPicSize = QStringLiteral("ds");
        // The size is registered under the name that the preset's FinalPicSize holds, so the two
        // strings must match.
        StampySizesModule::CustomSizesArray.push_back(
            std::make_shared<CustomSize>(QStringLiteral("ds"), 40, 20));
        StampyModule::TheStampies.push_back(preset);
        StampyModule_Shared::TheCurrentStamp = preset;
        // SetTamponSize works from state, so the preset's values have to be copied there first.
        preset->CopyToAppPref(state);
        Marquillo::SetTamponSize(state);
        model = openPages(3);
    }
    void TearDown() override {
        model.reset();
        StampyModule::ResetModuleState();
        Marquillo::ResetModuleState();
        // The database is let go before the variable is restored and before the base class deletes
        // its temporary directory.
        state.ZRDB.reset();
        qputenv("XDG_DATA_HOME", savedHome);
    }
    // Counts from the model itself, as a check independent of the outcome's own placed figure.
    int StampsPlaced() const {
        int placed = 0;
        for (int p = 0; p < model->pageCount(); ++p)
            placed += static_cast<int>(model->stamps(p)->ThePictures.size());
        return placed;
    }

    QByteArray savedHome;
    Recording<ProgramState> state;
    std::shared_ptr<Stampy> preset;
    std::unique_ptr<DocumentModel> model;
};

TEST_F(DocumentStampingTest, NumbersTheDatabaseCannotGiveAreNeverPrinted) {
    preset->ID = 999; // no row holds its counter
    DocumentStamping stamping(state, *model);
    const QRectF rect(10, 10, 40, 20);
    // The acts are kept as functions so that each runs inside the loop, after the messages of the
    // one before are cleared.
    const struct {
        const char* act;
        std::function<DocumentStamping::Outcome()> run;
    } acts[] = {
        {"one page",
         [&] {
             DocumentStamping::Single single;
             single.where.rect = rect;
             return stamping.StampPage(*preset, single);
         }},
        {"a batch",
         [&] {
             DocumentStamping::Batch batch;
             batch.pages = {0, 1, 2};
             batch.rectOf = [&](int) { return rect; };
             return stamping.StampPages(*preset, batch);
         }},
    };
    for (const auto& a : acts) {
        state.messages.clear();
        const DocumentStamping::Outcome outcome = a.run();
        EXPECT_FALSE(outcome.numbersTaken) << a.act;
        EXPECT_EQ(outcome.placed, 0) << a.act;
        EXPECT_EQ(StampsPlaced(), 0) << a.act;
        EXPECT_EQ(preset->Counter, 5) << a.act;
        EXPECT_FALSE(model->isModified()) << a.act;
        // One message is expected per act, so a batch over three pages reports the failure once,
        // not three times. The assertion also guards front() below.
        ASSERT_EQ(state.messages.size(), 1) << a.act;
        EXPECT_TRUE(state.messages.front().contains(QStringLiteral("could not be taken"))) << a.act;
    }
}

TEST_F(DocumentStampingTest, ARunsNumbersNotPrintedStayUnused) {
    // Storing the preset gives its counter a row, which TakeNumbers needs in order to succeed.
    ASSERT_GT(preset->AddNewStampyToStampTable(state), 0);
    DocumentStamping stamping(state, *model);
    QString why;
    const auto taken = stamping.TakeNumbers(*preset, 5, why); // 5 to 9
    ASSERT_TRUE(taken) << why.toStdString();
    DocumentStamping::Batch batch;
    batch.pages = {0, 1, 7}; // no page 8: two stamps
    batch.rectOf = [](int) { return QRectF(10, 10, 40, 20); };
    batch.undoable = false;
    // Handing over the numbers already taken makes the batch print from those five; two are used
    // and three are left over.
    batch.taken = taken;
    const DocumentStamping::Outcome outcome = stamping.StampPages(*preset, batch);
    EXPECT_EQ(outcome.placed, 2);
    EXPECT_EQ(outcome.pages, (std::vector<int>{0, 1}));
    EXPECT_TRUE(stamping.EndRun(*preset, *taken));
    // The counter moves by the five taken, 5 + 5 = 10, not by the two printed, which would give 7.
    // Preferences and stored counter must agree, or a leftover number could be printed later.
    EXPECT_EQ(preset->Counter, 10);
    EXPECT_EQ(state.Pref_Counter, 10);
    EXPECT_EQ(preset->StoredCounter, 10);
}

} // namespace
