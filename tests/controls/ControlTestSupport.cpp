/*
 * Gives the control tests a fixed font and style, mouse events, rendering over a known backdrop
 * and a scripted pop-up. An environment registered during static initialisation sets the look for
 * the whole run. Render produces the picture that the bounds helpers then scan pixel by pixel, and
 * the mouse helpers all end in Send. MenuAnswer replaces the shared pop-up hook for as long as it
 * lives.
 */
#include "ControlTestSupport.h"

#include "MouseInput.h"

#include <QPainter>
#include <QStyleFactory>

#include <cstdlib>

namespace ControlTest {
namespace {

// Pins the font and the style so that measurements are the same everywhere.
class FixedLook : public ::testing::Environment {
public:
    void SetUp() override {
        QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
        QFont font(QStringLiteral("DejaVu Sans"));
        font.setPixelSize(12);
        QApplication::setFont(font);
    }
    void TearDown() override { ControlHooks::RestoreDefaults(); }
};

// The pointer exists only to run the registration; googletest owns the environment and deletes it.
[[maybe_unused]] ::testing::Environment* const kFixedLook =
    ::testing::AddGlobalTestEnvironment(new FixedLook);

void Send(QWidget& widget, QEvent::Type type, QPoint pos, Qt::MouseButton button,
          Qt::MouseButtons held) {
    MouseInput::Send(widget, type, pos, button, held);
}

} // namespace

QImage Render(QWidget& widget) {
    QImage img(widget.size(), QImage::Format_RGB32);
    img.fill(kBackdrop);
    // DrawChildren alone leaves out the window background, so pixels that no paint code touches
    // keep the backdrop colour.
    widget.render(&img, QPoint(), QRegion(), QWidget::DrawChildren);
    return img;
}

// Rgb strips the alpha byte, so colour must have a zero top byte, as in 0x808080; 0xFF808080 would
// match no pixel.
QRect BoundsOf(const QImage& img, QRgb colour) {
    QRect bounds;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (Rgb(img, x, y) == colour)
                bounds |= QRect(x, y, 1, 1);
    return bounds;
}

QRect DrawnBounds(const QImage& img, QRgb background) {
    QRect bounds;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (Rgb(img, x, y) != background)
                bounds |= QRect(x, y, 1, 1);
    return bounds;
}

QRect BoundsNear(const QImage& img, QRgb colour, int tolerance) {
    QRect bounds;
    for (int y = 0; y < img.height(); ++y) {
        for (int x = 0; x < img.width(); ++x) {
            const QRgb p = img.pixel(x, y);
            if (std::abs(qRed(p) - qRed(colour)) <= tolerance &&
                std::abs(qGreen(p) - qGreen(colour)) <= tolerance &&
                std::abs(qBlue(p) - qBlue(colour)) <= tolerance)
                bounds |= QRect(x, y, 1, 1);
        }
    }
    return bounds;
}

bool HasColourNear(const QImage& img, QRgb colour, int tolerance) {
    return !BoundsNear(img, colour, tolerance).isEmpty();
}

void Press(QWidget& widget, QPoint pos, Qt::MouseButton button) {
    Send(widget, QEvent::MouseButtonPress, pos, button, button);
}

void Move(QWidget& widget, QPoint pos) {
    Send(widget, QEvent::MouseMove, pos, Qt::NoButton, Qt::LeftButton);
}

void Release(QWidget& widget, QPoint pos, Qt::MouseButton button) {
    Send(widget, QEvent::MouseButtonRelease, pos, button, Qt::NoButton);
}

void Click(QWidget& widget, QPoint pos) {
    Press(widget, pos);
    Release(widget, pos);
}

MenuAnswer::MenuAnswer(std::optional<int> answer) : answer(answer) {
    ControlHooks::PopupMenu() = [this](QWidget*, const QList<ControlHooks::MenuEntry>& entries,
                                       QPoint at) {
        ++calls;
        lastEntries = entries;
        lastPosition = at;
        // Reads the member, not the constructor's parameter, so a test can change the answer
        // between two presses.
        return this->answer;
    };
}

MenuAnswer::~MenuAnswer() {
    // Puts back the defaults, not the hook that stood before, and so also clears one that a test
    // assigned after the constructor.
    ControlHooks::RestoreDefaults();
}

} // namespace ControlTest
