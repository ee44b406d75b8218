/*
 * Makes labels, fields and check boxes that share one 11-pixel font and are owned by the parent
 * they are given, and adjusts the colour or enabled state of controls that already exist. Object
 * names are set so that a control can be found again by name.
 */
#include "controls/DesignControls.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>

namespace DesignControls {

QFont Font() {
    QFont font = QApplication::font();
    font.setPixelSize(11);
    return font;
}

QLabel* MakeLabel(QWidget* parent, const QString& name, const QRect& geometry,
                  const QString& text) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setGeometry(geometry);
    // Markup in a caption is shown as typed; automatic detection could render it as rich text.
    label->setTextFormat(Qt::PlainText);
    label->setFont(Font());
    return label;
}

QLineEdit* MakeField(QWidget* parent, const QString& name, const QRect& geometry,
                     const QString& hint) {
    auto* field = new QLineEdit(parent);
    field->setObjectName(name);
    field->setGeometry(geometry);
    field->setPlaceholderText(hint);
    field->setFont(Font());
    QPalette palette = field->palette();
    // No colour group is named, so the colour covers the disabled state too and a disabled field
    // stays black on white.
    palette.setColor(QPalette::Base, Qt::white);
    palette.setColor(QPalette::Text, Qt::black);
    field->setPalette(palette);
    return field;
}

QCheckBox* MakeCheckBox(QWidget* parent, const QString& name, const QRect& geometry,
                        const QString& text) {
    auto* box = new QCheckBox(text, parent);
    box->setObjectName(name);
    box->setGeometry(geometry);
    box->setFont(Font());
    return box;
}

void SetTextColour(QWidget* control, const QColor& colour) {
    QPalette palette = control->palette();
    // Labels draw with WindowText; a line edit draws its text with Text, which stays unchanged
    // here.
    palette.setColor(QPalette::WindowText, colour);
    control->setPalette(palette);
}

void SetEnabled(std::initializer_list<QWidget*> controls, bool enabled) {
    for (QWidget* control : controls)
        control->setEnabled(enabled);
}

} // namespace DesignControls
