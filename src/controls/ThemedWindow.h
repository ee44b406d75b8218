#pragma once

// What the theme needs of a window that takes a gradient backdrop. The
// document window, the document list, the picture converter, the stamp window
// and the round-stamp designer shade between the window colours of the theme;
// the preferences window between its own two colours. A window implements
// this next to its QWidget base; the theme never includes a window header.

#include <QImage>
#include <QPainter>
#include <QRect>

class ThemedWindow {
public:
    enum class BackdropKind { None, Window, Prefs };

    virtual ~ThemedWindow() = default;

    // Which shading the window takes; None leaves its backdrop alone.
    virtual BackdropKind backdropKind() const = 0;
    // Takes a new backdrop of the window's size; the window keeps it and
    // paints it behind its controls from then on.
    virtual void setBackdrop(const QImage& backdrop) = 0;

    // Paints a backdrop at the window's top-left corner over area; what it
    // does not cover (the window grew since it was made) takes rest.
    static void DrawBackdrop(QPainter& p, const QRect& area, const QImage& backdrop,
                             const QColor& rest) {
        p.fillRect(area, rest);
        if (!backdrop.isNull())
            p.drawImage(QPoint(0, 0), backdrop);
    }

    // Paints a backdrop stretched over the whole area, at every size, on
    // `rest` (which shows through where the picture is transparent).
    static void DrawStretchedBackdrop(QPainter& p, const QRect& area, const QImage& backdrop,
                                      const QBrush& rest) {
        p.fillRect(area, rest);
        if (!backdrop.isNull()) {
            p.setRenderHint(QPainter::SmoothPixmapTransform);
            p.drawImage(area, backdrop);
        }
    }
};
