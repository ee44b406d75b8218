// The document list's columns, rows, tags and status codes.

#include "doclist/DocLB.h"

#include <QHeaderView>
#include <QImage>

#include <gtest/gtest.h>

namespace {

// Fills a DocLB table with made-up rows and checks its columns, cell texts, hidden tags, row moves
// and painted cells. SampleRow supplies the data, and a test varies just the name and window index
// to tell rows apart. The fixture sizes the list and calls SetUpColumns before each of its tests,
// while the first test builds a bare list to see the state before that call. The last two tests
// grab the viewport and judge the drawn pixels.
DocLB::Row SampleRow(const QString& name, int windowIndex) {
    DocLB::Row row;
    row.fileName = name;
    row.path = QStringLiteral("/docs/") + name;
    row.pages = 12;
    row.width = 595;
    row.height = 842;
    row.counter = 7;
    row.perPage = true;
    row.page1 = false;
    row.x = -20;
    row.y = 15;
    row.position = QStringLiteral("Top right");
    row.windowIndex = windowIndex;
    row.file = row.path;
    return row;
}

class DocLBTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The size is set before the columns, since the width expected for Path is worked out from
        // the list's width.
        list.resize(1175, 582);
        list.SetUpColumns();
    }
    // Reads the titles from the top row down, so the result is the current row order. A row
    // without a Title item would be a null dereference here.
    QStringList Names() const {
        QStringList names;
        for (int row = 0; row < list.rowCount(); ++row)
            names << list.item(row, DocLB::Title)->text();
        return names;
    }
    DocLB list;
};

} // namespace

// This list never gets SetUpColumns, hence nine columns here against twelve in the fixture.
// Sorting has to stay off for rows dragged by InternalMove to keep the place they were dropped in.
TEST(DocLBDesign, StartsWithNineColumnsNoRowsAndItsDesign) {
    DocLB list;
    EXPECT_EQ(list.columnCount(), 9);
    EXPECT_EQ(list.rowCount(), 0);
    EXPECT_EQ(list.selectionMode(), QAbstractItemView::ExtendedSelection);
    EXPECT_EQ(list.dragDropMode(), QAbstractItemView::InternalMove);
    EXPECT_EQ(list.verticalHeader()->defaultSectionSize(), 18);
    EXPECT_EQ(list.toolTip(), QStringLiteral("Double clic to open document"));
    EXPECT_FALSE(list.isSortingEnabled());
}

TEST_F(DocLBTest, TwelveHeadingsInOrder) {
    ASSERT_EQ(list.columnCount(), 12);
    const QStringList expected = {"Title",    "Path",   "Nb pages", "Width", "Height",   "Counter",
                                  "Per page", "Page 1", "x",        "y",     "Position", "Status"};
    for (int column = 0; column < 12; ++column)
        EXPECT_EQ(list.horizontalHeaderItem(column)->text(), expected[column]) << column;
}

TEST_F(DocLBTest, WidthsAndResizingPerColumn) {
    // Column 1, Path, is left out because it has no fixed width. The eleven widths listed add up
    // to 775.
    const struct {
        int column;
        int width;
        QHeaderView::ResizeMode mode;
    } cases[] = {{0, 160, QHeaderView::Interactive}, {2, 60, QHeaderView::Interactive},
                 {3, 50, QHeaderView::Interactive},  {4, 50, QHeaderView::Interactive},
                 {5, 65, QHeaderView::Interactive},  {6, 60, QHeaderView::Interactive},
                 {7, 60, QHeaderView::Interactive},  {8, 50, QHeaderView::Interactive},
                 {9, 50, QHeaderView::Interactive},  {10, 100, QHeaderView::Fixed},
                 {11, 70, QHeaderView::Fixed}};
    const QHeaderView* header = list.horizontalHeader();
    int others = 0;
    for (const auto& c : cases) {
        EXPECT_EQ(header->sectionSize(c.column), c.width) << c.column;
        EXPECT_EQ(header->sectionResizeMode(c.column), c.mode) << c.column;
        others += c.width;
    }
    // Path takes what the others leave of the list's width.
    EXPECT_EQ(header->sectionResizeMode(DocLB::Path), QHeaderView::Stretch);
    // The viewport's width is used rather than the list's 1175, because the row header and the
    // frame lie outside the viewport.
    EXPECT_EQ(header->sectionSize(DocLB::Path), list.viewport()->width() - others);
}

