#pragma once

// What the two toolbar containers share: the properties a window sets before
// the container opens, the caption part filling the container, and the single
// hand-over of the properties to the parts when it opens (explicitly through
// Event_Open, or at its first showing). Properties changed afterwards reach
// the parts only through the parts themselves and the theme restyling.

#include "controls/CanvasText.h"
#include "controls/ContainerControl.h"
#include "controls/ToolbarIconPart.h"

#include <QColor>
#include <QImage>
#include <QString>

class ToolbarContainer : public ContainerControl {
    Q_OBJECT

public:
    QString Caption;
    QImage Icon;
    QString IconCaption;
    QColor ButtonBK{0x000000u};
    bool HasBKColor = false;
    QString Caption2;
    bool HasMenu = false;

    CanvasText* TextCanvas() const { return mTextCanvas; }

    // Hands the container's properties to its parts; runs once.
    void Event_Open();
    bool isOpen() const { return mOpened; }

protected:
    // A container of the given design size whose caption part fills it.
    explicit ToolbarContainer(QSize design, QWidget* parent);

    // The container-specific part of the hand-over.
    virtual void openParts() = 0;

    // The settings both icon parts take from the container.
    void handOverTo(ToolbarIconPart* icon);

    void showEvent(QShowEvent* event) override;

private:
    CanvasText* mTextCanvas;
    bool mOpened = false;
};
