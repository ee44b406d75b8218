// The numbers a document window prints are in the database the moment they
// are printed: a program killed right after a stamp, started again, goes on
// after it (the new start is a second connection that reads the preset's
// row; nothing is saved and nothing quits). Undo and redo never leave a
// number shown twice, nor one that the database would hand out again, and
// never give a number back.

#include "DocWindowTestSupport.h"

#include "docwindow/wReNumberStamps.h"
#include "platform/Folders.h"
#include "storage/DB.h"
#include "storage/DB_Shared.h"
#include "storage/SettingsTransfer.h"

#include <QComboBox>
#include <QDir>
#include <QTemporaryDir>

#include <functional>
#include <set>

namespace {

using namespace dwtest;

class StampNumbers : public DocWindowTest {
protected:
    void SetUp() override {
        DocWindowTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(StartLibrary({preset.get()}));
        app.Pref_IncrementAuto = true;
    }

    QString DataFolder() const { return QDir(home.path()).filePath(platform::BundleIdentifier()); }
    // The counter a new start of the program reads for the preset, from the
    // database of `dataFolder`.
    qint64 CounterAtANewStart(const QString& dataFolder = {}) {
        ProgramState next;
        next.ZRDB = std::make_unique<platform::SqlDatabase>();
        const QString file = QDir(dataFolder.isEmpty() ? DataFolder() : dataFolder)
                                 .filePath(QStringLiteral("Marquillo.db"));
        EXPECT_TRUE(next.ZRDB->Connect(file, DB_Shared::DatabaseKey()));
        Stampy read;
        EXPECT_EQ(read.SearchFromStampTable(next, preset->ID), 0);
        return read.Counter;
    }
    std::vector<qint64> Numbers(wMain& window) {
        std::vector<qint64> numbers;
        for (int p = 0; p < window.doc().pageCount(); ++p) {
            for (const auto& stamp : stamps(window, p).ThePictures)
                numbers.push_back(stamp->TheCounter);
        }
        return numbers;
    }
    // Every number shown once, and none that the counter or a new start
    // would give again.
    void ExpectEachNumberOnce(wMain& window, const std::string& step) {
        const std::vector<qint64> numbers = Numbers(window);
        const std::set<qint64> distinct(numbers.begin(), numbers.end());
        EXPECT_EQ(distinct.size(), numbers.size()) << step;
        const qint64 highest = distinct.empty() ? 0 : *distinct.rbegin();
        EXPECT_GT(preset->Counter, highest) << step;
        EXPECT_GT(CounterAtANewStart(), highest) << step;
        EXPECT_EQ(window.LCounter->text(), QString::number(preset->Counter)) << step;
    }
    bool Click(wMain& window, int page, double left) {
        return window.MyMacPdfCC()
            ->CreateNewPic(0, 0, page, 0, 0, QRectF(left, 10, 40, 20), 0)
            .has_value();
    }
    void Renumber(wMain& window, const QString& counter) {
        QPointer<wReNumberStamps> dialog = new wReNumberStamps(&window);
        dialog->show();
        dialog->PMStamps->setCurrentIndex(dialog->PMStamps->findData(preset->ID));
        dialog->TFFrom->setText(QStringLiteral("1"));
        dialog->TFTo->setText(QString::number(window.doc().pageCount()));
        dialog->TFCounter->setText(counter);
        dialog->PBOk_Action();
        EXPECT_TRUE(WaitUntil([&] { return dialog.isNull(); }));
    }
    bool Undo(wMain& window) { return window.doc().TheUndoManager().UndoAction(); }
    bool Redo(wMain& window) { return window.doc().TheUndoManager().RedoAction(); }
};

TEST_F(StampNumbers, ANewStartRightAfterAStampGoesOnAfterIt) {
    wMain& window = open(writePlain(6));
    const struct {
        const char* act;
        std::function<void()> run;
        qint64 next; // the counter a new start reads
    } acts[] = {
        {"stamp one page", [&] { stampPage(window, 1); }, 6},
        {"a click on the page", [&] { EXPECT_TRUE(Click(window, 1, 100)); }, 7},
        {"the following pages", [&] { EXPECT_EQ(window.StampFollowingPages(), 4); }, 11},
        // The counter set back before the later stamps: they are pushed on.
        {"a stamp before later ones",
         [&] {
             typeCounter(window, QStringLiteral("6"));
             stampPage(window, 1);
         },
         12},
        {"a renumbering", [&] { Renumber(window, QStringLiteral("20")); }, 27},
    };
    for (const auto& a : acts) {
        a.run();
        EXPECT_EQ(CounterAtANewStart(), a.next) << a.act;
        EXPECT_EQ(preset->Counter, a.next) << a.act;
        ExpectEachNumberOnce(window, a.act);
    }
}

// Stamps, then the settings exported at once and imported elsewhere: the
// imported counter goes on after the last number printed.
TEST_F(StampNumbers, AnExportRightAfterStampsCarriesTheirNumbers) {
    wMain& window = open(writePlain(3));
    for (int page : {1, 2, 3})
        stampPage(window, page); // 5, 6, 7
    const QString database = QDir(DataFolder()).filePath(QStringLiteral("Marquillo.db"));
    QTemporaryDir work;
    const QString copy = SettingsTransfer::CopyThatCanBeCarried([&] {
        return SettingsTransfer::RebuiltCopy(database, work.path(), DB_Shared::DatabaseKey(),
                                             false);
    });
    const SettingsTransfer::Export exported =
        SettingsTransfer::Build(DataFolder(), QStringLiteral("Marquillo.db"), copy);
    const auto entries = SettingsTransfer::Check(exported.bytes);
    ASSERT_TRUE(entries);
    QTemporaryDir elsewhere;
    const QString imported = QDir(elsewhere.path()).filePath(QStringLiteral("data"));
    ASSERT_EQ(SettingsTransfer::Replace(imported, *entries, QStringLiteral("Marquillo.db"),
                                        DB_Shared::DatabaseKey())
                  .outcome,
              SettingsTransfer::Outcome::Replaced);
    EXPECT_EQ(CounterAtANewStart(imported), 8);
}

TEST_F(StampNumbers, UndoAndRedoOfStampsGiveNoNumberTwice) {
    wMain& window = open(writePlain(5));
    for (int page : {0, 1})
        ASSERT_TRUE(Click(window, page, 10));
    ASSERT_EQ(window.StampFollowingPages(), 3); // 7, 8, 9
    ASSERT_EQ(Numbers(window), (std::vector<qint64>{5, 6, 7, 8, 9}));
    const struct {
        const char* step;
        std::function<bool()> act;
        std::vector<qint64> numbers;
    } steps[] = {
        {"undo a following page", [&] { return Undo(window); }, {5, 6, 7, 8}},
        {"undo another", [&] { return Undo(window); }, {5, 6, 7}},
        {"redo it", [&] { return Redo(window); }, {5, 6, 7, 8}},
        {"undo again", [&] { return Undo(window); }, {5, 6, 7}},
        // No number is given back: the next stamp goes on past them all.
        {"a new stamp", [&] { return Click(window, 4, 60); }, {5, 6, 7, 10}},
        {"undo it", [&] { return Undo(window); }, {5, 6, 7}},
        {"redo it", [&] { return Redo(window); }, {5, 6, 7, 10}},
        {"renumber from 30",
         [&] {
             Renumber(window, QStringLiteral("30"));
             return true;
         },
         {30, 31, 32, 33}},
        // The old stamps' records no longer find them.
        {"undo after the renumbering", [&] { return Undo(window) || true; }, {30, 31, 32, 33}},
        {"a stamp after the renumbering",
         [&] { return Click(window, 0, 200); },
         {30, 34, 31, 32, 33}},
    };
    for (const auto& s : steps) {
        EXPECT_TRUE(s.act()) << s.step;
        EXPECT_EQ(Numbers(window), s.numbers) << s.step;
        ExpectEachNumberOnce(window, s.step);
    }
}

} // namespace
