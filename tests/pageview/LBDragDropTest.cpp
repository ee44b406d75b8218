// Drags on the page list: a row dragged to another place moves its page with
// its stamps, label and thumbnail; a PDF file dropped from outside inserts its
// pages where it is dropped (after the last page when dropped below the last
// row); anything else is refused with a message and changes nothing.

#include "PageListTestSupport.h"

#include "pageview/ThumbNailsPanel.h"

#include <QUrl>

using namespace pltest;

namespace {

// Each test opens a generated document through show(), sends synthetic drags to the list's
// viewport and reads the result back from the model. The window is handed to the panel as its
// parent, so the panel is not deleted here. Members go in reverse order: the model is destroyed
// before the window and its panel.
class LBDragDropTest : public PageListTest {
protected:
    void SetUp() override {
        state.Pref_ThumbNailSliderValue = 140;
        window = std::make_unique<QWidget>();
        window->resize(400, 1400);
        panel = new ThumbNailsPanel(state, window.get());
        panel->setGeometry(20, 7, 140, 1380);
    }

    DocumentModel& show(const QString& path) {
        // In tests that loop over cases, this assignment destroys the former model before the
        // panel is given the new one, so the panel has to cope with its document going first.
        model = openModel(path);
        panel->setDocument(model.get());
        window->show();
        // EXPECT rather than ASSERT, since a fatal assertion cannot be used in a function that
        // returns a value.
        EXPECT_TRUE(WaitUntil([&] { return allThumbnailsCurrent(*model); }));
        Settle();
        return *model;
    }

    ::LB& list() { return *panel->lb(); }

    // A point in the upper part of row `row`, or below every row for
    // row == count.
    QPoint onRow(int row) {
        // Needs at least one row, because the point is measured from the last one.
        if (row >= list().count()) {
            const QRect last = list().visualItemRect(list().item(list().count() - 1));
            return {last.center().x(), last.bottom() + 10};
        }
        const QRect cell = list().visualItemRect(list().item(row));
        return {cell.center().x(), cell.top() + 5};
    }

    // Sends a drag that enters, moves and drops `data` at `pos`.
    void drop(QMimeData& data, QPoint pos) { SendDrop(*list().viewport(), data, pos); }

    void dragRow(int from, int toRow) {
        // The list builds the data itself, so the drop carries just what a real drag of that row
        // would. The caller owns the result.
        std::unique_ptr<QMimeData> data(list().mimeData({list().item(from)}));
        drop(*data, onRow(toRow));
    }

    void dropFile(const QString& path, int row) {
        QMimeData data;
        data.setUrls({QUrl::fromLocalFile(path)});
        drop(data, onRow(row));
    }

    // The copies share their pixels with the model's images and keep the same cacheKey(), which
    // lets a test tell a thumbnail that moved from one that was built again.
    std::vector<QImage> thumbnails() const {
        std::vector<QImage> out;
        for (int i = 0; i < model->pageCount(); ++i)
            out.push_back(model->entry(i)->thumbnail);
        return out;
    }

    std::unique_ptr<QWidget> window;
    ThumbNailsPanel* panel = nullptr;
    std::unique_ptr<DocumentModel> model;
};

} // namespace

TEST_F(LBDragDropTest, ARowDraggedElsewhereMovesItsPageWithStampsLabelAndThumbnail) {
    struct Case {
        int from, dropRow;
        std::vector<int> order; // the former indexes, in their new order
    };
    // The drop row counts positions before the move. Dragging 1 to row 4 puts the page before
    // former page 4, which is index 3 once page 1 has left its old place. Dropping 2 on row 3 asks
    // for the place it already has.
    for (const Case& c :
         {Case{1, 5, {0, 2, 3, 4, 1}},                              // below the last row: last
          Case{1, 4, {0, 2, 3, 1, 4}},                              // before row 4: page 4
          Case{4, 0, {4, 0, 1, 2, 3}}, Case{2, 2, {0, 1, 2, 3, 4}}, // onto itself: nothing
          Case{2, 3, {0, 1, 2, 3, 4}}}) {
        show(writeFile("doc.pdf", 5, 300, 0, {{0, 'r', "", 1}}));
        for (int i = 0; i < 5; ++i)
            model->addStamp(i, stamp(Qt::white, QRectF(i * 10, 0, 10, 10)));
        // The stamps make thumbnails out of date. Without this wait, one rebuilt after the copies
        // are taken would have a new key and fail the comparison below.
        ASSERT_TRUE(WaitUntil([&] { return allThumbnailsCurrent(*model); }));
        const QStringList labels = model->pageLabels();
        const std::vector<QImage> thumbs = thumbnails();
        dragRow(c.from, c.dropRow);
        ASSERT_EQ(model->pageCount(), 5);
        EXPECT_EQ(list().count(), 5);
        for (int i = 0; i < 5; ++i) {
            // Page widths start at 300 and grow by one, so they identify the pages. For 1->5,
            // order[4] is 1: the last page must be 301 wide with its stamp at 10.
            const int was = c.order[static_cast<size_t>(i)];
            EXPECT_EQ(model->page(i)->mediaWidth(), 300 + was) << c.from << "->" << c.dropRow;
            EXPECT_EQ(model->stamps(i)->ThePictures.front()->TheRect.left(), was * 10.0);
            EXPECT_EQ(model->pageLabel(i), labels[was]);
            EXPECT_EQ(model->entry(i)->thumbnail.cacheKey(),
                      thumbs[static_cast<size_t>(was)].cacheKey());
        }
        // Moving stamps with their page makes no thumbnail to build again.
        EXPECT_TRUE(model->pagesWantingThumbnails().empty());
        // A drop that leaves the order as it was must not mark the document modified; the stamps
        // added above do not set the flag either.
        EXPECT_EQ(model->isModified(), (c.order != std::vector<int>{0, 1, 2, 3, 4}));
    }
}

