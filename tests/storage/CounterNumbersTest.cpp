// A preset's counter as the one store of exhibit numbers: numbers are taken
// in one write transaction, go on after a counter that another run stored,
// leave the user's own counter alone otherwise, and are never written back
// below what another run stored.

#include "StorageFixture.h"

#include "common/CounterRange.h"
#include "model/Stampy.h"

#include <limits>

#include <memory>

namespace {

class CounterNumbers : public StorageFixture {
protected:
    void SetUp() override {
        StorageFixture::SetUp();
        StartNew();
        ASSERT_TRUE(StampyModule_Shared::LoadAllStampiesFromTable(app));
        ASSERT_FALSE(StampyModule::TheStampies.empty());
        mine = StampyModule::TheStampies.front();
        ASSERT_TRUE(other.ZRDB->Connect(DatabaseFile(), DB_Shared::DatabaseKey()));
        // Another run's view of the same preset.
        theirs = std::make_unique<Stampy>();
        ASSERT_EQ(theirs->SearchFromStampTable(other, mine->ID), 0);
        ASSERT_TRUE(Store(100));
    }
    void TearDown() override {
        other.ZRDB.reset();
        StorageFixture::TearDown();
    }

    // Sets the stored counter, as both runs then know it.
    bool Store(qint64 counter) {
        if (!db().SQLExecute(QStringLiteral("update Stamps set Counter = ? where Id = ?"),
                             {counter, mine->ID}))
            return false;
        mine->Counter = mine->StoredCounter = counter;
        theirs->Counter = theirs->StoredCounter = counter;
        return true;
    }
    qint64 Stored() {
        return db()
            .SQLSelect(QStringLiteral("select Counter from Stamps where Id = ?"), {mine->ID})
            ->IntegerValue(1);
    }

