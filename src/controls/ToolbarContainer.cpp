/*
 * Gathers settings while closed, then passes them on once: the captions to the caption part here,
 * the rest through the subclass's openParts, which can call handOverTo for its icon part.
 */
#include "controls/ToolbarContainer.h"

ToolbarContainer::ToolbarContainer(QSize design, QWidget* parent)
    : ContainerControl(parent), mTextCanvas(new CanvasText(this)) {
    // Transparent, without focus; the windows make the containers 55 high,
    // which cuts the caption part's lowest rows.
    resize(design);
    setFocusPolicy(Qt::NoFocus);
    mTextCanvas->setGeometry(QRect(QPoint(0, 0), design));
}

void ToolbarContainer::Event_Open() {
    if (mOpened)
        return;
    // Set before openParts, so a nested call during the hand-over returns at once.
    mOpened = true;
    if (!Caption.isEmpty())
        mTextCanvas->Caption = Caption;
    if (!Caption2.isEmpty())
        mTextCanvas->Caption2 = Caption2;
    openParts();
}

void ToolbarContainer::showEvent(QShowEvent* event) {
    Event_Open();
    ContainerControl::showEvent(event);
}

void ToolbarContainer::handOverTo(ToolbarIconPart* icon) {
    if (!Icon.isNull())
        icon->Icon = Icon;
    if (!IconCaption.isEmpty())
        icon->IconCaption = IconCaption;
    // The default ButtonBK is itself a valid black, so only the flag tells whether a colour was
    // chosen.
    if (HasBKColor)
        icon->BkColor = ButtonBK;
    icon->HasMenu = HasMenu;
    icon->MyContainer = this;
}
