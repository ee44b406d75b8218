// The designer's centre picture: choosing, replacing and removing it, an
// unreadable file, its reduction, alignment, offsets and folder.

#include "RoundStampFixture.h"

#include "controls/BevelButton.h"

#include <QDir>
#include <QFile>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>

#include <vector>

namespace {

// A 100 x 50 picture file, green.
QString WritePicture(const QString& folder, const QString& name, QColor colour = Qt::green) {
    // The format has no alpha channel, so the file is fully opaque and a drawn pixel can be
    // compared with alpha 255.
    QImage picture(100, 50, QImage::Format_RGB32);
    picture.fill(colour);
    const QString path = QDir(folder).filePath(name);
    // PNG is lossless, so the colour found in the seal is exactly the one filled in above.
    picture.save(path, "PNG");
    return path;
}

} // namespace

TEST_F(RoundStampTest, ChosenPictureIsDrawnInTheMiddle) {
    wRoundStamp& w = Designer();
    // The fixture's hook hands out nextPicture during the click, so the path has to be set first.
    nextPicture = WritePicture(home.path(), QStringLiteral("logo.png"));
    w.BTImage->click();
    EXPECT_EQ(w.BKPic.size(), QSize(100, 50));
    EXPECT_EQ(w.LabelPicturePath->text(), *nextPicture);
    EXPECT_EQ(w.LabelPicturePath->toolTip(), *nextPicture);
    EXPECT_TRUE(w.BReveal->isEnabled());
    // 400 x 200 pixels at zoom 4, from (100, 200).
    EXPECT_EQ(w.TextPic.pixel(300, 300), qRgba(0, 255, 0, 255));
    // The scaled picture covers x 100 to 499 and y 200 to 399. These points test just inside its
    // left and top edges, then a few pixels above and below it.
    EXPECT_EQ(w.TextPic.pixel(140, 300), qRgba(0, 255, 0, 255));
    EXPECT_EQ(w.TextPic.pixel(300, 201), qRgba(0, 255, 0, 255));
    EXPECT_EQ(qAlpha(w.TextPic.pixel(300, 197)), 0);
    EXPECT_EQ(qAlpha(w.TextPic.pixel(300, 403)), 0);
}

TEST_F(RoundStampTest, AlignmentAndOffsetsMoveThePicture) {
    wRoundStamp& w = Designer();
    nextPicture = WritePicture(home.path(), QStringLiteral("logo.png"));
    w.BTImage->click();
    w.PicLeft->click();
    EXPECT_EQ(w.PicAlignement, 1);
    EXPECT_FALSE(w.PicCenter->isChecked() || w.PicRight->isChecked());
    EXPECT_EQ(w.TextPic.pixel(1, 300), qRgba(0, 255, 0, 255));
    // The alignment buttons act as one choice: clicking the pressed one must not leave the picture
    // without an alignment.
    w.PicLeft->click(); // stays pressed
    EXPECT_TRUE(w.PicLeft->isChecked());
    w.PicRight->click();
    EXPECT_EQ(w.PicAlignement, 3);
    EXPECT_EQ(w.TextPic.pixel(598, 300), qRgba(0, 255, 0, 255));
    // On the right the picture stops one column short of the edge: 400 pixels wide, it covers x
    // 199 to 598.
    EXPECT_EQ(qAlpha(w.TextPic.pixel(599, 300)), 0);
    w.BDown->click(); // 4 pixels down at zoom 4
    EXPECT_EQ(w.TFVerticalOffset->text(), QStringLiteral("1"));
    // The rows move from 200..399 to 204..403, so row 403 is now the last one filled and row 201
    // lies above the picture.
    EXPECT_EQ(w.TextPic.pixel(420, 403), qRgba(0, 255, 0, 255));
    EXPECT_EQ(qAlpha(w.TextPic.pixel(420, 201)), 0);
}

