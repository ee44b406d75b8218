#pragma once

// The interface settings window: the colours and font sizes of the theme
// (controls/PrefModule.h), edited in place. Each edit goes into the theme at
// once; Apply re-styles the open windows of the main kinds, Default puts the
// default theme back, re-styles and closes. Closing restores nothing and
// nothing is stored: the theme lives in memory only.
//
// The 45 controls are made from one table, in creation order (Controls());
// the 17 that stand for a theme value are bound to it by a second table
// (Bindings()). Which windows Apply and Default re-style is the
// application's business: it hands the window a function that does it.
//
// Bodies by concern:
//   wReglages.cpp           the window and its controls, built from the table
//   wReglages_Actions.cpp   the swatches, the size fields and the buttons

#include <QColor>
#include <QDialog>
#include <QRect>

#include <functional>
#include <span>

class ColorCanvas;
class QLineEdit;

class wReglages : public QDialog {
    Q_OBJECT

public:
    enum class Kind { GroupBox, Label, ColorCanvas, TextField, BevelButton, PushButton };

    // One control: its name, class, the group box that holds it (nullptr for
    // the window), its place in window coordinates, its caption or text and
    // its place in the focus order among the controls of its group.
    struct ControlRow {
        const char* name;
        Kind kind;
        const char* group;
        QRect rect;
        const char* caption;
        int tab;
    };
    // A control that shows and edits a theme value: a swatch's colour or a
    // size field's number, and for the two gradient swatches the label that
    // shows their colour as text.
    struct Binding {
        const char* control;
        QColor* colour;
        qint64* size;
        const char* colourLabel;
    };

    static std::span<const ControlRow> Controls();
    static std::span<const Binding> Bindings();

    // `updateOpenWindows` re-styles the open windows with the theme (Apply,
    // Default).
    explicit wReglages(std::function<void()> updateOpenWindows, QWidget* parent = nullptr);

    // The control of that name, as its class; nullptr when there is none.
    template <class T> T* Control(const char* name) const {
        return findChild<T*>(QLatin1String(name));
    }

    void bApply_Action();
    void bDefault_Action();
    void PCancel_Action();

protected:
    // Escape presses the hidden cancel button.
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void CreateControls();
    QWidget* CreateControl(const ControlRow& row);
    void SetTabOrder();
    void BindControls();
    void BindSwatch(const Binding& binding);
    void BindSizeField(const Binding& binding);
    void Swatch_Open(const Binding& binding);
    void Swatch_MouseDown(const Binding& binding);
    void SizeField_TextChange(const Binding& binding);

    std::function<void()> updateOpenWindows_;
};
