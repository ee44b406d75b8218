// Text laid along a circle: where each letter goes and how it is turned.

#include "stampeditor/RoundStampModule.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

constexpr double kPi = 3.141592653589793;

// One call of the sink, kept as it came. The rotation is in radians and is not reduced to a single
// turn, so neighbouring rotations can be subtracted without a jump at 360 degrees.
struct RecordedLetter {
    QString letter;
    QPointF anchor;
    double rotation;
    QColor colour;
};

// Takes the painter's place as the target of CircleText, so positions and turns can be compared to
// 1e-9 instead of being read from pixels.
class Recorder : public RoundStampModule::LetterSink {
public:
    void DrawLetter(const QString& letter, QPointF anchor, double rotation,
                    const QColor& colour) override {
        letters.push_back({letter, anchor, rotation, colour});
    }
    std::vector<RecordedLetter> letters;
};

double Degrees(double radians) {
    return radians * 180.0 / kPi;
}

// The angle of a letter's anchor around (cx, cy), in degrees 0..360.
double AnchorAngle(const RecordedLetter& l, double cx, double cy) {
    // atan2 answers between -180 and 180 degrees, hence the full turn added to negative results.
    // As y grows downward, angles run clockwise on the screen: 90 is 6 o'clock and 270 is 12
    // o'clock.
    double a = Degrees(std::atan2(l.anchor.y() - cy, l.anchor.x() - cx));
    return a < 0 ? a + 360 : a;
}

// Lays the text around (300, 300) and returns what was recorded. The start is given in degrees
// here and converted to the radians CircleText takes.
Recorder Lay(const QString& text, double startDegrees, int direction, int mode, int spacing,
             int radius = 100) {
    Recorder r;
    RoundStampModule::CircleText(r, text, 300, 300, radius, startDegrees / 180.0 * kPi, direction,
                                 mode, Qt::blue, spacing);
    return r;
}

} // namespace

TEST(CircleText, EmptyTextDrawsNothing) {
    // No letters and no spacing make zero slots, so there is no step to divide the circle into.
    EXPECT_TRUE(Lay(QString(), 0, 0, 1, 0).letters.empty());
}

TEST(CircleText, OneLetterSitsOnTheStartAngle) {
    const Recorder r = Lay(QStringLiteral("A"), 30, 0, 1, 0);
    ASSERT_EQ(r.letters.size(), 1u);
    // With radius 100 and 30 degrees the anchor is about (386.6, 350), below the centre line
    // because y grows downward.
    EXPECT_NEAR(r.letters[0].anchor.x(), 300 + 100 * std::cos(kPi / 6), 1e-9);
    EXPECT_NEAR(r.letters[0].anchor.y(), 300 + 100 * std::sin(kPi / 6), 1e-9);
}

// Steps between consecutive letters, in degrees, for texts and spacings.
TEST(CircleText, LettersStandAtEqualSteps) {
    struct Case {
        QString text;
        int spacing;
        int direction;
        double step; // degrees between neighbours, signed
        double lastFromFirst;
    };
    // The step is 360 divided by letters plus spacing. Ten letters with spacing 15 make 25 slots
    // of 14.4 degrees, and the last letter is nine steps away, at 129.6. Four letters with spacing
    // 4 make 8 slots of 45, so the last is at 135. Direction 1 turns the sign.
    const std::vector<Case> cases = {
        {QStringLiteral("ABCD"), 0, 0, 90, 270},
        {QStringLiteral("ABCDEFGHIJ"), 15, 0, 14.4, 129.6},
        {QStringLiteral("ABCDEFGHIJ"), 15, 1, -14.4, -129.6},
        {QStringLiteral("iWiW"), 4, 0, 45, 135}, // narrow and wide letters alike
    };
    for (const Case& c : cases) {
        const Recorder r = Lay(c.text, 10, c.direction, 1, c.spacing);
        // This has to stop the test on a wrong count, since front() and back() below must not be
        // called on an empty list.
        ASSERT_EQ(r.letters.size(), size_t(c.text.size())) << c.text.toStdString();
        for (size_t i = 1; i < r.letters.size(); ++i) {
            const double d = r.letters[i].rotation - r.letters[i - 1].rotation;
            EXPECT_NEAR(Degrees(d), c.step, 1e-9) << c.text.toStdString() << " letter " << i;
        }
        const double span = r.letters.back().rotation - r.letters.front().rotation;
        EXPECT_NEAR(Degrees(span), c.lastFromFirst, 1e-9) << c.text.toStdString();
        // Every anchor lies on the circle.
        for (const auto& l : r.letters)
            EXPECT_NEAR(std::hypot(l.anchor.x() - 300, l.anchor.y() - 300), 100, 1e-9);
    }
}