TEST_F(LBDragDropTest, ADroppedPdfInsertsItsPagesAtTheRowOrAfterTheLastRow) {
    struct Case {
        int row;
        std::vector<int> widths;
    };
    for (const Case& c : {Case{2, {300, 301, 500, 501, 502, 302, 303, 304}},
                          Case{0, {500, 501, 502, 300, 301, 302, 303, 304}},
                          // Below the last row: after the last page.
                          Case{5, {300, 301, 302, 303, 304, 500, 501, 502}}}) {
        show(writeFile("doc.pdf", 5));
        for (int i = 0; i < 5; ++i)
            model->addStamp(i, stamp(Qt::white, QRectF(i * 10, 0, 10, 10)));
        // Three pages 500 to 502 wide, with colours counted from 5, so neither width nor colour
        // can be confused with the five original pages.
        const QString dropped = writeFile("dropped.pdf", 3, 500, 5);
        dropFile(dropped, c.row);
        EXPECT_EQ(widths(*model), c.widths) << c.row;
        EXPECT_EQ(list().count(), 8);
        EXPECT_TRUE(model->isModified());
        for (int i = 0; i < 8; ++i) {
            // Inserted pages must arrive without stamps, while the originals keep theirs: the page
            // 303 wide still has its stamp at 30, whatever its new index.
            const bool insertedPage = model->page(i)->mediaWidth() >= 500;
            EXPECT_EQ(model->stamps(i)->ThePictures.empty(), insertedPage) << i;
            if (!insertedPage) {
                EXPECT_EQ(model->stamps(i)->ThePictures.front()->TheRect.left(),
                          (model->page(i)->mediaWidth() - 300) * 10.0);
            }
        }
        // The inserted pages get their thumbnails too, showing their content.
        ASSERT_TRUE(WaitUntil([&] { return allThumbnailsCurrent(*model); }));
        for (int i = 0; i < 8; ++i) {
            const QImage& t = model->entry(i)->thumbnail;
            const int w = model->page(i)->mediaWidth();
            // Turns a width back into the page's colour number: 501 gives 6, 303 gives 3.
            const int colour = w >= 500 ? 5 + (w - 500) : w - 300;
            // The sample at three quarters of the width lies clear of the stamps, which end at 50
            // on pages at least 300 wide.
            EXPECT_TRUE(Near(t.pixel(t.width() * 3 / 4, t.height() * 3 / 4), PageColour(colour)))
                << i;
        }
        EXPECT_TRUE(state.messages.isEmpty());
    }
}

TEST_F(LBDragDropTest, ADropThatIsNotALocalPdfIsRefusedWithAMessageAndChangesNothing) {
    show(writeFile("doc.pdf", 3));
    // The name ends in .pdf but the content is plain text, so the refusal has to come from reading
    // the file.
    QFile text(dir.filePath("notes.pdf"));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("these are notes, not a PDF\n");
    text.close();
    ASSERT_TRUE(QDir(dir.path()).mkdir("folder.pdf"));
    struct Case {
        QUrl url;
        // A fragment the message must contain: the file's name where the path is missing or a
        // folder, the reason in the other two cases.
        const char* says;
    };
    for (const Case& c : {Case{QUrl::fromLocalFile(dir.filePath("missing.pdf")), "missing.pdf"},
                          Case{QUrl::fromLocalFile(text.fileName()), "not a PDF"},
                          Case{QUrl::fromLocalFile(dir.filePath("folder.pdf")), "folder.pdf"},
                          Case{QUrl("https://example.com/a.pdf"), "not a file on this computer"}}) {
        // Cleared for each case, so that the size check below proves one message per drop.
        state.messages.clear();
        QMimeData data;
        data.setUrls({c.url});
        drop(data, onRow(1));
        EXPECT_EQ(widths(*model), (std::vector<int>{300, 301, 302})) << c.says;
        EXPECT_EQ(list().count(), 3);
        ASSERT_EQ(state.messages.size(), 1) << c.says;
        EXPECT_TRUE(state.messages.front().contains(c.says))
            << state.messages.front().toStdString();
    }
    EXPECT_FALSE(model->isModified());
}

TEST_F(LBDragDropTest, OnlyTheFirstOfSeveralFilesIsTaken) {
    show(writeFile("doc.pdf", 2));
    const QString a = writeFile("a.pdf", 1, 500, 5), b = writeFile("b.pdf", 1, 600, 6);
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(a), QUrl::fromLocalFile(b)});
    drop(data, onRow(0));
    // The page 500 wide stands before row 0, and nothing 600 wide from the second file appears.
    EXPECT_EQ(widths(*model), (std::vector<int>{500, 300, 301}));
}

TEST_F(LBDragDropTest, ARowOfAnotherListOrAnUnknownDragIsNotTaken) {
    show(writeFile("doc.pdf", 3));
    ::LB other(state);
    // The second list shows the same document, so a row must be refused for the list it comes
    // from, even when its page exists here.
    other.setDocument(model.get());
    std::unique_ptr<QMimeData> foreignRow(other.mimeData({other.item(0)}));
    // If this were taken as a move, page 0 would go to the end and the widths below would read
    // 301, 302, 300.
    drop(*foreignRow, onRow(3));
    QMimeData plain;
    plain.setText("page 1");
    drop(plain, onRow(3));
    EXPECT_EQ(widths(*model), (std::vector<int>{300, 301, 302}));
    EXPECT_FALSE(model->isModified());
}
