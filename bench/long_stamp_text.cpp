// Composing stamps of long texts: the time a stamp takes for texts of 10,000
// to 1,000,000 characters, of words and without a single break opportunity
// (the costliest to lay out), on the default 162 × 59-point stamp and on a
// Legal US page at 4 points, at 4 pixels per point as stamps for pages are
// composed.
//
// Printed: each composition's time. Targets: a stamp of 300,000 characters
// composes within 0.5 s in every case, and a text ten times as long costs at
// most ten times as much (the first 10,000 characters against 100,000).
//
//     bench_long_stamp_text

#include "Target.h"
#include "engine/StampComposer.h"

#include <QElapsedTimer>
#include <QGuiApplication>

#include <algorithm>
#include <cstdio>

namespace {

using namespace Marquillo;

struct Shape {
    const char* name;
    QSize points;
    int textPoints;
};

QString Text(qsizetype length, bool words) {
    if (!words)
        return QString(length, QLatin1Char('x'));
    QString text;
    while (text.size() < length)
        text += QStringLiteral("exhibit ");
    text.truncate(length);
    return text;
}

// The best of three compositions, in seconds.
double Seconds(const Shape& shape, const QString& text) {
    StampRecipe r;
    r.stampSize = shape.points;
    r.factor = 4;
    r.style.family = QStringLiteral("DejaVu Sans");
    r.style.pixelSize = shape.textPoints * 4;
    r.text = text;
    double best = 1e9;
    for (int i = 0; i < 3; ++i) {
        QElapsedTimer clock;
        clock.start();
        const ComposeResult stamp = ComposeStamp(r);
        best = std::min(best, clock.nsecsElapsed() / 1e9);
        if (stamp.error != ComposeError::None)
            std::printf("not composed\n");
    }
    return best;
}

} // namespace

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    const Shape shapes[] = {{"162 x 59 points, 16-point text", QSize(162, 59), 16},
                            {"Legal US page, 4-point text", QSize(612, 1008), 4}};
    bool met = true;
    for (const Shape& shape : shapes) {
        for (const bool words : {true, false}) {
            std::printf("%s, %s:\n", shape.name, words ? "words" : "no break");
            double at10k = 0, at100k = 0;
            for (const qsizetype length : {10000, 100000, 300000, 1000000}) {
                const double s = Seconds(shape, Text(length, words));
                std::printf("  %7lld characters: %.3f s\n", static_cast<long long>(length), s);
                if (length == 10000)
                    at10k = s;
                else if (length == 100000)
                    at100k = s;
                else if (length == 300000)
                    met = benchtarget::AtMost("  300,000 characters", s, 0.5, " s") && met;
            }
            met = benchtarget::AtMost("  100,000 against 10,000 characters",
                                      at100k / std::max(at10k, 1e-6), 10) &&
                  met;
        }
    }
    return met ? 0 : 1;
}