TEST(CircleText, DirectionOneRunsCounterClockwise) {
    // The second letter goes from 90 to 0 degrees, from 6 o'clock to 3 o'clock, which is
    // counter-clockwise on the screen.
    const Recorder r = Lay(QStringLiteral("AB"), 90, 1, 2, 2); // 4 slots: 90 degrees each
    ASSERT_EQ(r.letters.size(), 2u);
    EXPECT_NEAR(AnchorAngle(r.letters[0], 300, 300), 90, 1e-9);
    EXPECT_NEAR(AnchorAngle(r.letters[1], 300, 300), 0, 1e-9);
}

// Mode 1 turns the letter by its angle plus a quarter turn, mode 2 minus: a
// letter at 12 o'clock in mode 1 and at 6 o'clock in mode 2 stands upright.
TEST(CircleText, ModesTurnLettersOutwardOrInward) {
    const Recorder top = Lay(QStringLiteral("A"), 270, 0, 1, 0);
    // 270 plus 90 is a full turn, not 0. The remainder brings it to 0 and keeps a tiny error on
    // either side near 0, where a plain modulo could give almost 360.
    EXPECT_NEAR(std::remainder(Degrees(top.letters[0].rotation), 360), 0, 1e-9);
    const Recorder bottom = Lay(QStringLiteral("A"), 90, 1, 2, 0);
    EXPECT_NEAR(std::remainder(Degrees(bottom.letters[0].rotation), 360), 0, 1e-9);
    const Recorder side = Lay(QStringLiteral("A"), 0, 0, 2, 0);
    // Compared without the remainder: 0 minus 90 must come out as -90 itself.
    EXPECT_NEAR(Degrees(side.letters[0].rotation), -90, 1e-9);
}

TEST(CircleText, ACharacterOfSeveralUnitsIsOneLetter) {
    // e + combining acute, and a letter outside the basic plane.
    const QString text =
        QStringLiteral("e\u0301") + QString::fromUcs4(U"\U0001D400") + QStringLiteral("\u00e9");
    const Recorder r = Lay(text, 0, 0, 1, 0);
    // The text has five UTF-16 units: two for e and its accent, two for the surrogate pair, one
    // for the last letter. Three letters give steps of 120 degrees; counting units would give 72.
    ASSERT_EQ(r.letters.size(), 3u);
    EXPECT_EQ(r.letters[0].letter, QStringLiteral("e\u0301"));
    EXPECT_EQ(r.letters[1].letter, QString::fromUcs4(U"\U0001D400"));
    EXPECT_NEAR(Degrees(r.letters[1].rotation - r.letters[0].rotation), 120, 1e-9);
}

TEST(CircleText, LettersTakeTheColourAndLeaveThePainterAsItWas) {
    QImage picture(200, 200, QImage::Format_ARGB32_Premultiplied);
    // A new QImage has undefined contents, so it is cleared before its pixels can be counted.
    picture.fill(Qt::transparent);
    QPainter g(&picture);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(30);
    font.setBold(true);
    g.setFont(font);
    // The green pen is there to be ignored: it must neither colour the letters nor be changed by
    // the call.
    g.setPen(Qt::green);
    RoundStampModule::CircleText(g, QStringLiteral("OOOO"), 100, 100, 60, 0, 0, 1, Qt::red, 0);
    EXPECT_EQ(g.font(), font);
    EXPECT_EQ(g.pen().color(), QColor(Qt::green));
    EXPECT_TRUE(g.transform().isIdentity());
    // Painting is ended before the pixels are read.
    g.end();
    int red = 0, green = 0;
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 200; ++x) {
            const QRgb p = picture.pixel(x, y);
            // Counts fully opaque pure red, which leaves out the blended edges of the letters. The
            // comparison adds 0 or 1.
            red += qAlpha(p) == 255 && qRed(p) == 255 && qGreen(p) == 0;
            green += qGreen(p) > 100;
        }
    EXPECT_GT(red, 50);
    EXPECT_EQ(green, 0);
}

TEST(CircleText, NoSlotNoLetter) {
    // Two letters with spacing -2 make zero slots; the division must not be attempted.
    EXPECT_TRUE(Lay(QStringLiteral("AB"), 0, 0, 1, -2).letters.empty());
}

TEST(NumberOf, ReadsTheNumberAtTheStart) {
    // Reading skips a leading space and stops at the first character that does not fit: " 7x"
    // gives 7 and "3." gives 3. Exponents are not read, so "1e3" is 1. Text without digits is 0.
    const std::vector<std::pair<QString, double>> cases = {
        {QStringLiteral("50%"), 50},    {QStringLiteral("abc"), 0},     {QString(), 0},
        {QStringLiteral("-2.7"), -2.7}, {QStringLiteral("12.9"), 12.9}, {QStringLiteral(".5"), 0.5},
        {QStringLiteral(" 7x"), 7},     {QStringLiteral("-"), 0},       {QStringLiteral("3."), 3},
        {QStringLiteral("1e3"), 1},
    };
    for (const auto& [text, value] : cases)
        EXPECT_DOUBLE_EQ(RoundStampModule::NumberOf(text), value) << text.toStdString();
}
