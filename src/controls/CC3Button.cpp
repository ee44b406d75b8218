/*
 * Lays the three-segment icon part over the caption canvas and passes its releases on as the
 * container's own Action.
 */
#include "controls/CC3Button.h"

#include "controls/Canvas3Button.h"

CC3Button::CC3Button(QWidget* parent)
    : ToolbarContainer(QSize(120, 58), parent), mIconCanvas(new Canvas3Button(TextCanvas())) {
    mIconCanvas->setGeometry(9, 0, 102, 28);
    connect(mIconCanvas, &Canvas3Button::ActionMenu, this, &CC3Button::IconCanvas_ActionMenu);
}

void CC3Button::openParts() {
    handOverTo(mIconCanvas);
    // An unset Icon1 leaves the icon part's picture as it is.
    if (!Icon1.isNull())
        mIconCanvas->Icon1 = Icon1;
}

void CC3Button::IconCanvas_ActionMenu(int) {
    emit Action(mIconCanvas->ClickIn);
}
