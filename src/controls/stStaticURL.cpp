/*
 * Makes a label act as a link: the mouse handlers switch the text colour, kept in the palette, and
 * a left release inside leads to openAddress. That passes the text through CheckedAddress, and
 * only a valid result reaches the ControlHooks opener.
 */
#include "controls/stStaticURL.h"

#include "controls/CanvasInput.h"
#include "controls/ControlHooks.h"

#include <QDebug>
#include <QMouseEvent>

namespace {
const QColor kLinkColour{0x0000FFu};
const QColor kActiveColour{0xFF0000u};
} // namespace

stStaticURL::stStaticURL(QWidget* parent) : QLabel(parent) {
    setTextInteractionFlags(Qt::NoTextInteraction);
    Event_Open();
}

void stStaticURL::Event_Open() {
    setTextColour(kLinkColour);
    QFont f = font();
    f.setUnderline(true);
    setFont(f);
}

QColor stStaticURL::textColour() const {
    return palette().color(QPalette::WindowText);
}

// Changes a copy of the palette, so the other roles keep their colours; WindowText is set for the
// active, inactive and disabled groups alike.
void stStaticURL::setTextColour(const QColor& colour) {
    QPalette pal = palette();
    pal.setColor(QPalette::WindowText, colour);
    setPalette(pal);
}

QUrl stStaticURL::CheckedAddress(const QString& text) {
    const QUrl url(text.trimmed(), QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    // A bare host name has an empty scheme and is refused, as is a mail or file address. The host
    // test is separate because a URL can be valid without one.
    if (!url.isValid() || (scheme != QLatin1String("http") && scheme != QLatin1String("https")) ||
        url.host().isEmpty())
        return {};
    return url;
}

void stStaticURL::openAddress() {
    const QString address = URL.isEmpty() ? text() : URL;
    const QUrl url = CheckedAddress(address);
    if (!url.isValid()) {
        qDebug().noquote() << "Corvelle : link not opened, not a web address:" << address;
        return;
    }
    ControlHooks::OpenUrl()(url);
}

// Taking the left press makes Qt send this label the release too, even one outside it, hence the
// inside test there. Other buttons are ignored and pass on to the parent.
void stStaticURL::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    setTextColour(kActiveColour);
}

void stStaticURL::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton)
        return;
    const QPoint pos = event->position().toPoint();
    if (CanvasInput::IsInside(pos, size()))
        openAddress();
    setTextColour(kLinkColour);
}

void stStaticURL::enterEvent(QEnterEvent*) {
    setTextColour(kActiveColour);
    setCursor(Qt::PointingHandCursor);
}

void stStaticURL::leaveEvent(QEvent*) {
    setTextColour(kLinkColour);
}
