#pragma once

// The plain controls that the options form of the merge-and-index and the
// stamp-and-split windows places at their design positions: one maker each,
// so that a label, a field or a check box has the same font and colours
// wherever it stands.

#include <QFont>
#include <QString>
#include <initializer_list>

class QCheckBox;
class QColor;
class QLabel;
class QLineEdit;
class QRect;
class QWidget;

namespace DesignControls {

// The design's sizes are points of a 72-per-inch screen, one pixel each: the
// fonts take the same pixel sizes, so that every caption fits its control as
// designed. The small and regular system fonts of the design are 11 of them.
QFont Font();

// A plain-text caption.
QLabel* MakeLabel(QWidget* parent, const QString& name, const QRect& geometry, const QString& text);

// A field in black on white whatever the theme, with a grey hint while empty.
QLineEdit* MakeField(QWidget* parent, const QString& name, const QRect& geometry,
                     const QString& hint);

QCheckBox* MakeCheckBox(QWidget* parent, const QString& name, const QRect& geometry,
                        const QString& text);

// Gives a label or any plain control its own text colour, whatever the
// desktop's colours.
void SetTextColour(QWidget* control, const QColor& colour);

// Enables or disables the controls one box governs; each keeps its value.
void SetEnabled(std::initializer_list<QWidget*> controls, bool enabled);

} // namespace DesignControls
