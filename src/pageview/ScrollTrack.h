#pragma once

// The arithmetic of the drawn scroll bars, without a widget: where the knob
// may stand along the track, where a drag or a wheel turn puts it, and how a
// knob position and a value follow from each other.
//
// Two promises hold for every result: a knob position lies on the track
// (FirstKnob to LastKnob) and a value lies in Minimum to Maximum. A click or a
// wheel turn beyond the end of the travel therefore gives Maximum, never a
// value that would scroll the page past its edge. A track whose bounds are
// equal, or that is not longer than its knob, holds Minimum with the knob at
// its start.

#include <optional>

struct ScrollTrack {
    // How knob and value are related; one per class and drawing style.
    enum class Kind {
        // The knob's left edge travels from 0 to W - K.
        Horizontal,
        // Style 0: the knob's centre travels from 0 to H - K.
        VerticalPicture,
        // Style 1: the knob's centre travels from K / 2 to H - K / 2 for the
        // range; the knob may stand from 0 to H - K / 2.
        VerticalThin,
        // Any other style: nothing is computed.
        None,
    };

    Kind kind = Kind::None;
    // The control's size along the track (W or H), in pixels.
    int length = 0;
    // The knob's length along the track (LargeurKnob).
    int knob = 0;
    int minimum = 0;
    int maximum = 0;

    // The knob's first and last positions.
    int FirstKnob() const { return 0; }
    int LastKnob() const;
    // The position on the track nearest to knobValue.
    int ClampKnob(int knobValue) const;
    // The value nearest to value within Minimum to Maximum; Minimum for a
    // value that is not a number.
    double ClampValue(double value) const;

    // The value of a knob position (CalcValue); none for Kind::None.
    std::optional<double> ValueFromKnob(int knobValue) const;
    // The knob position of a value (CalcKnob), truncated toward zero; none for
    // Kind::None.
    std::optional<int> KnobFromValue(double value) const;

    // The knob position while the pointer is dragged to `pointer` along the
    // track: the knob is centred on the pointer and kept on the track.
    int DragKnob(int pointer, int current) const;
    // The knob position after a wheel turn of deltaY units (positive: down),
    // 4 pixels of travel per unit.
    int WheelKnob(int current, int deltaY) const;

private:
    int travel() const { return length - knob; }
    int half() const { return knob / 2; }
};
