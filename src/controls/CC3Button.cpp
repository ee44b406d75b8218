#include "controls/CC3Button.h"

#include "controls/Canvas3Button.h"
#include "controls/CanvasText.h"

CC3Button::CC3Button(QWidget* parent)
    : ContainerControl(parent), mTextCanvas(new CanvasText(this)),
      mIconCanvas(new Canvas3Button(mTextCanvas)) {
    resize(120, 58);
    setFocusPolicy(Qt::NoFocus);
    mTextCanvas->setGeometry(0, 0, 120, 58);
    mIconCanvas->setGeometry(9, 0, 102, 28);
    connect(mIconCanvas, &Canvas3Button::ActionMenu, this, &CC3Button::IconCanvas_ActionMenu);
}

void CC3Button::Event_Open() {
    if (mOpened)
        return;
    mOpened = true;
    if (!Icon.isNull())
        mIconCanvas->Icon = Icon;
    if (!Icon1.isNull())
        mIconCanvas->Icon1 = Icon1;
    if (!Caption.isEmpty())
        mTextCanvas->Caption = Caption;
    if (!IconCaption.isEmpty())
        mIconCanvas->IconCaption = IconCaption;
    if (HasBKColor)
        mIconCanvas->BkColor = ButtonBK;
    if (!Caption2.isEmpty())
        mTextCanvas->Caption2 = Caption2;
    mIconCanvas->HasMenu = HasMenu;
    mIconCanvas->MyContainer = this;
}

void CC3Button::showEvent(QShowEvent* event) {
    Event_Open();
    ContainerControl::showEvent(event);
}

void CC3Button::IconCanvas_ActionMenu(int) {
    emit Action(mIconCanvas->ClickIn);
}
