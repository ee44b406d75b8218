#pragma once

// Keys sent straight to a widget, as the window system would deliver them,
// for the widget tests of every folder.

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QString>
#include <QWidget>

namespace KeyInput {

// Types `text` into `field` key by key, as the user would.
inline void TypeText(QWidget& field, const QString& text) {
    for (const QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QCoreApplication::sendEvent(&field, &press);
    }
}

// Types `text` over all that `field` holds: everything selected, erased with
// Backspace, then `text` key by key.
inline void TypeOver(QLineEdit& field, const QString& text) {
    field.selectAll();
    QKeyEvent erase(QEvent::KeyPress, Qt::Key_Backspace, Qt::NoModifier);
    QCoreApplication::sendEvent(&field, &erase);
    TypeText(field, text);
}

} // namespace KeyInput
