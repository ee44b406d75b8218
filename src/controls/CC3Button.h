#pragma once

// The zoom control of the document window, 120 x 55: a caption part filling
// the container and, over its top at (9, 0), a three-segment button
// (Canvas3Button). Its Action carries the segment of each release inside the
// icon part: 1, 2, 3, or 0 on a divider line. Unlike the toolbar button it
// leaves the caption at the default size until the theme restyles the window.

#include "controls/ToolbarContainer.h"

class Canvas3Button;

class CC3Button : public ToolbarContainer {
    Q_OBJECT

public:
    explicit CC3Button(QWidget* parent = nullptr);

    // Picture of the right segment.
    QImage Icon1;

    Canvas3Button* IconCanvas() const { return mIconCanvas; }

signals:
    void Action(int segment);

protected:
    void openParts() override;

private:
    void IconCanvas_ActionMenu(int segment);

    Canvas3Button* mIconCanvas;
};
