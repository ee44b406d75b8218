#include "controls/CC1Button.h"

#include "controls/CanvasButton.h"
#include "controls/CanvasText.h"
#include "controls/PrefModule.h"

CC1Button::CC1Button(QWidget* parent)
    : ContainerControl(parent), mTextCanvas(new CanvasText(this)),
      mIconCanvas(new CanvasButton(mTextCanvas)) {
    // Design: 86 x 58 (the windows make it 55 high, which cuts the caption
    // part's lowest rows), transparent, no focus.
    resize(86, 58);
    setFocusPolicy(Qt::NoFocus);
    mTextCanvas->setGeometry(0, 0, 86, 58);
    mIconCanvas->setGeometry(9, 0, 71, 28);
    connect(mIconCanvas, &CanvasButton::Action, this, &CC1Button::IconCanvas_Action);
    connect(mIconCanvas, &CanvasButton::ActionMenu, this, &CC1Button::IconCanvas_ActionMenu);
}

void CC1Button::Event_Open() {
    if (mOpened)
        return;
    mOpened = true;
    if (!Icon.isNull())
        mIconCanvas->Icon = Icon;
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
    mTextCanvas->TextSize = PrefModule::ButtonTextSize;
}

void CC1Button::showEvent(QShowEvent* event) {
    Event_Open();
    ContainerControl::showEvent(event);
}

void CC1Button::Enable(bool enabled) {
    // Qt carries the container's enabled state down to its parts, so the
    // container and the parts can never disagree.
    setEnabled(enabled);
    update();
}

void CC1Button::IconCanvas_Action(const QString&) {
    emit Action();
}

void CC1Button::IconCanvas_ActionMenu(qint64 presetId, const QString& presetName) {
    emit ActionMenu(presetId, presetName);
}
