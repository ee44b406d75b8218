#pragma once

// The zoom control of the document window, 120 x 55: a caption part
// (CanvasText) filling the container and, over its top at (9, 0), a
// three-segment button (Canvas3Button). Its Action carries the segment of each
// release inside the icon part: 1, 2, 3, or 0 on a divider line. Like the
// toolbar button, it hands its properties to the parts once, when it opens;
// unlike it, it leaves the caption at the default size until the theme
// restyles the window.

#include "controls/ContainerControl.h"

#include <QColor>
#include <QImage>
#include <QString>

class Canvas3Button;
class CanvasText;

class CC3Button : public ContainerControl {
    Q_OBJECT

public:
    explicit CC3Button(QWidget* parent = nullptr);

    QString Caption;
    QImage Icon;
    QString IconCaption;
    QColor ButtonBK{0x000000u};
    bool HasBKColor = false;
    QString Caption2;
    bool HasMenu = false;
    QImage Icon1;

    CanvasText* TextCanvas() const { return mTextCanvas; }
    Canvas3Button* IconCanvas() const { return mIconCanvas; }

    // Hands the container's properties to its parts; runs once.
    void Event_Open();
    bool isOpen() const { return mOpened; }

signals:
    void Action(int segment);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void IconCanvas_ActionMenu(int segment);

    CanvasText* mTextCanvas;
    Canvas3Button* mIconCanvas;
    bool mOpened = false;
};
