#pragma once

// A label that behaves as a web link: blue and underlined at rest, red while
// the pointer is over it or presses it, with the pointing-finger cursor. A
// click released inside opens URL (or the label's text when URL is empty)
// with the desktop's default handler, and only when it is a valid http or
// https address; anything else is ignored. Nothing is ever run through a
// shell.

#include <QLabel>
#include <QString>
#include <QUrl>

class stStaticURL : public QLabel {
    Q_OBJECT

public:
    explicit stStaticURL(QWidget* parent = nullptr);

    // The address a click opens; when empty, the label's own text is opened.
    QString URL;

    // Link colour and underline; the constructor applies them already.
    void Event_Open();

    // The address to open for text, or an invalid URL when it is not a
    // well-formed http or https address.
    static QUrl CheckedAddress(const QString& text);

    QColor textColour() const;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void setTextColour(const QColor& colour);
    void openAddress();
};
