// The theme applied to a window: its gradient backdrop and the restyling of
// its standard controls and toolbar containers.

#include "controls/PrefModule.h"

#include "controls/BevelButton.h"
#include "controls/CC1Button.h"
#include "controls/CC3Button.h"
#include "controls/Canvas3Button.h"
#include "controls/CanvasButton.h"
#include "controls/CanvasText.h"
#include "controls/Gradient.h"
#include "controls/ThemedWindow.h"

#include "controls/General_Utilities_Widgets.h"

#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>

namespace PrefModule {
namespace {

void SetFontSize(QWidget* control, qint64 themeSize) {
    // A size of 0 (the start value of the object size) leaves the style's.
    const int size = UsableSize(themeSize);
    if (size == 0)
        return;
    QFont font = control->font();
    font.setPointSizeF(size);
    control->setFont(font);
}

void SetColour(QWidget* control, QPalette::ColorRole role, const QColor& colour) {
    QPalette palette = control->palette();
    palette.setColor(role, colour);
    control->setPalette(palette);
}

// A toolbar container takes the caption size and the icon background.
template <class Container> void RestyleContainer(Container* container) {
    container->TextCanvas()->TextSize = UsableSize(ButtonTextSize);
    container->IconCanvas()->BkColor = ButtonBackGroundColor;
}

// The first rule whose class the control belongs to applies; a control that
// matches none is left as it is.
void RestyleControl(QWidget* control) {
    if (auto* field = qobject_cast<QLineEdit*>(control)) {
        SetFontSize(field, TextAreaFontSize);
        SetColour(field, QPalette::Base, TextAreaBackGroundColor);
        SetColour(field, QPalette::Text, TextAreaTextColor);
    } else if (auto* label = qobject_cast<QLabel*>(control)) {
        SetFontSize(label, TextAreaFontSize);
        SetColour(label, QPalette::WindowText, TextAreaTextColor);
    } else if (qobject_cast<BevelButton*>(control) || qobject_cast<QCheckBox*>(control) ||
               qobject_cast<QGroupBox*>(control)) {
        SetFontSize(control, ObjectFontSize);
    } else if (auto* button = qobject_cast<CC1Button*>(control)) {
        RestyleContainer(button);
    } else if (auto* zoom = qobject_cast<CC3Button*>(control)) {
        RestyleContainer(zoom);
    } else if (qobject_cast<QComboBox*>(control)) {
        SetFontSize(control, ObjectFontSize);
    }
}

// The window's own controls, in order: the walk goes down through plain
// containers (frames, group boxes, pages) but not into a container control or
// a composite widget, whose inner parts are not the window's controls.
void RestyleChildren(QWidget* parent) {
    for (QObject* child : parent->children()) {
        auto* control = qobject_cast<QWidget*>(child);
        if (!control || control->isWindow())
            continue;
        RestyleControl(control);
        if (qobject_cast<ContainerControl*>(control) || qobject_cast<QComboBox*>(control) ||
            qobject_cast<QAbstractSpinBox*>(control) || qobject_cast<QLineEdit*>(control))
            continue;
        if (auto* area = qobject_cast<QAbstractScrollArea*>(control)) {
            // A scroll area's page holds controls; its frame parts do not.
            if (area->viewport())
                RestyleChildren(area->viewport());
            continue;
        }
        RestyleChildren(control);
    }
}

} // namespace

void CreateRadiant(QImage& img, int lastRow) {
    Gradient::PaintRows(img, lastRow, WindowEndColor, WindowStartColor);
}

void CreateRadiantPrefWindow(QImage& img, int lastRow) {
    Gradient::PaintRows(img, lastRow, PrefWindowEndColor, PrefWindowStartColor);
}

void UpdateBackDrop(QWidget* w) {
    auto* themed = dynamic_cast<ThemedWindow*>(w);
    if (!themed || themed->backdropKind() == ThemedWindow::BackdropKind::None)
        return;
    QImage backdrop(w->size(), QImage::Format_RGB32);
    if (backdrop.isNull())
        return; // a window without area has no backdrop to shade
    if (themed->backdropKind() == ThemedWindow::BackdropKind::Prefs)
        CreateRadiantPrefWindow(backdrop, 0);
    else
        CreateRadiant(backdrop, 0);
    themed->setBackdrop(backdrop);
}

void UpdateControlInWindow(QWidget* w) {
    if (!w)
        return;
    RestyleChildren(w);
    // Every toolbar container of the window, wherever it sits, repaints with
    // the theme's caption size and icon background.
    const QList<ContainerControl*> containers =
        General_Utilities::ContainerControls<ContainerControl>(w);
    for (ContainerControl* container : containers) {
        if (auto* button = qobject_cast<CC1Button*>(container))
            RestyleContainer(button);
        else if (auto* zoom = qobject_cast<CC3Button*>(container))
            RestyleContainer(zoom);
        else
            continue;
        container->update();
    }
}

} // namespace PrefModule
