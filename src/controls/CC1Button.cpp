#include "controls/CC1Button.h"

#include "controls/CanvasButton.h"
#include "controls/PrefModule.h"

CC1Button::CC1Button(QWidget* parent)
    : ToolbarContainer(QSize(86, 58), parent), mIconCanvas(new CanvasButton(TextCanvas())) {
    mIconCanvas->setGeometry(9, 0, 71, 28);
    connect(mIconCanvas, &CanvasButton::Action, this, &CC1Button::IconCanvas_Action);
    connect(mIconCanvas, &CanvasButton::ActionMenu, this, &CC1Button::IconCanvas_ActionMenu);
}

void CC1Button::openParts() {
    handOverTo(mIconCanvas);
    TextCanvas()->TextSize = PrefModule::UsableSize(PrefModule::ButtonTextSize);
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