    struct OtherState : ProgramState {
        OtherState() { ZRDB = std::make_unique<platform::SqlDatabase>(); }
    } other;
    std::shared_ptr<Stampy> mine;
    std::unique_ptr<Stampy> theirs;
};

TEST_F(CounterNumbers, NumbersAreTakenOnceWhoeverTakesThem) {
    QString why;
    // Table: who takes how many, the first number each gets, the counter
    // stored after.
    const struct {
        bool byMe;
        qint64 count;
        qint64 first;
        qint64 stored;
    } takes[] = {
        {true, 3, 100, 103},  {false, 4, 103, 107}, // the other run goes on after mine
        {true, 2, 107, 109},                        // and I after its
        {true, 0, 109, 109},                        // nothing taken, nothing moved
        {false, 1, 109, 110},
    };
    for (const auto& t : takes) {
        Stampy& taker = t.byMe ? *mine : *theirs;
        ProgramState& state = t.byMe ? static_cast<ProgramState&>(app) : other;
        const std::optional<qint64> first = taker.TakeNumbers(state, t.count, why);
        ASSERT_TRUE(first) << why.toStdString();
        EXPECT_EQ(*first, t.first);
        EXPECT_EQ(taker.Counter, t.first);
        EXPECT_EQ(taker.StoredCounter, t.stored);
        EXPECT_EQ(Stored(), t.stored);
        taker.Counter += t.count; // the stamps printed them
    }
}

TEST_F(CounterNumbers, TheUsersOwnCounterWinsUnlessAnotherRunStoredOnePastIt) {
    QString why;
    mine->Counter = 40; // typed into the counter field
    EXPECT_EQ(mine->TakeNumbers(app, 2, why), 40);
    EXPECT_EQ(Stored(), 42);
    mine->Counter = 7;
    // Another run starts now and takes 42 to 46.
    ASSERT_EQ(theirs->SearchFromStampTable(other, mine->ID), 0);
    ASSERT_EQ(theirs->TakeNumbers(other, 5, why), 42);
    EXPECT_EQ(mine->TakeNumbers(app, 1, why), 47);
    // Asked to take exactly what was planned, a run refuses numbers that
    // another run used, takes nothing, and knows where to go on.
    ASSERT_TRUE(theirs->TakeNumbers(other, 3, why));
    mine->Counter = 48;
    EXPECT_FALSE(mine->TakeNumbers(app, 2, why, true));
    EXPECT_FALSE(why.isEmpty());
    const qint64 next = Stored();
    EXPECT_EQ(mine->Counter, next);
    EXPECT_EQ(mine->TakeNumbers(app, 2, why, true), next);
}

TEST_F(CounterNumbers, SavingAPresetNeverLowersACounterAnotherRunStored) {
    QString why;
    mine->Counter = 104;                              // stamped 100 to 103 in the interface
    ASSERT_TRUE(theirs->TakeNumbers(other, 10, why)); // 100 to 109 on the command line
    ASSERT_EQ(mine->SaveToStampTable(app, true), 0);
    EXPECT_EQ(Stored(), 110);
    EXPECT_EQ(mine->Counter, 110);
    // Without another run, the user's lower counter is saved.
    mine->Counter = 12;
    ASSERT_EQ(mine->SaveToStampTable(app, true), 0);
    EXPECT_EQ(Stored(), 12);
}

TEST_F(CounterNumbers, TheInterfaceFollowsACounterStoredPastItsOwn) {
    QString why;
    ASSERT_TRUE(theirs->TakeNumbers(other, 20, why)); // 100 to 119
    mine->Counter = 101;
    mine->FollowStoredCounter(app);
    EXPECT_EQ(mine->Counter, 120);
    // Known now: a counter the user sets afterwards stays.
    mine->Counter = 3;
    mine->FollowStoredCounter(app);
    EXPECT_EQ(mine->Counter, 3);
}

TEST_F(CounterNumbers, NumbersThatCannotBeHadInTimeAreNotTakenAndTheCounterStays) {
    ASSERT_TRUE(other.ZRDB->SQLExecute(QStringLiteral("BEGIN IMMEDIATE")));
    QString why;
    EXPECT_FALSE(mine->TakeNumbers(app, 3, why));
    EXPECT_TRUE(why.contains(QStringLiteral("locked"))) << why.toStdString();
    EXPECT_EQ(mine->Counter, 100);
    ASSERT_TRUE(other.ZRDB->SQLExecute(QStringLiteral("ROLLBACK")));
    EXPECT_EQ(Stored(), 100);
    EXPECT_EQ(mine->TakeNumbers(app, 3, why), 100);
}

// A stored row is a counter taken in too: a run never takes a number past
// the bound, whether its own counter or the stored one would give it, and
// the stored counter never wraps.
TEST_F(CounterNumbers, NoNumberPastTheBoundIsTakenAndNoCounterWraps) {
    constexpr qint64 kBound = CounterRange::kHighest;
    const struct {
        const char* what;
        qint64 stored;
        qint64 count;
        std::optional<qint64> first; // nullopt: refused, the row unchanged
    } cases[] = {
        {"at the bound", kBound, 1, kBound},
        {"a run that ends on it", kBound - 4, 5, kBound - 4},
        {"a run that would cross it", kBound - 4, 6, std::nullopt},
        {"one past it", kBound + 1, 1, std::nullopt},
        {"the largest 64-bit counter", std::numeric_limits<qint64>::max(), 1, std::nullopt},
        {"negative", -5, 1, std::nullopt},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(Store(c.stored)) << c.what;
        QString why;
        EXPECT_EQ(mine->TakeNumbers(app, c.count, why), c.first) << c.what;
        EXPECT_EQ(Stored(), c.first ? *c.first + c.count : c.stored) << c.what;
        EXPECT_EQ(why.isEmpty(), c.first.has_value()) << c.what;
        EXPECT_GE(Stored(), c.stored) << c.what;
    }
    // Another run stored a counter past the bound: mine, below it, follows
    // that one and is refused too.
    ASSERT_TRUE(Store(10));
    ASSERT_TRUE(db().SQLExecute(QStringLiteral("update Stamps set Counter = ? where Id = ?"),
                                {std::numeric_limits<qint64>::max(), mine->ID}));
    QString why;
    EXPECT_EQ(mine->TakeNumbers(app, 1, why), std::nullopt);
    EXPECT_EQ(Stored(), std::numeric_limits<qint64>::max());
}

} // namespace
