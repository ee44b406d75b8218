#pragma once

// A slider that writes its value into its partner field whenever the user
// moves it: by dragging, from the keyboard or with the wheel. A value set by
// the program writes nothing, so the field's own change (which sets the
// slider) never echoes back over what is being typed.

#include <QPointer>
#include <QSlider>

class CoupledTextField;

class CoupledSlider : public QSlider {
    Q_OBJECT

public:
    explicit CoupledSlider(QWidget* parent = nullptr);

    // The partner field; not owned (the window owns both).
    QPointer<CoupledTextField> MyTextField;
    // True from a mouse press on the slider until its release.
    bool DontUpdateMe = false;

    bool Event_MouseDown(int x, int y);
    void Event_MouseUp(int x, int y);
    void Event_ValueChanged();

signals:
    // Raised after every change of the value, after the field was written.
    void ValueChanged();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void UserMoved();
};
