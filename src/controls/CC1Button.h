#pragma once

// The toolbar button of the application's windows, 86 x 55: a caption part
// filling the container and, over its top at (9, 0), the icon part
// (CanvasButton). A click on the icon part raises Action; a preset chosen in
// its menu raises ActionMenu with the preset's ID and name.
//
// The container has one enabled state: enabling or disabling it, through
// Enable or setEnabled, enables or disables both parts with it.

#include "controls/ToolbarContainer.h"

class CanvasButton;

class CC1Button : public ToolbarContainer {
    Q_OBJECT

public:
    explicit CC1Button(QWidget* parent = nullptr);

    CanvasButton* IconCanvas() const { return mIconCanvas; }

    // Enables or disables the button and both its parts, then repaints.
    void Enable(bool enabled);

signals:
    // The icon part was clicked.
    void Action();
    // A stamp preset was chosen in the icon part's menu.
    void ActionMenu(qint64 presetId, const QString& presetName);

protected:
    void openParts() override;

private:
    void IconCanvas_Action(const QString& captions);
    void IconCanvas_ActionMenu(qint64 presetId, const QString& presetName);

    CanvasButton* mIconCanvas;
};
