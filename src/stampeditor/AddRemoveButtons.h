#pragma once

// An add half and a remove half drawn from six pictures, 45 x 20 points. A
// click raises Add or Remove for the enabled half under the pointer when the
// button is released; a disabled half shows its disabled picture and ignores
// the mouse. The half under a held button is drawn pressed.

#include <QWidget>

class QPainter;

class AddRemoveButtons : public QWidget {
    Q_OBJECT

public:
    explicit AddRemoveButtons(QWidget* parent = nullptr);

    bool AddEnabled() const { return mAddEnabled; }
    bool RemoveEnabled() const { return mRemoveEnabled; }
    void setAddEnabled(bool enabled);
    void setRemoveEnabled(bool enabled);

    // The half drawn pressed: 0 none, 1 add, 2 remove.
    int mButton = 0;

    // Draws the control.
    void Update(QPainter& g) const;

    // The mouse, in the control's own coordinates.
    void Event_MouseDown(int x, int y);
    void Event_MouseDrag(int x, int y);
    void Event_MouseUp(int x, int y);

signals:
    void Add();
    void Remove();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    // The half an x falls in and is enabled: 1, 2 or 0.
    int HalfAt(int x) const;

    bool mAddEnabled = true;
    bool mRemoveEnabled = true;
};
