/*
 * Turns stamp presets into recipes (text, tag words, style, scaled picture, size) and has the
 * current one drawn into the shared DrawingPic. ThePic is the source picture; ScaledThePic and
 * ScaledThePicPalette are copies of it at the enlarged size and at palette size. A recipe starts
 * from the preset's fields, and for the current preset the preferences then override part of its
 * look. The scaled copies have to be made again after ThePic or the picture scale changes, because
 * building a recipe fills in ScaledThePic just when it is empty.
 */
#include "engine/Marquillo.h"

#include "common/General_Utilities.h"
#include "common/PicUtility.h"
#include "common/ProgramState.h"
#include "common/Strings.h"
#include "model/Stampy.h"
#include "model/StampyModule_Shared.h"
#include "model/StampySizesModule.h"
#include "storage/DB.h"

#include <QCoreApplication>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <limits>

namespace Marquillo {

namespace {

// Text that gives no valid colour falls back, so callers can pass an empty or damaged setting
// without checking it first.
QColor ColorOr(const QString& text, const QColor& fallback) {
    const QColor c = General_Utilities::StringToColor(text);
    return c.isValid() ? c : fallback;
}

QString Tr(const char* text) {
    return QCoreApplication::translate("Marquillo", text);
}

// Borrowed pointer, null when no stamp is chosen. It stays usable just as long as TheCurrentStamp
// holds the same preset, so don't store it.
const Stampy* CurrentPreset() {
    return StampyModule_Shared::TheCurrentStamp.get();
}

// ThePic scaled to `percent` of its size; the picture itself at exactly 100,
// none without a picture. A percentage of 0 counts as 1.
QImage ScaledPicture(const QImage& picture, double percent) {
    // Zero percent would leave a picture without width or height; a 300 pixel side becomes 3
    // instead.
    if (percent == 0) {
        percent = 1;
    }
    if (percent == 100 || picture.isNull()) {
        return picture;
    }
    // Fractions are cut, not rounded: a side of 33 at 50 percent gives 16.5 and so 16.
    const auto w = static_cast<qint64>(std::trunc(picture.width() * percent / 100));
    const auto h = static_cast<qint64>(std::trunc(picture.height() * percent / 100));
    return PicUtility::ResizeImage(picture, w, h, true);
}

// A preset's own picture as stamping loads it: from the picture store, its
// light background made see-through when the preset asks for it.
QImage PresetPicture(const ProgramState& state, const Stampy& preset) {
    if (!state.ZRDB) {
        return {}; // no database open: no stored picture to draw
    }
    QImage picture = DB::LoadStampPicFromDB(state, preset.ID);
    if (!picture.isNull() && preset.TransparentPic) {
        picture = PicUtility::SetFullTransparent(picture, 0);
    }
    return picture;
}

// What the counter tag stands for.
QString CounterText(qint64 counter, const QString& prefix, const QString& suffix) {
    return prefix + QString::number(counter) + suffix;
}

// The languages whose tag words every stamp text understands, whatever the
// interface language: English and French.
const QString kTagLanguages[] = {QStringLiteral("en"), QStringLiteral("fr")};

// The date and time arrive already formatted; the counter alone is put together here, so counter 7
// with prefix "A-" and suffix "/b" reads "A-7/b". The English and French words are added even when
// one of them is the interface language, so a word can be listed twice.
StampTags TagsFor(qint64 counter, const QString& prefix, const QString& suffix,
                  const QString& dateText, const QString& timeText) {
    StampTags tags;
    tags.dateName = Strings::kDate();
    tags.timeName = Strings::kTime();
    tags.counterName = Strings::kCounter();
    tags.pictureName = Strings::kPicture();
    // Presets keep the tag words of the language they were written in.
    for (const QString& language : kTagLanguages) {
        tags.otherDateNames << Strings::kDate(language);
        tags.otherTimeNames << Strings::kTime(language);
        tags.otherCounterNames << Strings::kCounter(language);
        tags.otherPictureNames << Strings::kPicture(language);
    }
    tags.dateText = dateText;
    tags.timeText = timeText;
    tags.counterText = CounterText(counter, prefix, suffix);
    return tags;
}

// A preset names a picture when its reference is a name or a path; the
// shorter texts older versions left behind name none.
bool HasPicturePath(const Stampy& preset) {
    // Surrounding blanks don't count: " ab " has two characters and names no picture, while "a.b"
    // has three and does.
    return preset.PicturePath.trimmed().size() >= 3;
}

// The current stamp size; a size beyond what an int holds stays too large
// (never wraps round to a small one), a negative one stays below 1.
QSize CurrentStampSize() {
    const auto side = [](qint64 points) {
        // The clamp has to come before the cast: 3000000000 becomes 2147483647, where a bare cast
        // would turn it negative, and -5 becomes 0.
        return static_cast<int>(std::clamp<qint64>(points, 0, std::numeric_limits<int>::max()));
    };
    return QSize(side(StampySizesModule::TamponWidth), side(StampySizesModule::TamponHeight));
}

} // namespace

// Makes a fresh canvas without text or picture and stores it in one of two shared images. The
// returned pointer refers to that shared image: the caller must not delete it, and the next call
// with the same `palette` value replaces what it shows.
StampImage* ComputeDrawingPic(const Prefs& prefs, bool palette) {
    const QSize size = CurrentStampSize();
    const Stampy* preset = CurrentPreset();
    const bool backgroundOn = preset && preset->BKColorOn;
    const bool transparent = preset && preset->TransparentPic;
    const QColor background = ColorOr(prefs.Pref_BKColor, Qt::white);
    StampImage canvas = NewCanvas(size, palette ? 1 : static_cast<int>(BigPicFactor), backgroundOn,
                                  background, transparent);
    // Leaving before the assignment keeps the previous shared image intact when no canvas can be
    // made.
    if (canvas.isNull()) {
        return nullptr;
    }
    StampImage& target = palette ? DrawingPicPalette : DrawingPic;
    target = canvas;
    return &target;
}

// Uses the same background, colour and transparency choices as ComputeDrawingPic, so the two must
// change together. The result is the picture passed in, not a copy.
StampImage& ClearDrawingPic(const Prefs& prefs, StampImage& picture) {
    const Stampy* preset = CurrentPreset();
    ClearCanvas(picture, preset && preset->BKColorOn, ColorOr(prefs.Pref_BKColor, Qt::white),
                preset && preset->TransparentPic);
    return picture;
}

// Draws a copy scaled earlier and does no scaling itself, so ScaleThePic or ScaleThePicPalette
// must have run first. `fullSize` picks the width and the copy together; mixing them would align a
// picture of one scale within a width of the other.
void DrawAlignedPic(int alignment, int x, int y, QImage& canvas, bool fullSize) {
    if (canvas.isNull()) {
        return;
    }
    QPainter painter(&canvas);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const int width = fullSize ? static_cast<int>(StampySizesModule::TamponWidth * BigPicFactor)
                               : static_cast<int>(StampySizesModule::TamponWidth);
    DrawAlignedPicture(painter, fullSize ? ScaledThePic : ScaledThePicPalette, alignment, x, y,
                       width);
}

// With the border preference off the canvas is left untouched; an unusable border colour gives a
// black frame.
void DrawBorder(const Prefs& prefs, QImage& canvas, bool fullSize) {
    if (!prefs.Pref_PicBorder) {
        return;
    }
    DrawBorderFrame(canvas, ColorOr(prefs.Pref_PicBorderColor, Qt::black), fullSize ? 4 : 1);
}

// Starts from ThePic each time rather than from the last scaled copy, so repeated changes of scale
// don't add up their losses.
void ScaleThePic(const Prefs& prefs) {
    ScaledThePic = ScaledPicture(ThePic, prefs.Pref_PictureScale * BigPicFactor);
}

void ScaleThePicPalette(const Prefs& prefs) {
    ScaledThePicPalette = ScaledPicture(ThePic, prefs.Pref_PictureScale);
}

namespace {

// The text area's alignment after a preset with `alignment` was styled into
// it: 1, 2 and 3 set it, any other value keeps what the area had.
int TextAreaAlignmentFor(qint64 alignment) {
    int& area = ModuleValues().TextAreaAlignment;
    if (alignment >= 1 && alignment <= 3) {
        area = static_cast<int>(alignment);
    }
    return area;
}

} // namespace

// The look comes from the preset, but text, affixes, date and time come from the caller. That lets
// RecomposeStamp rebuild a placed stamp with its own wording under a new number.
StampRecipe RecipeForPreset(const ProgramState& state, const Stampy& preset, qint64 counter,
                            const QString& text, const QString& prefix, const QString& suffix,
                            const QString& dateText, const QString& timeText) {
    const int factor = static_cast<int>(BigPicFactor);
    StampRecipe r;
    r.text = text;
    r.tags = TagsFor(counter, prefix, suffix, dateText, timeText);
    r.hasPicturePath = HasPicturePath(preset);
    r.style.family = preset.TextFont;
    // Text grows by the same factor as the picture, which keeps their proportions.
    r.style.pixelSize = static_cast<qreal>(preset.TextSize) * factor;
    r.style.alignment = TextAreaAlignmentFor(preset.TextAlignement);
    r.style.color = ColorOr(preset.TextColor, Qt::black);
    r.style.bold = preset.TextBold;
    r.style.italic = preset.TextItalic;
    r.style.underline = preset.TextUnderLine;
    r.picAlignment = static_cast<int>(preset.PicAlignement);
    r.pictureBehindText = preset.PictureBk;
    r.backgroundOn = preset.BKColorOn;
    r.backgroundColor = ColorOr(preset.PicBKColor, Qt::white);
    r.transparentPic = preset.TransparentPic;
    r.border = preset.PicBorder;
    r.borderColor = ColorOr(preset.PicBorderColor, Qt::black);
    r.stampSize = SizeForName(preset.FinalPicSize);
    r.factor = factor;
    r.diagonal = preset.TextDiagonal;
    r.diagonalFit = preset.TextDiagonalAutoAdjust;
    const Stampy* current = CurrentPreset();
    // Presets are matched by ID, so a copy of the current preset counts as current too. It takes
    // the ready ScaledThePic, which follows the preferred scale; another preset's picture is
    // loaded and scaled by its own PictureScale.
    if (r.hasPicturePath && current && current->ID == preset.ID) {
        r.picture = ScaledThePic;
    } else if (r.hasPicturePath) {
        r.picture = ScaledPicture(PresetPicture(state, preset), preset.PictureScale * factor);
    }
    return r;
}

std::optional<StampRecipe> CurrentPresetRecipe(const ProgramState& state, qint64 counter) {
    const Stampy* preset = CurrentPreset();
    if (!preset) {
        return std::nullopt;
    }
    // Must come before the recipe is built, since the recipe copies ScaledThePic.
    if (ScaledThePic.isNull() && !ThePic.isNull()) {
        ScaleThePic(state); // a picture loaded without its scaled copy
    }
    const Prefs& prefs = state.prefs();
    StampRecipe r = RecipeForPreset(state, *preset, counter, preset->TheText, preset->CounterPrefix,
                                    preset->CounterSuffix, preset->GetFormattedDate(state.d),
                                    preset->GetFormattedTime(state.d));
    // The stamp preferences hold the current preset's look; the size is the
    // current stamp size.
    r.stampSize = CurrentStampSize();
    r.picture = ScaledThePic;
    r.backgroundColor = ColorOr(prefs.Pref_BKColor, Qt::white);
    r.border = prefs.Pref_PicBorder;
    r.borderColor = ColorOr(prefs.Pref_PicBorderColor, Qt::black);
    // Underline is replaced by the preference, while bold and italic are combined with it: a bold
    // preset stays bold with the preference off, but an underlined one loses its line.
    r.style.underline = prefs.Pref_TextUnderline;
    r.style.bold = r.style.bold || prefs.Pref_TextBold;
    r.style.italic = r.style.italic || prefs.Pref_TextItalic;
    return r;
}

// Numbers run from `firstCounter` in steps: 5 with step 2 and count 3 gives 5, 7 and 9. The date
// and time are formatted once, so the whole series shows the same moment.
std::vector<StampRecipe> CurrentPresetRecipes(const ProgramState& state, qint64 firstCounter,
                                              qint64 step, int count) {
    std::vector<StampRecipe> recipes;
    const Stampy* preset = CurrentPreset();
    std::optional<StampRecipe> first = CurrentPresetRecipe(state, firstCounter);
    if (!preset || !first || count <= 0) {
        return recipes;
    }
    // One recipe made in full; the others differ in their counter alone.
    recipes.reserve(static_cast<size_t>(count));
    // `first` is emptied by this move, so the loop copies from the front of the list instead.
    // Those copies share the picture's pixels, as QImage copies do until one is changed.
    recipes.push_back(std::move(*first));
    for (int k = 1; k < count; ++k) {
        StampRecipe r = recipes.front();
        r.tags.counterText =
            CounterText(firstCounter + step * k, preset->CounterPrefix, preset->CounterSuffix);
        recipes.push_back(std::move(r));
    }
    return recipes;
}

// None gives an empty message. Without a default label, a compiler can warn when a new
// ComposeError value is not handled.
QString CompositionMessage(ComposeError error) {
    switch (error) {
    case ComposeError::None:
        break;
    case ComposeError::NoSize:
        return Tr("The stamp size is too small: a stamp must be at least one point "
                  "wide and high.");
    case ComposeError::TooLarge:
        return Tr("The stamp size is too large: its picture cannot be made. Choose "
                  "a smaller stamp size.");
    }
    return {};
}

QString NoPresetMessage() {
    return Tr("No stamp preset is ready: choose a stamp first.");
}

// On success the result points at the shared DrawingPic, which the next composition overwrites; on
// failure it carries a message and no picture is set. The preset's counter is read but not
// advanced.
CompositionResult ComputeTheDrawingPic(const ProgramState& state) {
    CompositionResult result;
    const Stampy* preset = CurrentPreset();
    const std::optional<StampRecipe> r =
        preset ? CurrentPresetRecipe(state, preset->Counter) : std::nullopt;
    if (!r) {
        result.message = NoPresetMessage();
        return result;
    }
    if (const ComposeError error = ComposeStampInto(DrawingPic, *r); error != ComposeError::None) {
        result.message = CompositionMessage(error);
        return result;
    }
    result.picture = &DrawingPic;
    return result;
}

QImage PictureForPlacing(const StampImage& stamp) {
    return stamp.isNull() ? QImage() : WithTransparencyInAlpha(stamp);
}

// Rows equal to those of `like` can be shared with it, so a renumbered stamp need not hold a full
// picture of its own.
platform::RowSharedImage PictureForPlacingLike(const StampImage& stamp,
                                               const platform::RowSharedImage& like) {
    return platform::RowSharedImage::SharingRowsWith(PictureForPlacing(stamp), like);
}

} // namespace Marquillo
