// The picture converter window: one window, its list of pictures (added by
// the dialog or dropped, unreadable ones named once and left out, removed
// one or all), the upright preview, the buttons' state, and Convert through
// the save panel.

#include "ProgramFixture.h"

#include "controls/CC1Button.h"
#include "platform/pdf/PdfDocument.h"
#include "tools/PictureList.h"
#include "tools/wPicConverter.h"
#include "windowkit/BatchTiming.h"
#include "windowkit/NSPAnelModule.h"

#include <QApplication>
#include <QDir>
#include <QHeaderView>
#include <QLabel>
#include <QMimeData>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>

namespace {

// Holds what the converter tests share: a temporary folder for the pictures they write, and
// helpers that make files there and read the list back. The window is one per program and is
// reached through instance() and existing(), so it outlives the test body that opened it. The
// teardown has to remove it, or the next test would start with this one's rows.
class wPicConverterTest : public ProgramFixture {
protected:
    void SetUp() override {
        ProgramFixture::SetUp();
        BatchTiming::SetPausesTaken(false);
        ASSERT_TRUE(dir.isValid());
        app.Pref_SoundsOn = false;
    }
    void TearDown() override {
        // This comes before the base teardown so that the window goes while the program object it
        // was built with is still there. When a test left no window, existing() gives null and the
        // delete does nothing.
        delete wPicConverter::existing();
        // An empty hook replaces the one a test may have set. That one can hold references to the
        // test's local variables, which are gone by now.
        NSPAnelModule::SetPanelHook({});
        ProgramFixture::TearDown();
    }

    // The name's suffix picks the image format, so "b.JPG" is written as a JPEG. A folder in the
    // name must exist already, since saving creates none.
    QString Picture(const QString& name, QSize size) {
        QImage picture(size, QImage::Format_RGB32);
        picture.fill(Qt::blue);
        const QString path = dir.filePath(name);
        EXPECT_TRUE(picture.save(path));
        return path;
    }

    // Gives a file whose name may look like a picture's while its content is plain text. The full
    // path comes back, and the file is closed when the local object goes.
    QString Bad(const QString& name) {
        QFile file(dir.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("no picture here");
        return file.fileName();
    }

    // Reads one column from top to bottom, so that a single comparison checks the number of rows,
    // their order and their text. Every cell read must have an item, because the text is taken
    // without a null check.
    static QStringList Column(const wPicConverter& window, int column) {
        QStringList cells;
        for (int row = 0; row < window.LBPictures()->rowCount(); ++row)
            cells << window.LBPictures()->item(row, column)->text();
        return cells;
    }

    QTemporaryDir dir;
};

} // namespace

TEST_F(wPicConverterTest, OneWindowWithItsListAndButtonsDisabledUntilARowIsSelected) {
    wPicConverter* window = wPicConverter::instance(app);
    EXPECT_EQ(wPicConverter::instance(app), window);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->windowTitle(), "Pictures to Pdf...");
    EXPECT_EQ(window->centralWidget()->size(), QSize(1122, 669));
    // Equal limits mean that the user cannot resize the window.
    EXPECT_EQ(window->minimumSize(), window->maximumSize());
    QStringList headings;
    for (int column = 0; column < 4; ++column)
        headings << window->LBPictures()->horizontalHeaderItem(column)->text();
    EXPECT_EQ(headings, (QStringList{"Title", "Path", "Width", "Height"}));
    EXPECT_FALSE(window->bConvert()->isEnabled());
    EXPECT_FALSE(window->CCRemove()->isEnabled());

    const QString wide = Picture("wide.png", {800, 600});
    // ChooseFiles answers in place of the file dialog. Of its three paths the same picture given
    // twice makes two rows, since duplicates are kept, and the text file makes none.
    window->ChooseFiles = [&] { return QStringList{wide, wide, Bad("bad.png")}; };
    emit window->CCAdd()->Action();
    EXPECT_EQ(Column(*window, wPicConverter::ColTitle), (QStringList{"wide.png", "wide.png"}));
    EXPECT_EQ(Column(*window, wPicConverter::ColPath), (QStringList{wide, wide}));
    EXPECT_EQ(Column(*window, wPicConverter::ColWidth), (QStringList{"800", "800"}));
    EXPECT_EQ(Column(*window, wPicConverter::ColHeight), (QStringList{"600", "600"}));
    ASSERT_EQ(app.messages.size(), 1) << "the unreadable file is named once";
    EXPECT_TRUE(app.messages[0].contains("bad.png"));
    EXPECT_FALSE(window->bConvert()->isEnabled()) << "no row selected after adding";

    // Selecting a row does two things at once: it enables both buttons and fills the preview that
    // is measured below.
    window->LBPictures()->selectRow(1);
    EXPECT_TRUE(window->bConvert()->isEnabled());
    EXPECT_TRUE(window->CCRemove()->isEnabled());
    // A landscape picture previewed turned, 565 pixels high.
    EXPECT_EQ(window->ThePicToPreview.size(), QSize(423, 565));

    window->close();
    // Closing leaves the deletion as a posted event, and no event loop runs in this test. The
    // event is delivered by hand so that existing() can be seen to go back to null.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(wPicConverter::existing(), nullptr);
    wPicConverter* fresh = wPicConverter::instance(app);
    EXPECT_EQ(fresh->LBPictures()->rowCount(), 0);
    EXPECT_TRUE(fresh->ThePicToPreview.isNull());
}