TEST_F(DocLBTest, NewRowHoldsItsCellsTagsAndStatusZero) {
    const int row = list.AppendRow(SampleRow(QStringLiteral("a.pdf"), -1));
    ASSERT_EQ(row, 0);
    // Columns 6 and 7 are missing from the table because they hold check boxes, which are checked
    // through IsChecked and CellTag below.
    const struct {
        int column;
        const char* text;
        Qt::Alignment alignment;
    } cells[] = {{0, "a.pdf", Qt::AlignLeft},      {1, "/docs/a.pdf", Qt::AlignLeft},
                 {2, "12", Qt::AlignRight},        {3, "595", Qt::AlignRight},
                 {4, "842", Qt::AlignRight},       {5, "7", Qt::AlignRight},
                 {8, "-20", Qt::AlignRight},       {9, "15", Qt::AlignRight},
                 {10, "Top right", Qt::AlignLeft}, {11, "", Qt::AlignLeft}};
    for (const auto& c : cells) {
        const QTableWidgetItem* cell = list.item(row, c.column);
        // Stops the test at a missing cell, as the next lines dereference the pointer.
        ASSERT_NE(cell, nullptr) << c.column;
        EXPECT_EQ(cell->text(), QString::fromUtf8(c.text)) << c.column;
        // The mask drops the vertical alignment bits, so a cell may also be centred vertically
        // without failing.
        EXPECT_EQ(Qt::Alignment(cell->textAlignment()) & Qt::AlignHorizontal_Mask, c.alignment)
            << c.column;
    }
    EXPECT_EQ(list.WindowIndex(row), -1);
    EXPECT_EQ(list.StatusOf(row), DocLB::NothingDone);
    EXPECT_EQ(list.RowTag(row), QStringLiteral("/docs/a.pdf"));
    EXPECT_TRUE(list.IsChecked(row, DocLB::PerPage));
    EXPECT_TRUE(list.CellTag(row, DocLB::PerPage).toBool());
    EXPECT_FALSE(list.IsChecked(row, DocLB::Page1));
    EXPECT_FALSE(list.CellTag(row, DocLB::Page1).toBool());
}

TEST_F(DocLBTest, CheckBoxAndItsTagAlwaysAgree) {
    list.AppendRow(SampleRow(QStringLiteral("a.pdf"), -1));
    for (const bool checked : {false, true}) {
        // The state is set on the item itself and not through a DocLB method, so the tag has to
        // follow the item's own change. PerPage starts checked and goes off and on again; Page1
        // starts unchecked and changes in the second pass.
        list.item(0, DocLB::Page1)->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
        EXPECT_EQ(list.CellTag(0, DocLB::Page1).toBool(), checked);
        list.item(0, DocLB::PerPage)->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
        EXPECT_EQ(list.CellTag(0, DocLB::PerPage).toBool(), checked);
    }
}

TEST_F(DocLBTest, StatusCodesAreKeptInTheStatusTag) {
    list.AppendRow(SampleRow(QStringLiteral("a.pdf"), -1));
    // NothingDone comes last to show that a row can return to its starting status. The code lives
    // in the tag alone, so the cell's text stays empty throughout.
    for (const int code :
         {DocLB::BeingProcessed, DocLB::Stamped, DocLB::Saved, DocLB::Failed, DocLB::NothingDone}) {
        list.SetStatus(0, code);
        EXPECT_EQ(list.StatusOf(0), code);
        EXPECT_TRUE(list.item(0, DocLB::Status)->text().isEmpty());
    }
    list.SetStatus(5, DocLB::Saved); // no such row: nothing happens
    EXPECT_EQ(list.rowCount(), 1);
}

