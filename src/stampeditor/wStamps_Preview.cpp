// The preview: the current preset composed at one pixel per point by the
// engine's composer, the one that composes stamps for pages, with the texts
// the editor shows for the date, the time and the counter.

#include "stampeditor/wStamps.h"

#include "common/ProgramState.h"
#include "engine/Marquillo.h"
#include "model/Stampy.h"
#include "model/StampySizesModule.h"
#include "stampeditor/CCScroll.h"
#include "stampeditor/CanvasScroller.h"
#include "stampeditor/DateTimeButton.h"

#include <QLineEdit>
#include <QTextEdit>

#include <algorithm>
#include <limits>

namespace {

int Side(qint64 points) {
    return static_cast<int>(std::clamp<qint64>(points, 0, std::numeric_limits<int>::max()));
}

} // namespace

void wStamps::DrawCanvas() {
    if (!ShouldDraw || !Current())
        return;
    const Stampy& p = *Current();
    p.CopyToAppPref(app_);
    Marquillo::StampRecipe r =
        Marquillo::RecipeForPreset(app_, p, p.Counter, TextArea1->toPlainText(), TFPrefix->text(),
                                   TFSuffix->text(), BTDate->text(), BTTime->text());
    // The counter tag shows the fields as typed, leading zeros included.
    r.tags.counterText = TFPrefix->text() + TFCounter->text() + TFSuffix->text();
    r.factor = 1;
    r.fullSize = false;
    r.style.pixelSize = qreal(p.TextSize);
    r.stampSize =
        QSize(Side(StampySizesModule::TamponWidth), Side(StampySizesModule::TamponHeight));
    r.picture = Marquillo::ScaledThePicPalette;
    if (Marquillo::ComposeStampInto(Marquillo::DrawingPicPalette, r) !=
        Marquillo::ComposeError::None)
        return; // a size that cannot be drawn: the view keeps what it had
    ++PreviewCompositions;
    CCScroll1->SetThePic(Marquillo::DrawingPicPalette.image);
    CCScroll1->Canvas1()->update();
}