TEST_F(wPicConverterTest, DeleteRemovesTheFirstSelectedRowOrWithOptionEveryRow) {
    wPicConverter* window = wPicConverter::instance(app);
    const QString portrait = Picture("portrait.png", {300, 400});
    for (int i = 0; i < 3; ++i)
        window->AddFileToLB(portrait);
    // The three rows show the same picture, so the middle one gets a title of its own to tell
    // which row was removed.
    window->LBPictures()->item(1, 0)->setText("second");
    // The range is given as top, left, bottom, right: rows 1 and 2 over all four columns. With two
    // rows selected, one plain click takes only row 1, so three rows become two.
    window->LBPictures()->setRangeSelected({1, 0, 2, 3}, true);
    EXPECT_EQ(window->ThePicToPreview.size(), QSize(423, 565)) << "a small picture enlarged";
    // KeyboardModifiers replaces reading the real keyboard, so the test decides whether the Option
    // key, Qt's AltModifier, counts as held.
    window->KeyboardModifiers = [] { return Qt::KeyboardModifiers(); };
    emit window->CCRemove()->Action();
    EXPECT_EQ(window->LBPictures()->rowCount(), 2);
    EXPECT_FALSE(Column(*window, 0).contains("second"));
    window->LBPictures()->clearSelection();
    EXPECT_TRUE(window->ThePicToPreview.isNull());
    // The selection has just been cleared, so with Option held the removal does not depend on any
    // row being selected.
    window->KeyboardModifiers = [] { return Qt::KeyboardModifiers(Qt::AltModifier); };
    emit window->CCRemove()->Action();
    EXPECT_EQ(window->LBPictures()->rowCount(), 0);
    EXPECT_FALSE(window->bConvert()->isEnabled());
}

TEST_F(wPicConverterTest, ADroppedFolderGivesThePicturesDirectlyInsideIt) {
    wPicConverter* window = wPicConverter::instance(app);
    // Both levels are made first because the helpers below only write files into folders that
    // exist.
    QDir(dir.path()).mkpath("folder/sub");
    const QString folder = dir.filePath("folder");
    Picture("folder/a.png", {10, 10});
    Picture("folder/b.JPG", {10, 10});
    Picture("folder/sub/c.png", {10, 10});
    Bad("folder/notes.txt");
    const QString loose = Picture("loose.png", {10, 10});

    // Entering collects the paths and dropping adds them. The folder gives a.png and b.JPG,
    // whatever the case of the suffix, but neither the picture one level down nor the text file.
    EXPECT_TRUE(window->LBPictures_DragEnter({QUrl::fromLocalFile(folder)}));
    window->LBPictures_DropObject();
    EXPECT_EQ(Column(*window, 0), (QStringList{"a.png", "b.JPG"}));
    EXPECT_TRUE(window->UpdateLB);
    EXPECT_TRUE(window->TheDragFile.isEmpty());

    // A file first: the dragged pictures, the folder skipped.
    EXPECT_TRUE(
        window->LBPictures_DragEnter({QUrl::fromLocalFile(loose), QUrl::fromLocalFile(folder)}));
    EXPECT_EQ(window->TheDragFile, QStringList{loose});
    // Leaving empties the held list without adding to the table: the last check of this test still
    // finds only the folder's two pictures.
    window->LBPictures_DragExit();
    EXPECT_TRUE(window->TheDragFile.isEmpty());
    // Nothing that is a picture: refused.
    EXPECT_FALSE(
        window->LBPictures_DragEnter({QUrl::fromLocalFile(dir.filePath("folder/notes.txt"))}));

    // Rows dragged into another order reorder the pages.
    static_cast<PictureList*>(window->LBPictures())->MoveRow(0, 1);
    // Moving row 0 to position 1 swaps the two rows.
    EXPECT_EQ(Column(*window, 0), (QStringList{"b.JPG", "a.png"}));
}

TEST_F(wPicConverterTest, ConvertWritesTheListThroughTheSavePanelAndKeepsTheList) {
    wPicConverter* window = wPicConverter::instance(app);
    window->AddFileToLB(Picture("one.png", {40, 30}));
    window->AddFileToLB(Picture("two.png", {30, 40}));
    const QString out = dir.filePath("Merged document.pdf");
    QString proposed;
    // The hook answers in place of the save panel: 1 with a path stands for a confirmed panel, 0
    // for a cancelled one. It also records the name that the panel would have proposed.
    NSPAnelModule::SetPanelHook(
        [&](const QString&, const QString& name, const std::vector<DocumentSaveFilterChoice>&) {
            proposed = name;
            return NSPAnelModule::PanelAnswer{1, out, kSaveFilterNone};
        });
    // A selected row is needed only to enable Convert. The whole list is written, which is why one
    // selected row still gives a document of two pages.
    window->LBPictures()->selectRow(0);
    window->bConvert()->click();
    EXPECT_EQ(proposed, "Merged document.pdf");
    const auto opened = platform::PdfDocument::open(out);
    ASSERT_TRUE(opened.ok()) << app.messages.join('\n').toStdString();
    EXPECT_EQ(opened.document->pageCount(), 2);
    EXPECT_EQ(window->LBPictures()->rowCount(), 2);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr) << "the progress window closed";

    // Cancelled: nothing written.
    QFile::remove(out);
    NSPAnelModule::SetPanelHook(
        [](const QString&, const QString&, const std::vector<DocumentSaveFilterChoice>&) {
            return NSPAnelModule::PanelAnswer{0, {}, kSaveFilterNone};
        });
    window->bConvert()->click();
    EXPECT_FALSE(QFileInfo::exists(out));
}
