#pragma once

// What the two drawn scroll bars of the page view (HorizontalScroll,
// VerticalScroll) share: a canvas that draws its own track and knob and keeps
// a real Value in Minimum to Maximum.
//
// The knob position KnobValue, in pixels along the track, is the state the
// user moves: a drag (and, on the vertical bar, a wheel turn) moves the knob
// and derives Value from it (CalcValue); opening and a change of size place
// the knob from Value (CalcKnob). The knob has a fixed length; it does not
// show how much of the page is visible. ValueChanged reports Value truncated
// toward zero, and only when it differs from the last value reported.
//
// The knob never leaves its track and Value never leaves Minimum to Maximum
// (ScrollTrack): a click beyond the end of the travel gives Maximum. Style 0
// is a picture slider, style 1 a thin grey bar; other styles draw and compute
// nothing.
//
// The track is drawn once into a picture as large as the control, rebuilt
// when the size changes; a paint copies it and draws the knob picture. While
// its window is inactive the bar is disabled and shows its disabled knob.

#include "pageview/ScrollTrack.h"

#include <QImage>
#include <QWidget>

class DrawnScrollBar : public QWidget {
    Q_OBJECT

public:
    // Colours of the tracks (red, green, blue).
    static constexpr QRgb kThinTrackFill = 0x555555u;
    static constexpr QRgb kTrackBorder = 0x3D3D3Du;
    static constexpr QRgb kPictureGrooveFill = 0x6F6F6Fu;

    // Knob position along the track, in pixels (the class says which edge).
    int KnobValue = 0;
    // Knob length along the track: 12 in style 1, the width of the picture
    // knob in style 0; set when the track is built.
    int LargeurKnob = 0;
    int Minimum = 0;
    int Maximum = 100;
    // Origin of the track in the control.
    int xoffset = 0;
    int yoffset = 0;
    // The value last reported through ValueChanged, truncated toward zero.
    int LastValue = 0;
    // True from a press on the bar to its release.
    bool IsDown = false;
    // 0 picture slider, 1 thin bar.
    int Style = 0;
    // The control's size when the track was last built.
    int OldWidth = 0;
    int OldHeight = 0;

    double Value() const { return mValue; }
    // Stores the value, kept within Minimum to Maximum; reports nothing and
    // requests no redraw. Each class says whether the knob follows.
    virtual void SetValue(double value);

    // Derives Value from the knob and reports a change.
    void CalcValue();
    // Derives the knob from Value.
    void CalcKnob();
    // Builds the track picture, LargeurKnob and the origin for the style and
    // the size.
    virtual void InitBKPic() = 0;
    // InitBKPic, then CalcKnob.
    void Init();
    void IsResized();
    // Init, then Open, then whatever the class does at opening. Runs once: at
    // the first showing, unless called before.
    void Event_Open();

    // The arithmetic of this bar as it stands.
    ScrollTrack track() const;

signals:
    // Value, truncated toward zero, when it differs from the last reported.
    void ValueChanged(int value);
    // At every release of a press on the bar.
    void MouseUp();
    // While the bar opens.
    void Open();

protected:
    explicit DrawnScrollBar(QWidget* parent);

    // The kind of track for the current style.
    virtual ScrollTrack::Kind trackKind() const = 0;
    // The pointer's coordinate along the track, and the track's length.
    virtual int alongTrack(QPoint pos) const = 0;
    virtual int trackLength() const = 0;
    // Where the knob picture's top-left corner goes.
    virtual QPointF knobCorner() const = 0;
    virtual void opened() {}

    // A new track picture as large as the control, transparent, so that only
    // the track shows over whatever lies behind the bar.
    QImage newTrackPicture() const;
    // A rounded rectangle with 2 x 2 corner arcs: filled, then outlined.
    static void drawTrackRect(QImage& picture, const QRectF& rect, QRgb fill);
    // Takes the built track; the size it was built for becomes OldWidth and
    // OldHeight.
    void setTrackPicture(const QImage& picture);
    // The knob picture for the style and the state; null for other styles.
    QImage knobPicture() const;

    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool event(QEvent* event) override;

    double mValue = 0;

private:
    void reportValue();

    QImage TheBKPic;
    bool mOpened = false;
};
