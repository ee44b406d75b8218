#include "windowkit/DocListContent.h"

#include "controls/PrefModule.h"

#include <QPaintEvent>
#include <QPainter>

DocListContent::DocListContent(QImage& backdrop, std::function<void()> resized, QWidget* parent)
    : QWidget(parent), backdrop_(backdrop), resized_(std::move(resized)) {}

void DocListContent::setBackdrop(const QImage& backdrop) {
    backdrop_ = backdrop;
    update();
}

void DocListContent::paintEvent(QPaintEvent* event) {
    QPainter p(this);
    // Before the first backdrop, and below one made for a smaller size, the
    // gradient's lighter end fills in.
    DrawBackdrop(p, event->rect(), backdrop_, PrefModule::WindowStartColor);
}

void DocListContent::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (resized_)
        resized_();
}
