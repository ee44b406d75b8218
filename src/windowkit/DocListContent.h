#pragma once

// The area of the document list window below its menu bar, in which the
// controls are placed at their design positions. It takes the theme's
// backdrop at its own size and paints it behind the controls; the window
// keeps the picture (BackDropPic).

#include "controls/ThemedWindow.h"

#include <QWidget>

#include <functional>

class DocListContent : public QWidget, public ThemedWindow {
    Q_OBJECT

public:
    // `backdrop` is the window's picture; `resized` runs after each change
    // of size.
    DocListContent(QImage& backdrop, std::function<void()> resized, QWidget* parent);

    BackdropKind backdropKind() const override { return BackdropKind::Window; }
    void setBackdrop(const QImage& backdrop) override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QImage& backdrop_;
    std::function<void()> resized_;
};
