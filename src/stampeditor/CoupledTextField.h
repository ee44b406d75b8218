#pragma once

// A text field coupled with a slider. It raises TextChange on every change
// of its text, typed or set by the program; the window's handler moves the
// slider. The field never rewrites what was typed.

#include <QLineEdit>
#include <QPointer>

class CoupledSlider;

class CoupledTextField : public QLineEdit {
    Q_OBJECT

public:
    explicit CoupledTextField(QWidget* parent = nullptr);

    // The partner slider; not owned (the window owns both).
    QPointer<CoupledSlider> MySlider;
    // True from a key press in the field until the key's release.
    bool DontUpdateMe = false;

    bool Event_KeyDown(const QString& key);
    void Event_KeyUp(const QString& key);
    void Event_TextChange();

signals:
    void TextChange();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
};
