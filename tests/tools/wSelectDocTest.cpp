// The external link's chooser: every row ticked at first, ticks flipped one
// by one or all at once (decided by the first row), the count following
// every change, and the button that ended it.

#include "ProgramFixture.h"

#include "tools/LinkSteps.h"
#include "tools/wSelectDoc.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

namespace {

// Reads the tick of each row from column 1. A tick is plain text in the cell and not a check
// state, so an unticked row reads as an empty string.
QStringList Ticks(const wSelectDoc& chooser) {
    QStringList ticks;
    for (int row = 0; row < chooser.LBDoc()->rowCount(); ++row)
        ticks << chooser.LBDoc()->item(row, 1)->text();
    return ticks;
}

// The text of a ticked cell, leading space included; the comparisons are exact.
const QString T = QStringLiteral(" \u2713");

} // namespace

TEST(wSelectDocTest, TicksFlipOneByOneOrAllAtOnceAndTheCountFollows) {
    wSelectDoc chooser;
    // Until Fill has run, the count label shows the text it was laid out with.
    EXPECT_EQ(chooser.lNb()->text(), "nb");
    chooser.Fill({"a.pdf", "b.pdf", "c.pdf"});
    EXPECT_EQ(chooser.windowTitle(), "External Link");
    EXPECT_EQ(chooser.size(), QSize(332, 252));
    EXPECT_EQ(Ticks(chooser), (QStringList{T, T, T}));
    EXPECT_EQ(chooser.lNb()->text(), "3");
    EXPECT_TRUE(chooser.CBSelect()->isChecked());

    chooser.LBDoc_CellClick(1, 0);
    EXPECT_EQ(chooser.lNb()->text(), "3") << "column 0 changes no tick";
    chooser.LBDoc_CellClick(1, 1);
    EXPECT_EQ(Ticks(chooser), (QStringList{T, "", T}));
    EXPECT_EQ(chooser.lNb()->text(), "2");
    // The first row decides for all the rows. Here it is ticked, so all are cleared, although row
    // 1 was already clear. At the second click only row 2 is ticked, the first is not, and so all
    // become ticked.
    chooser.CBSelect()->click();
    EXPECT_EQ(Ticks(chooser), (QStringList{"", "", ""})) << "the first row was ticked";
    EXPECT_EQ(chooser.lNb()->text(), "0");
    chooser.LBDoc_CellClick(2, 1);
    chooser.CBSelect()->click();
    EXPECT_EQ(Ticks(chooser), (QStringList{T, T, T})) << "the first row was not ticked";
    chooser.LBDoc_CellClick(0, 1);
    EXPECT_EQ(chooser.TickedNames(), (QStringList{"b.pdf", "c.pdf"}));

    // With no rows there is no first row to decide by; the click must still work and leave the
    // count at 0.
    wSelectDoc empty;
    empty.Fill({});
    EXPECT_EQ(empty.lNb()->text(), "0");
    empty.CBSelect()->click();
    EXPECT_EQ(empty.GetNbDoc(), 0);
}

TEST(wSelectDocTest, OkReturnEscapeAndCancelEndTheChooser) {
    // Btn tells how the chooser ended: 1 for OK and Return, 0 for every other way out, the
    // window's own close included.
    const struct {
        const char* how;
        int btn;
    } cases[] = {{"ok", 1}, {"return", 1}, {"cancel", 0}, {"escape", 0}, {"close", 0}};
    for (const auto& c : cases) {
        wSelectDoc chooser;
        chooser.Fill({"a.pdf"});
        // exec() blocks in a loop of its own, so the action is queued beforehand and runs once
        // that loop turns. The captured references stay valid because exec() returns within the
        // same pass.
        QTimer::singleShot(0, &chooser, [&] {
            const QString how = c.how;
            if (how == "ok")
                chooser.BtOK()->click();
            else if (how == "cancel")
                chooser.BtCancel()->click();
            else if (how == "return")
                QTest::keyClick(&chooser, Qt::Key_Return);
            else if (how == "escape")
                QTest::keyClick(&chooser, Qt::Key_Escape);
            else
                chooser.close();
        });
        chooser.exec();
        EXPECT_EQ(chooser.Btn, c.btn) << c.how;
        EXPECT_FALSE(chooser.isVisible());
    }
}

class LinkStepsTest : public ProgramFixture {};

TEST_F(LinkStepsTest, TheChosenNamesComeBackOnlyAfterOk) {
    LinkSteps steps(app);
    // ShowChooser takes the place of showing the dialog and gets it already filled with every row
    // ticked. Clicking row 0 therefore unticks a.pdf and leaves b.pdf.
    steps.ShowChooser = [](wSelectDoc& chooser) {
        chooser.LBDoc_CellClick(0, 1);
        chooser.BtOK_Action();
    };
    EXPECT_EQ(steps.SelectDoc(nullptr, nullptr, {"a.pdf", "b.pdf"}), QStringList{"b.pdf"});
    steps.ShowChooser = [](wSelectDoc& chooser) { chooser.BtCancel_Action(); };
    EXPECT_TRUE(steps.SelectDoc(nullptr, nullptr, {"a.pdf", "b.pdf"}).isEmpty());
    // With a single ticked row, the click clears it. OK with nothing ticked gives the same empty
    // list as Cancel, so a caller cannot tell the two apart.
    steps.ShowChooser = [](wSelectDoc& chooser) {
        chooser.CBSelect()->click();
        chooser.BtOK_Action();
    };
    EXPECT_TRUE(steps.SelectDoc(nullptr, nullptr, {"a.pdf"}).isEmpty()) << "OK with none ticked";
}
