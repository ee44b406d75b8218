#pragma once

// A clickable colour swatch. A press opens the colour picker with MyColor;
// a confirmed colour replaces MyColor and repaints the swatch. After the
// picker has closed, confirmed or cancelled, MouseDown is raised with the
// press position, so the owner reads MyColor back there.
//
// The swatch is painted as a rectangle from (1, 1) of the control's full size,
// outlined in black: column 0 and row 0 stay unpainted, and only the top and
// left lines of the outline are inside the control.

#include <QColor>
#include <QString>
#include <QWidget>

class ColorCanvas : public QWidget {
    Q_OBJECT

public:
    explicit ColorCanvas(QWidget* parent = nullptr);

    // The picker's prompt.
    static QString kSelectColor();

    QColor MyColor{0x000000u};

    // Raises Open; runs once, at the first showing unless called before.
    void Event_Open();

    void paintTo(QPainter& p, QSize size) const;

signals:
    void MouseDown(int x, int y);
    void Open();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    bool mOpened = false;
};
