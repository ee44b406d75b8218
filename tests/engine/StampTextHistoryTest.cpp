// A stamp's pixels follow from its recipe alone, whatever text the thread
// that composes it drew before. The full-size canvas draws text too large
// for Qt's glyph cache, filled from glyph outlines, while a smaller text of
// the same font (another preset's stamp, the editor's preview at 1x) is drawn
// from glyphs placed at fractions of a pixel; both go through the one face
// that the thread keeps for the font. Each case composes the large stamp on
// a new thread, and again on a thread that composed it, then the small one,
// then it once more: the two must be equal, pixel for pixel.

#include "common/Prefs.h"
#include "engine/Marquillo.h"
#include "engine/StampComposer.h"

#include <QThread>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

using namespace Marquillo;

namespace {

using Draw = std::function<QImage()>;

// What the last of `draws` gives, all of them drawn in order on a new thread.
QImage LastOnNewThread(const std::vector<Draw>& draws) {
    QImage last;
    std::unique_ptr<QThread> thread(QThread::create([&] {
        for (const Draw& draw : draws)
            last = draw();
    }));
    thread->start();
    thread->wait();
    return last;
}

StampRecipe Recipe(const QString& text, qreal pixelSize, bool diagonal) {
    StampRecipe r;
    r.text = text;
    r.style.family = QStringLiteral("Helvetica");
    r.style.pixelSize = pixelSize;
    r.style.alignment = 2;
    r.style.bold = true;
    r.stampSize = QSize(162, 59);
    r.factor = 4;
    r.diagonal = diagonal;
    return r;
}

Draw Composed(const StampRecipe& recipe) {
    return [recipe] { return ComposeStamp(recipe).stamp.image; };
}

Draw PageNumber(qint64 points) {
    return [points] {
        Prefs prefs;
        prefs.Pref_NumberPageFont = QStringLiteral("Helvetica");
        prefs.Pref_NumberPageFontSize = points;
        return MakePageNumberStamp(prefs, PageNumberLabel(QStringLiteral("Exhibit 19"), 3, 12), 595,
                                   842, 0)
            .picture.image;
    };
}

TEST(StampTextHistory, LargeTextDrawsTheSameAfterASmallerOneOfItsFont) {
    struct Case {
        const char* name;
        Draw large;
        Draw small;
    };
    const std::vector<Case> cases = {
        {"text", Composed(Recipe(QStringLiteral("Exhibit 19"), 72, false)),
         Composed(Recipe(QStringLiteral("RECEIVED\n17/12/2026"), 44, false))},
        {"diagonal", Composed(Recipe(QStringLiteral("Exhibit 19"), 72, true)),
         Composed(Recipe(QStringLiteral("RECEIVED\n17/12/2026"), 44, false))},
        {"page number", PageNumber(20), PageNumber(11)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QImage alone = LastOnNewThread({c.large});
        ASSERT_FALSE(alone.isNull());
        EXPECT_EQ(LastOnNewThread({c.large, c.small, c.large}), alone);
    }
}

} // namespace
