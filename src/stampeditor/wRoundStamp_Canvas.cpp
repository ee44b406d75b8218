// The drawing canvas: the seal over a white ground in a grey frame, and the
// pointer's canvas coordinates in the label under it.

#include "stampeditor/wRoundStamp.h"

#include "stampeditor/SealCanvas.h"

#include <QLabel>
#include <QPainter>

void wRoundStamp::Canvas1_Paint(QPainter& g) {
    const QRect area(0, 0, Canvas1->width(), Canvas1->height());
    g.fillRect(area, QColor(255, 255, 255));
    g.setPen(QColor(187, 187, 187));
    g.drawRect(area.adjusted(0, 0, -1, -1));
    if (!TextPic.isNull())
        g.drawImage(QPoint(0, 0), TextPic);
}

void wRoundStamp::Canvas1_MouseMove(int x, int y) {
    LXY->setText(QString::number(x) + QStringLiteral(", ") + QString::number(y));
}

bool wRoundStamp::Canvas1_MouseDown(int, int) {
    return true;
}

void wRoundStamp::Canvas1_MouseEnter() {
    LXY->show();
}

void wRoundStamp::Canvas1_MouseExit() {
    LXY->hide();
    LXY->clear();
}
