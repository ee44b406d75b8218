#pragma once

// The toolbar button of the application's windows, 86 x 55: a caption part
// (CanvasText) filling the container and, over its top at (9, 0), the icon part
// (CanvasButton). The window sets the properties, then the container opens
// (explicitly through Event_Open, or at its first showing) and hands them to
// the parts once; later changes reach the parts only through the parts
// themselves, Enable and the theme restyling.
//
// The container has one enabled state: enabling or disabling it, through
// Enable or setEnabled, enables or disables both parts with it.

#include "controls/ContainerControl.h"

#include <QColor>
#include <QImage>
#include <QString>

class CanvasButton;
class CanvasText;

class CC1Button : public ContainerControl {
    Q_OBJECT

public:
    explicit CC1Button(QWidget* parent = nullptr);

    QString Caption;
    QImage Icon;
    QString IconCaption;
    QColor ButtonBK{0x000000u};
    bool HasBKColor = false;
    QString Caption2;
    bool HasMenu = false;

    CanvasText* TextCanvas() const { return mTextCanvas; }
    CanvasButton* IconCanvas() const { return mIconCanvas; }

    // Hands the container's properties to its parts; runs once.
    void Event_Open();
    bool isOpen() const { return mOpened; }
    // Enables or disables the button and both its parts, then repaints.
    void Enable(bool enabled);

signals:
    // The icon part was clicked.
    void Action();
    // A stamp preset was chosen in the icon part's menu.
    void ActionMenu(qint64 presetId, const QString& presetName);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void IconCanvas_Action(const QString& captions);
    void IconCanvas_ActionMenu(qint64 presetId, const QString& presetName);

    CanvasText* mTextCanvas;
    CanvasButton* mIconCanvas;
    bool mOpened = false;
};
