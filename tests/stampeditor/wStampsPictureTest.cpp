// The editor's picture settings and tag pop-up: a picture is checked before
// anything changes, its scale stays within bounds, and the reveal button
// shows only an existing file's folder.

#include "StampEditorFixture.h"

#include "controls/BevelButton.h"
#include "engine/Marquillo.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QToolButton>

// Adds picture files of a chosen size, kept in a temporary folder that is removed together with
// the fixture.
class StampEditorPictureTest : public StampEditorTest {
protected:
    QString PictureFile(const char* name, QSize size) {
        QImage picture(size, QImage::Format_RGB32);
        picture.fill(Qt::green);
        const QString path = files.filePath(QString::fromLatin1(name));
        // An EXPECT, because ASSERT returns without a value and so cannot be used in a function
        // that returns the path.
        EXPECT_TRUE(picture.save(path, "PNG"));
        return path;
    }
    QTemporaryDir files;
};

TEST_F(StampEditorPictureTest, ChosenPictureIsPlacedFittedAndTagged) {
    MakeLibrary(1);
    StampyModule::TheStampies.front()->FinalPicSize = QStringLiteral("57mm X 21mm"); // 162 x 59
    StampyModule::TheStampies.front()->TheText = QStringLiteral("Hello");
    wStamps& editor = Editor();
    // The path that the picture dialog hands back in this test; an empty optional stands for a
    // cancelled dialog.
    nextPicture = PictureFile("wide.png", QSize(1000, 500));
    editor.BTImage->click();
    const Stampy& p = *StampyModule_Shared::TheCurrentStamp;
    EXPECT_EQ(p.PicturePath, *nextPicture);
    EXPECT_EQ(editor.LabelPicturePath->text(), *nextPicture);
    // The tighter side decides the scale: 162 / 1000 is 16.2 percent, 59 / 500 is 11.8 percent,
    // and the smaller one is rounded to 12.
    EXPECT_EQ(editor.TFReduction->text(), QStringLiteral("12"));
    EXPECT_EQ(p.PictureScale, 12);
    EXPECT_TRUE(p.PictureBk);
    // The picture tag goes in front of the text already there, which stays.
    EXPECT_EQ(p.TheText, QStringLiteral("<Picture>Hello"));
    EXPECT_EQ(Marquillo::ThePic.size(), QSize(1000, 500));
    EXPECT_TRUE(editor.ShouldDraw);
    EXPECT_TRUE(editor.BReveal->isEnabled());
    editor.BReveal->click();
    EXPECT_EQ(revealed, QStringList{files.path()});
}

TEST_F(StampEditorPictureTest, UnreadableOrCancelledPictureChangesNothing) {
    MakeLibrary(1);
    wStamps& editor = Editor();
    // A copy, not a reference: the editor works on the current preset in place, and a reference
    // would compare it with itself.
    const Stampy before = *StampyModule_Shared::TheCurrentStamp;
    const QString damaged = files.filePath(QStringLiteral("damaged.png"));
    QFile file(damaged);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The PNG signature followed by junk: the file looks like a PNG from its first bytes but
    // cannot be decoded.
    file.write("\x89PNG\r\n\x1a\n not really");
    file.close();
    nextPicture = damaged;
    editor.BTImage->click();
    EXPECT_EQ(alerts.size(), 1);
    nextPicture.reset();
    editor.BTImage->click();
    const Stampy& after = *StampyModule_Shared::TheCurrentStamp;
    EXPECT_EQ(after.PicturePath, before.PicturePath);
    EXPECT_EQ(after.TheText, before.TheText);
    EXPECT_EQ(after.PictureScale, before.PictureScale);
    EXPECT_TRUE(editor.ShouldDraw);
    EXPECT_FALSE(editor.BReveal->isEnabled());
}

TEST_F(StampEditorPictureTest, ControlClickTakesTheBuiltInPicture) {
    MakeLibrary(1);
    wStamps& editor = Editor();
    controlKey = true;
    editor.BTImage->click();
    const Stampy& p = *StampyModule_Shared::TheCurrentStamp;
    EXPECT_EQ(p.PicturePath, QStringLiteral("Marquillo"));
    EXPECT_EQ(p.PictureScale, 17);
    // Unlike a picture chosen from a file, the built-in one leaves the background setting off.
    EXPECT_FALSE(p.PictureBk);
    EXPECT_FALSE(Marquillo::ThePic.isNull());
    // The stored path is a name and not a file, so there is no folder to reveal.
    EXPECT_FALSE(editor.BReveal->isEnabled());
}

TEST_F(StampEditorPictureTest, ScaleIsHeldBetweenOneAndAThousandPercent) {
    MakeLibrary(1);
    wStamps& editor = Editor();
    struct Case {
        const char* typed;
        double stored;
        const char* shown;
    };
    // Text that is no number ends at the lower bound, as 0 and -40 do; 12.5 lies within the bounds
    // and keeps its fraction.
    for (const Case& c : {Case{"0", 1, "1"}, Case{"abc", 1, "1"}, Case{"12.5", 12.5, "12.5"},
                          Case{"-40", 1, "1"}, Case{"500000", 1000, "1000"}}) {
        editor.TFReduction->setText(QString::fromLatin1(c.typed));
        // Setting the text does not move the focus, so the handler that applies the bounds and
        // rewrites the field is called directly.
        editor.TFReduction_LostFocus();
        EXPECT_EQ(StampyModule_Shared::TheCurrentStamp->PictureScale, c.stored) << c.typed;
        EXPECT_EQ(editor.TFReduction->text(), QString::fromLatin1(c.shown)) << c.typed;
    }
}

TEST_F(StampEditorPictureTest, RevealDoesNothingForAMissingFile) {
    MakeLibrary(1);
    StampyModule::TheStampies.front()->PicturePath = files.filePath(QStringLiteral("gone.png"));
    wStamps& editor = Editor();
    // A path is enough to enable the button; whether the file exists matters only when the button
    // acts.
    EXPECT_TRUE(editor.BReveal->isEnabled());
    editor.BReveal_Action();
    EXPECT_TRUE(revealed.isEmpty());
}

TEST_F(StampEditorPictureTest, TagPopupInsertsAtTheCaretAndResetsItself) {
    MakeLibrary(1);
    wStamps& editor = Editor();
    editor.TextArea1->setPlainText(QStringLiteral("abc"));
    QTextCursor cursor = editor.TextArea1->textCursor();
    cursor.setPosition(1);
    // textCursor() returns a copy, so the moved caret counts only once it is set back.
    editor.TextArea1->setTextCursor(cursor);
    editor.PMBalise->setCurrentIndex(3); // the time tag
    EXPECT_EQ(StampyModule_Shared::TheCurrentStamp->TheText, QStringLiteral("a<Time>bc"));
    // The pop-up returns to entry 0, so the same tag can be picked twice running. That return is
    // an index change too and must insert nothing.
    EXPECT_EQ(editor.PMBalise->currentIndex(), 0);
    editor.PMBalise->setCurrentIndex(0);
    EXPECT_EQ(StampyModule_Shared::TheCurrentStamp->TheText, QStringLiteral("a<Time>bc"));
}
