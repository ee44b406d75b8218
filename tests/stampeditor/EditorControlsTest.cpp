// The editor's small controls and helpers: tag insertion, the add and remove
// pair, the scrollable picture view, the date and time forms.

#include "model/StampDateTime.h"
#include "stampeditor/AddRemoveButtons.h"
#include "stampeditor/CCScroll.h"
#include "stampeditor/CanvasScroller.h"
#include "stampeditor/DateTimeButton.h"
#include "stampeditor/TagInsertion.h"

#include <QApplication>
#include <QClipboard>
#include <QLocale>
#include <QScrollBar>
#include <QSet>

#include <gtest/gtest.h>

TEST(TagInsertion, PutsTheTagInPlaceOfTheSelectionAndMovesAnExistingOne) {
    struct Case {
        const char* text;
        qsizetype start, length;
        const char* tag;
        const char* result;
    };
    const Case cases[] = {
        {"", 0, 0, "<Date>", "<Date>"},
        {"abc", 1, 0, "<Time>", "a<Time>bc"},
        {"abc", 1, 1, "<Counter>", "a<Counter>c"},
        {"a<Date>b", 8, 0, "<Date>", "ab<Date>"},
        {"a<Date>b", 0, 0, "<Date>", "<Date>ab"},
        {"a<date>b", 8, 0, "<Date>", "ab<Date>"},
        // Two occurrences, the caret at the end: moved back by one tag only,
        // then held within the remaining text.
        {"<Date>a<Date>", 13, 0, "<Date>", "a<Date>"},
        // A caret or selection beyond the text is held within it.
        {"ab", 50, 0, "<Time>", "ab<Time>"},
        {"ab", -3, 9, "<Time>", "<Time>"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TagInsertion::Insert(QString::fromUtf8(c.text), QString::fromUtf8(c.tag), c.start,
                                       c.length),
                  QString::fromUtf8(c.result))
            << c.text << " at " << c.start;
    }
}

TEST(AddRemoveButtons, TheHalfUnderTheReleaseIsRaisedWhenEnabled) {
    AddRemoveButtons pair;
    pair.resize(45, 20);
    int adds = 0;
    int removes = 0;
    QObject::connect(&pair, &AddRemoveButtons::Add, [&] { ++adds; });
    QObject::connect(&pair, &AddRemoveButtons::Remove, [&] { ++removes; });
    pair.Event_MouseDown(10, 10);
    EXPECT_EQ(pair.mButton, 1);
    pair.Event_MouseUp(10, 10);
    EXPECT_EQ(adds, 1);
    EXPECT_EQ(pair.mButton, 0);
    // Pressed on add, released over remove: remove.
    pair.Event_MouseDown(10, 10);
    pair.Event_MouseDrag(30, 10);
    EXPECT_EQ(pair.mButton, 2);
    pair.Event_MouseUp(30, 10);
    EXPECT_EQ(removes, 1);
    EXPECT_EQ(adds, 1);
    // Outside, on the edge column, or on a disabled half: nothing.
    for (auto [x, y] : {std::pair{10, 0}, std::pair{10, 20}, std::pair{45, 10}, std::pair{0, 10}})
        pair.Event_MouseUp(x, y);
    pair.setRemoveEnabled(false);
    pair.Event_MouseDown(30, 10);
    EXPECT_EQ(pair.mButton, 0);
    pair.Event_MouseUp(30, 10);
    EXPECT_EQ(adds, 1);
    EXPECT_EQ(removes, 1);
}

class ScrollViewTest : public ::testing::Test {
protected:
    void SetUp() override { view.resize(424, 216); }
    static QImage Picture(int w, int h) {
        QImage picture(w, h, QImage::Format_RGB32);
        picture.fill(Qt::blue);
        return picture;
    }
    CCScroll view;
};