TEST_F(DocLBTest, MovedRowsTakeTheirTagsAlong) {
    const struct {
        QList<int> rows;
        int before;
        QStringList order;
    } cases[] = {
        {{0}, 4, {"b", "c", "d", "a"}},    {{3}, 0, {"d", "a", "b", "c"}},
        {{0, 2}, 4, {"b", "d", "a", "c"}}, {{3, 1}, 1, {"a", "b", "d", "c"}},
        {{1}, 1, {"a", "b", "c", "d"}},
    };
    for (const auto& c : cases) {
        // Empties the table so that each case starts again from a, b, c, d.
        list.setRowCount(0);
        int index = 0;
        for (const char* name : {"a", "b", "c", "d"})
            list.AppendRow(SampleRow(QString::fromLatin1(name), --index));
        // Marks c alone, so a status left behind at row 2 by a move would show up under another
        // name.
        list.SetStatus(2, DocLB::Stamped);
        list.MoveRows(c.rows, c.before);
        EXPECT_EQ(Names(), c.order);
        for (int row = 0; row < list.rowCount(); ++row) {
            const QString name = list.item(row, DocLB::Title)->text();
            // The letter gives back the row's starting position: d is 3, so its window index must
            // be -(3 + 1) = -4 wherever it now stands.
            const int original = int(name[0].unicode() - 'a');
            EXPECT_EQ(list.WindowIndex(row), -(original + 1)) << name.toStdString();
            EXPECT_EQ(list.RowTag(row), QStringLiteral("/docs/") + name);
            EXPECT_EQ(list.StatusOf(row), original == 2 ? DocLB::Stamped : DocLB::NothingDone);
        }
    }
}

TEST_F(DocLBTest, FileNamesShowAsPlainText) {
    list.AppendRow(SampleRow(QStringLiteral("<b>x</b>.pdf"), -1));
    list.show();
    const QImage img = list.viewport()->grab().toImage();
    // Shown as typed: markup would draw "x.pdf" in bold over a shorter span;
    // the plain name covers all of its characters.
    const QRect cell = list.visualItemRect(list.item(0, DocLB::Title));
    int lastInk = -1;
    for (int x = cell.left(); x <= cell.right(); ++x) {
        for (int y = cell.top(); y <= cell.bottom(); ++y) {
            if (qGray(img.pixel(x, y)) < 128)
                lastInk = x;
        }
    }
    const int plainWidth = list.fontMetrics().horizontalAdvance(QStringLiteral("<b>x</b>.pdf"));
    // The 12 pixels of slack allow for the text's side bearings and faint edge pixels that miss
    // the darkness threshold.
    EXPECT_GT(lastInk - cell.left(), plainWidth - 12);
}

TEST_F(DocLBTest, CheckBoxesSitInTheMiddleOfTheirCells) {
    list.AppendRow(SampleRow(QStringLiteral("a.pdf"), -1));
    list.show();
    list.clearSelection();
    const QImage img = list.viewport()->grab().toImage();
    for (const int column : {int(DocLB::PerPage), int(DocLB::Page1)}) {
        const QRect cell = list.visualItemRect(list.item(0, column));
        // One pixel in from the corner stands for the empty cell. Whatever differs from it counts
        // as part of the box, so anything else drawn in the cell would widen the measured span.
        const QRgb backdrop = img.pixel(cell.left() + 1, cell.top() + 1);
        // The bounds start crossed over, so that the first differing pixel sets both. If none
        // differs, left stays greater than right and the assertion below stops the test.
        int left = cell.right(), right = cell.left();
        for (int x = cell.left(); x <= cell.right(); ++x) {
            for (int y = cell.top(); y <= cell.bottom(); ++y) {
                if (img.pixel(x, y) != backdrop) {
                    left = std::min(left, x);
                    right = std::max(right, x);
                }
            }
        }
        ASSERT_LE(left, right) << "no check box drawn in column " << column;
        const int boxCentre = (left + right) / 2;
        // Two pixels of tolerance cover the integer halving and a box whose width cannot be
        // centred exactly.
        EXPECT_NEAR(boxCentre, cell.center().x(), 2) << column;
    }
}
