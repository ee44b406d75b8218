#pragma once

// Small makers of the controls of the editor windows: each places a control
// under its parent at window coordinates (the content widget marked with the
// property "mqFrame" is the window's origin) and names it.

#include "controls/BackdropContent.h"
#include "controls/BevelButton.h"
#include "controls/ColorCanvas.h"
#include "controls/ThemedWindow.h"

#include <QCheckBox>
#include <QFontDatabase>
#include <QGroupBox>
#include <QIcon>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>

#include <utility>

namespace FormControls {

// A window's content area over the theme's backdrop.
using BackdropContent = ::BackdropContent;

// Where a parent lies in the window's content area (the widget marked as
// the frame), so that controls are placed by window coordinates.
inline QPoint WindowOrigin(const QWidget* parent) {
    QPoint origin;
    for (; parent && !parent->property("mqFrame").toBool(); parent = parent->parentWidget())
        origin += parent->pos();
    return origin;
}

// Makes a control of class W under parent at window coordinates.
template <class W, class... Args>
W* Make(QWidget* parent, int x, int y, int w, int h, const char* name, Args&&... args) {
    auto* control = new W(std::forward<Args>(args)..., parent);
    control->setObjectName(QString::fromLatin1(name));
    control->setGeometry(QRect(QPoint(x, y) - WindowOrigin(parent), QSize(w, h)));
    return control;
}

inline QLabel* Label(QWidget* parent, const QString& text, int x, int y, int w, const char* name) {
    return Make<QLabel>(parent, x, y, w, 20, name, text);
}

inline QLineEdit* Field(QWidget* parent, int x, int y, int w, const char* name) {
    return Make<QLineEdit>(parent, x, y, w, 22, name);
}

template <class S>
S* Slider(QWidget* parent, int x, int y, int w, int min, int max, int page, const char* name) {
    auto* slider = Make<S>(parent, x, y, w, 23, name);
    slider->setOrientation(Qt::Horizontal);
    slider->setRange(min, max);
    slider->setValue(min);
    slider->setSingleStep(1);
    slider->setPageStep(page);
    slider->setTracking(true);
    return slider;
}

inline QCheckBox* Check(QWidget* parent, const QString& text, int x, int y, int w,
                        const char* name) {
    return Make<QCheckBox>(parent, x, y, w, 20, name, text);
}

inline BevelButton* Bevel(QWidget* parent, const QString& text, int x, int y, int w, int h,
                          const char* name) {
    auto* button = Make<BevelButton>(parent, x, y, w, h, name);
    button->setText(text);
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

inline BevelButton* Toggle(QWidget* parent, const QString& text, int x, int y, const char* name,
                           void (QFont::*style)(bool)) {
    auto* button = Bevel(parent, text, x, y, 40, 22, name);
    button->setCheckable(true);
    QFont font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    font.setPointSize(13);
    (font.*style)(true);
    button->setFont(font);
    return button;
}

inline BevelButton* IconButton(QWidget* parent, const QImage& icon, int x, int y, int w, int h,
                               const char* name) {
    auto* button = Bevel(parent, QString(), x, y, w, h, name);
    button->setIcon(QIcon(QPixmap::fromImage(icon)));
    button->setIconSize(QSize(w - 2, h - 2));
    return button;
}

inline ColorCanvas* Swatch(QWidget* parent, int x, int y, const char* name) {
    auto* swatch = Make<ColorCanvas>(parent, x, y, 58, 22, name);
    swatch->setFocusPolicy(Qt::NoFocus);
    return swatch;
}

inline QGroupBox* Group(QWidget* parent, const QString& title, int x, int y, int w, int h,
                        const char* name) {
    return Make<QGroupBox>(parent, x, y, w, h, name, title);
}

} // namespace FormControls
