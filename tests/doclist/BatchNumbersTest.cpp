// The document list's runs take their numbers from the database before they
// stamp: a batch goes on after the numbers another run stored, a run that
// cannot take them stamps nothing, and an index numbered from a counter that
// another run used meanwhile is not stamped with other numbers.

#include "../docwindow/DocWindowTestSupport.h"

#include "common/CounterNotice.h"
#include "doclist/DocLB.h"
#include "doclist/IndexChoices.h"
#include "doclist/wTheDocList.h"
#include "document/DocumentModel.h"
#include "platform/sql/RowSet.h"
#include "platform/sql/SqlDatabase.h"
#include "storage/DB.h"
#include "storage/DB_Shared.h"
#include "windowkit/CounterField.h"

#include <QLineEdit>

namespace {

class BatchNumbers : public dwtest::DocWindowTest {
protected:
    void SetUp() override {
        DocWindowTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(StartLibrary({preset.get()}));
        ASSERT_TRUE(other.Connect(DB_Shared::DBPath(), DB_Shared::DatabaseKey()));
        list = new wTheDocList(app, app);
        list->AddFiles({writePlain(2), writePlain(3)});
        ASSERT_EQ(list->DocLB()->rowCount(), 2);
        for (int row = 0; row < 2; ++row)
            list->DocLB()->item(row, ::DocLB::PerPage)->setCheckState(Qt::Checked);
        list->UpdateCounter();
    }
    void TearDown() override {
        list->RemoveAllDoc();
        delete list.data();
        other.Close();
        DocWindowTest::TearDown();
    }

    qint64 Stored() {
        return other
            .SQLSelect(QStringLiteral("select Counter from Stamps where Id = ?"), {preset->ID})
            ->IntegerValue(1);
    }
    // Another run (the command line) takes `count` numbers.
    void OtherRunTakes(qint64 count) {
        ASSERT_TRUE(
            other.SQLExecute(QStringLiteral("update Stamps set Counter = Counter + ? where Id = ?"),
                             {count, preset->ID}));
    }
    std::vector<qint64> Numbers() {
        std::vector<qint64> numbers;
        for (int row = 0; row < list->DocLB()->rowCount(); ++row) {
            const wMain* window = list->WorkingWindowOfRow(row);
            for (int page = 0; page < window->doc().pageCount(); ++page)
                for (const auto& stamp : window->doc().stamps(page)->ThePictures)
                    numbers.push_back(stamp->TheCounter);
        }
        return numbers;
    }

    platform::SqlDatabase other;
    QPointer<wTheDocList> list;
    QTemporaryDir out;
};

TEST_F(BatchNumbers, StampingTakesItsNumbersAndGoesOnAfterAnotherRuns) {
    EXPECT_EQ(Stored(), 5);
    list->BStampAction();
    EXPECT_EQ(Numbers(), (std::vector<qint64>{5, 6, 7, 8, 9}));
    EXPECT_EQ(Stored(), 10);
    // A command-line run prints 10 to 16 meanwhile: the next batch goes on
    // after them, and the counter field says where it started.
    OtherRunTakes(7);
    list->BStampAction();
    // Each page: the first batch's stamp, then the second's.
    EXPECT_EQ(Numbers(), (std::vector<qint64>{5, 17, 6, 18, 7, 19, 8, 20, 9, 21}));
    EXPECT_EQ(Stored(), 22);
    EXPECT_EQ(list->TFCounter()->text(), QStringLiteral("22"));
    EXPECT_TRUE(alerts.isEmpty()) << alerts.join('\n').toStdString();
}

TEST_F(BatchNumbers, ARunThatCannotTakeItsNumbersStampsNothingAndSaysSo) {
    ASSERT_TRUE(other.SQLExecute(QStringLiteral("BEGIN IMMEDIATE")));
    list->BStampAction();
    ASSERT_TRUE(other.SQLExecute(QStringLiteral("ROLLBACK")));
    EXPECT_TRUE(Numbers().empty());
    EXPECT_EQ(Stored(), 5);
    EXPECT_EQ(preset->Counter, 5);
    ASSERT_EQ(app.messages.size(), 1);
    EXPECT_TRUE(app.messages[0].contains(QStringLiteral("could not be taken")));
}

TEST_F(BatchNumbers, AnIndexWhoseNumbersAnotherRunUsedIsNotStamped) {
    IndexChoices choices;
    choices.rows = {{"5", "", "", "A"}, {"7", "", "", "B"}};
    choices.txt = true;
    choices.docName = "Case";
    OtherRunTakes(3); // 5 to 7 printed elsewhere
    EXPECT_TRUE(list->IndexDoc(out.path(), "Case.pdf", choices).isEmpty());
    EXPECT_TRUE(Numbers().empty());
    ASSERT_EQ(app.messages.size(), 1);
    // The counter now shows where numbers go on; an index made from it runs.
    EXPECT_EQ(list->TFCounter()->text(), QStringLiteral("8"));
    choices.rows = {{"8", "", "", "A"}, {"10", "", "", "B"}};
    EXPECT_FALSE(list->IndexDoc(out.path(), "Case.pdf", choices).isEmpty());
    EXPECT_EQ(Numbers(), (std::vector<qint64>{8, 9, 10, 11, 12}));
    EXPECT_EQ(Stored(), 13);
}

// A run tells the counter fields once it has taken its numbers, not at
// every number: a hidden working window's field is not laid out again for
// each of them, and shows the counter that follows the run once it is shown.
TEST_F(BatchNumbers, AHiddenWorkingWindowsFieldIsNotLaidOutAtEveryNumber) {
    wMain& hidden = *list->WorkingWindowOfRow(0);
    const CounterField& field = *hidden.LCounter->findChild<CounterField*>();
    const int layouts = field.Layouts();
    int told = 0;
    const QMetaObject::Connection counting =
        QObject::connect(&CounterNotice::Program(), &CounterNotice::moved, [&told] { ++told; });
    list->BStampAction(); // 5 to 9, a number a page
    IndexChoices choices;
    choices.rows = {{"10", "", "", "A"}, {"12", "", "", "B"}};
    choices.txt = true;
    list->IndexDoc(out.path(), "Case.pdf", choices); // 10 to 14
    QObject::disconnect(counting);
    EXPECT_EQ(Numbers(), (std::vector<qint64>{5, 10, 6, 11, 7, 12, 8, 13, 9, 14}));
    // Each run: its numbers taken, then its end.
    EXPECT_EQ(told, 4);
    EXPECT_EQ(field.Layouts(), layouts);
    hidden.show();
    EXPECT_EQ(hidden.LCounter->text(), QStringLiteral("15"));
    EXPECT_GT(field.Layouts(), layouts); // sized for its number once seen
}

} // namespace
