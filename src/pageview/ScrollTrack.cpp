#include "pageview/ScrollTrack.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int kWheelPixels = 4;

int Truncate(double x) {
    return static_cast<int>(std::trunc(x));
}

} // namespace

int ScrollTrack::LastKnob() const {
    int last = travel();
    // The thin vertical knob is centred on its position and may reach the
    // bottom of the control.
    if (kind == Kind::VerticalThin)
        last = Truncate(length - knob * 0.5);
    return std::max(last, FirstKnob());
}

int ScrollTrack::ClampKnob(int knobValue) const {
    if (kind == Kind::None)
        return knobValue;
    return std::clamp(knobValue, FirstKnob(), LastKnob());
}

double ScrollTrack::ClampValue(double value) const {
    if (std::isnan(value) || maximum <= minimum)
        return minimum;
    return std::clamp(value, double(minimum), double(maximum));
}

std::optional<double> ScrollTrack::ValueFromKnob(int knobValue) const {
    const long long range = static_cast<long long>(maximum) - minimum;
    if (kind == Kind::None)
        return std::nullopt;
    if (range <= 0 || travel() <= 0)
        return double(minimum);
    double value = 0;
    if (kind == Kind::VerticalThin)
        value = (knobValue - knob * 0.5) * double(range) / travel() + minimum;
    else // An integer product, divided as real numbers.
        value = double(static_cast<long long>(knobValue) * range) / travel() + minimum;
    return ClampValue(value);
}

std::optional<int> ScrollTrack::KnobFromValue(double value) const {
    const long long range = static_cast<long long>(maximum) - minimum;
    if (kind == Kind::None)
        return std::nullopt;
    if (range <= 0 || travel() <= 0)
        return FirstKnob();
    // The thin vertical knob reaches H - K / 2 at Maximum.
    const double span = kind == Kind::VerticalThin ? length - knob * 0.5 : double(travel());
    // Evaluated in this order, value offset times span first: the truncation
    // may put the knob one pixel before the position a drag gave it.
    const double position = (ClampValue(value) - minimum) * span / double(range);
    return Truncate(std::clamp(position, double(FirstKnob()), double(LastKnob())));
}

int ScrollTrack::DragKnob(int pointer, int current) const {
    const int centred = Truncate(pointer - knob * 0.5);
    switch (kind) {
    case Kind::Horizontal:
    case Kind::VerticalPicture:
        return std::min(std::max(centred, 0), std::max(travel(), 0));
    case Kind::VerticalThin: {
        // Above the track the knob rests half a knob down; below it, at the
        // bottom of the control.
        const int k = centred >= 0 ? centred : half();
        return k > travel() ? LastKnob() : k;
    }
    case Kind::None:
        break;
    }
    return current;
}

int ScrollTrack::WheelKnob(int current, int deltaY) const {
    if (kind == Kind::None)
        return current;
    long long k = current + static_cast<long long>(kWheelPixels) * deltaY;
    if (k < 0)
        k = half();
    if (k > travel())
        k = Truncate(length - knob * 0.5);
    // The picture knob's track ends at H - K: the knob is kept on it.
    return static_cast<int>(std::clamp<long long>(k, FirstKnob(), LastKnob()));
}
