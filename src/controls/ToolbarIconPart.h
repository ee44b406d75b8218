#pragma once

// What the icon parts of the two toolbar containers (CanvasButton and
// Canvas3Button) share: the settings the container hands over when it opens,
// the rounded body, and the held press.
//
// A left press holds the part and highlights it. While it is held, the
// highlight follows the pointer out of the part and back in; the release ends
// the press wherever it falls. A press from x = 45 on, on a part with a menu,
// pops the menu up instead: the pop-up takes the release, so the press ends
// when the menu closes and the part never stays highlighted.

#include <QColor>
#include <QImage>
#include <QPointer>
#include <QString>
#include <QWidget>

class QPainter;

class ToolbarIconPart : public QWidget {
    Q_OBJECT

public:
    // A press from this x on opens the menu of a part that has one.
    static constexpr int kMenuFrom = 45;

    // Drawn at its natural size.
    QImage Icon;
    bool HasMenu = false;
    // Handed over by the container; each part says whether it draws it.
    QString IconCaption;
    // Fill colour of the idle body.
    QColor BkColor{0x000000u};
    // x of the press.
    int LastX = 0;
    // The enclosing container, used to place the pop-up on screen.
    QPointer<QWidget> MyContainer;

    bool highlighted() const { return mHighlight; }
    bool down() const { return mDown; }

protected:
    explicit ToolbarIconPart(QWidget* parent);

    // Fills r in colour with the body's 16 x 16 corner ellipses.
    static void FillRounded(QPainter& p, const QRectF& r, const QColor& colour);

    // The part's own state for a press that begins at x, set before the
    // repaint is requested.
    virtual void pressBegun(int x);
    // A press at x >= kMenuFrom on a part with a menu: pops the menu up and
    // ends the press once it has closed.
    virtual void menuPress() = 0;
    // The release of a held press, inside the part or not; the part is no
    // longer down.
    virtual void released(QPoint pos) = 0;
    // Ends the press: nothing held, nothing highlighted, repainted.
    virtual void endPress();

    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

    bool mHighlight = false;
    bool mDown = false;
};