TEST_F(RoundStampTest, OffsetStepsOfOne) {
    struct Case {
        // Lambdas without captures convert to these function pointers, so the table can name
        // widgets before the designer exists.
        BevelButton* (*button)(wRoundStamp&);
        QLineEdit* (*field)(wRoundStamp&);
        QString before, after;
    };
    const auto up = [](wRoundStamp& w) { return w.BUp; };
    const auto down = [](wRoundStamp& w) { return w.BDown; };
    const auto right = [](wRoundStamp& w) { return w.BRight; };
    const auto left = [](wRoundStamp& w) { return w.BLeft; };
    const auto vertical = [](wRoundStamp& w) { return w.TFVerticalOffset; };
    const auto horizontal = [](wRoundStamp& w) { return w.TFHorizontalOffset; };
    // The number is cut toward zero before the step: 2.7 becomes 2, then 1 going up; -2.7 becomes
    // -2, then -3. Rounding would give 2 and -4. Text without a number counts as 0, so a step
    // right gives 1.
    const std::vector<Case> cases = {
        {up, vertical, "0", "-1"},    {up, vertical, "2.7", "1"},      {up, vertical, "-2.7", "-3"},
        {down, vertical, "2.7", "3"}, {right, horizontal, "abc", "1"}, {left, horizontal, "5", "4"},
    };
    wRoundStamp& w = Designer();
    for (const Case& c : cases) {
        c.field(w)->setText(c.before);
        c.button(w)->click();
        EXPECT_EQ(c.field(w)->text(), c.after) << c.before.toStdString();
    }
}

TEST_F(RoundStampTest, AZeroReductionBecomesOneWhenTheFieldIsLeft) {
    wRoundStamp& w = Designer();
    for (const QString& text : {QStringLiteral("0"), QString(), QStringLiteral("abc")}) {
        w.TFReduction->setText(text);
        // Sent straight to the field, the event needs no active window or real change of focus.
        QFocusEvent out(QEvent::FocusOut);
        QApplication::sendEvent(w.TFReduction, &out);
        EXPECT_EQ(w.TFReduction->text(), QStringLiteral("1")) << text.toStdString();
    }
    // Text that starts with a non-zero number stays as typed, percent sign included.
    w.TFReduction->setText(QStringLiteral("50%"));
    QFocusEvent out(QEvent::FocusOut);
    QApplication::sendEvent(w.TFReduction, &out);
    EXPECT_EQ(w.TFReduction->text(), QStringLiteral("50%"));
}

TEST_F(RoundStampTest, CancellingRemovesThePicture) {
    wRoundStamp& w = Designer();
    // An empty optional stands for a cancelled dialog. This first cancel comes before a picture
    // was chosen and must leave the empty state as it is.
    nextPicture.reset();
    w.BTImage->click();
    EXPECT_TRUE(w.LabelPicturePath->text().isEmpty());
    EXPECT_FALSE(w.BReveal->isEnabled());
    nextPicture = WritePicture(home.path(), QStringLiteral("logo.png"));
    w.BTImage->click();
    // Without this stop, the transparent pixel below could pass for a picture that was never
    // drawn.
    ASSERT_EQ(w.TextPic.pixel(300, 300), qRgba(0, 255, 0, 255));
    nextPicture.reset();
    w.BTImage->click();
    EXPECT_TRUE(w.BKPic.isNull());
    EXPECT_EQ(qAlpha(w.TextPic.pixel(300, 300)), 0);
    EXPECT_FALSE(w.BReveal->isEnabled());
}

TEST_F(RoundStampTest, AnUnreadablePictureIsReportedAndTheShownOneKept) {
    wRoundStamp& w = Designer();
    const QString good = WritePicture(home.path(), QStringLiteral("logo.png"));
    nextPicture = good;
    w.BTImage->click();
    const QString bad = QDir(home.path()).filePath(QStringLiteral("broken.png"));
    QFile file(bad);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The file exists and opens, but its bytes are no image, so it is decoding that fails and not
    // the path.
    file.write("not a picture");
    file.close();
    nextPicture = bad;
    // Cleared just before the click, so the count below covers that click alone.
    app.messages.clear();
    w.BTImage->click();
    ASSERT_EQ(app.messages.size(), 1);
    EXPECT_TRUE(app.messages[0].contains(bad));
    EXPECT_EQ(w.LabelPicturePath->text(), good);
    EXPECT_EQ(w.TextPic.pixel(300, 300), qRgba(0, 255, 0, 255));
    // A file that is no longer there changes nothing.
    nextPicture = QDir(home.path()).filePath(QStringLiteral("gone.png"));
    w.BTImage->click();
    EXPECT_EQ(w.LabelPicturePath->text(), good);
}

TEST_F(RoundStampTest, RevealShowsThePicturesFolder) {
    wRoundStamp& w = Designer();
    nextPicture = WritePicture(home.path(), QStringLiteral("logo.png"));
    w.BTImage->click();
    w.BReveal->click();
    EXPECT_EQ(revealed, QStringList{QDir(home.path()).absolutePath()});
    // The folder itself remains; with the picture gone, the second click must add no entry.
    QFile::remove(*nextPicture);
    w.BReveal->click();
    EXPECT_EQ(revealed.size(), 1);
}
