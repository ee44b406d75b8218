/*
 * Sets DontUpdateMe before QLineEdit handles a key press, so the flag is already true when the
 * typed character raises TextChange. Text set by the program raises the same signal without
 * touching the flag.
 */
#include "stampeditor/CoupledTextField.h"

#include <QKeyEvent>

CoupledTextField::CoupledTextField(QWidget* parent) : QLineEdit(parent) {
    connect(this, &QLineEdit::textChanged, this, [this] { Event_TextChange(); });
}

bool CoupledTextField::Event_KeyDown(const QString&) {
    DontUpdateMe = true;
    return false;
}

void CoupledTextField::Event_KeyUp(const QString&) {
    DontUpdateMe = false;
}

void CoupledTextField::Event_TextChange() {
    emit TextChange();
}

void CoupledTextField::keyPressEvent(QKeyEvent* event) {
    Event_KeyDown(event->text());
    QLineEdit::keyPressEvent(event);
}

void CoupledTextField::keyReleaseEvent(QKeyEvent* event) {
    Event_KeyUp(event->text());
    QLineEdit::keyReleaseEvent(event);
}