TEST_F(ScrollViewTest, RangesFollowThePictureAndNeverGoBelowZero) {
    view.SetThePic(Picture(595, 842));
    ASSERT_EQ(view.Canvas1()->size(), QSize(407, 199));
    EXPECT_EQ(view.vScrollBar()->maximum(), 643);
    EXPECT_EQ(view.hScrollBar()->maximum(), 188);
    view.vScrollBar()->setValue(643);
    view.hScrollBar()->setValue(188);
    EXPECT_EQ(view.Canvas1()->TheLeft + 1, -187);
    EXPECT_EQ(view.Canvas1()->TheTop + 1, -642);
    // A picture that fits: ranges of 0, drawn just inside the frame.
    view.SetThePic(Picture(100, 100));
    EXPECT_EQ(view.vScrollBar()->minimum(), 0);
    EXPECT_EQ(view.vScrollBar()->maximum(), 0);
    EXPECT_EQ(view.Canvas1()->TheLeft, 0);
    EXPECT_EQ(view.Canvas1()->TheTop, 0);
}

TEST_F(ScrollViewTest, DraggingMovesThePictureWithThePointerWithinTheRange) {
    view.SetThePic(Picture(300, 800));
    view.vScrollBar()->setValue(50);
    CanvasScroller& canvas = *view.Canvas1();
    canvas.Event_MouseDown(20, 100);
    canvas.Event_MouseDrag(20, 110);
    EXPECT_EQ(view.vScrollBar()->value(), 40);
    EXPECT_EQ(canvas.TheTop + 1, -39);
    canvas.Event_MouseDrag(20, 200);
    EXPECT_EQ(view.vScrollBar()->value(), 0);
    canvas.Event_MouseDrag(20, 195);
    EXPECT_EQ(view.vScrollBar()->value(), 5);
    // A picture of the same size keeps the view where it was.
    view.SetThePic(Picture(300, 800));
    EXPECT_EQ(view.vScrollBar()->value(), 5);
}

TEST_F(ScrollViewTest, CopyPutsTheWholePictureOnTheClipboard) {
    QApplication::clipboard()->setText(QStringLiteral("before"));
    EXPECT_EQ(view.Canvas1_ConstructContextualMenu(),
              QStringList{QStringLiteral("Copy the picture")});
    view.Canvas1_ContextualMenuAction(QStringLiteral("Copy the picture"));
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("before")); // no picture yet
    view.SetThePic(Picture(600, 500));
    view.Canvas1_ContextualMenuAction(QStringLiteral("Copy the picture"));
    EXPECT_EQ(QApplication::clipboard()->image().size(), QSize(600, 500));
}

TEST(StampDateTime, ThreeDistinctDateFormsAndALongTimeWithSeconds) {
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    const QDateTime d(QDate(2024, 3, 5), QTime(14, 5, 9));
    EXPECT_EQ(StampDateTime::Date(d, 0), QStringLiteral("3/5/24"));
    EXPECT_EQ(StampDateTime::Date(d, 1), QStringLiteral("Tuesday, March 5, 2024"));
    EXPECT_EQ(StampDateTime::Date(d, 2), QStringLiteral("Tue, Mar 5, 2024"));
    EXPECT_TRUE(StampDateTime::Date(d, 3).isEmpty());
    EXPECT_EQ(StampDateTime::Time(d, 0), QStringLiteral("2:05 PM"));
    EXPECT_TRUE(StampDateTime::Time(d, 1).startsWith(QStringLiteral("2:05:09 PM")));
    // A locale whose forms carry no names still gets three different dates.
    QLocale::setDefault(QLocale(QLocale::Chinese, QLocale::China));
    const QSet<QString> forms{StampDateTime::Date(d, 0), StampDateTime::Date(d, 1),
                              StampDateTime::Date(d, 2)};
    EXPECT_EQ(forms.size(), 3);
    QLocale::setDefault(QLocale::c());

    DateTimeButton button;
    button.setText(QStringLiteral("kept"));
    button.MyRefresh(d); // no row chosen yet
    EXPECT_EQ(button.text(), QStringLiteral("kept"));
}
