// Every preset shipped with the program, imported at a first start in English
// and in French, composes fully at its own size: every line of its text and
// its picture show inside the stamp.
//
// A line is drawn only when it fits the stamp, and lines are drawn in order:
// when the text's very last character shows, every line before it shows too.
// The test composes each preset once as it is and once with its last
// character taken away (the last tag's replacement cut short, or the last
// letter of the text); the two stamps must differ. Likewise with and without
// its picture.

#include "../storage/StorageFixture.h"

#include "common/L10n.h"
#include "engine/Marquillo.h"
#include "model/OBIR.h"

#include <QLocale>

namespace {

const QStringList kShipped = {QStringLiteral("Exhibit number"),
                              QString::fromUtf8("Pièce numérotée"), QStringLiteral("Received"),
                              QStringLiteral("Seal with date"), QStringLiteral("Copy")};

// The longest texts a date or a time of these formats can take: a Wednesday
// of September, late in the evening.
const QDateTime kLongest(QDate(2026, 9, 30), QTime(22, 58, 59));

QString DateText(const QLocale& locale, qint64 setting) {
    switch (setting) {
    case 0:
        return locale.toString(kLongest.date(), QLocale::ShortFormat);
    case 1:
        return locale.toString(kLongest.date(), QLocale::LongFormat);
    default:
        return QString();
    }
}

QString TimeText(const QLocale& locale, qint64 setting) {
    switch (setting) {
    case 0:
        return locale.toString(kLongest.time(), QLocale::ShortFormat);
    case 1:
        return locale.toString(kLongest.time(), QLocale::LongFormat);
    default:
        return QString();
    }
}

// The recipe with the last character of what the stamp says taken away.
Marquillo::StampRecipe WithoutLastCharacter(Marquillo::StampRecipe recipe) {
    const QString text = recipe.text.trimmed();
    Marquillo::StampTags& t = recipe.tags;
    const auto endsWithTag = [&](const QString& name) {
        return text.endsWith(QLatin1Char('<') + name + QLatin1Char('>'), Qt::CaseInsensitive);
    };
    if (endsWithTag(t.counterName)) {
        t.counterText.chop(1);
    } else if (endsWithTag(t.dateName)) {
        t.dateText.chop(1);
    } else if (endsWithTag(t.timeName)) {
        t.timeText.chop(1);
    } else {
        recipe.text = text.left(text.size() - 1);
    }
    return recipe;
}

// Whether everything the stamp shows ends above its foot: composed in a taller
// stamp, the rows below the stamp's own height show only what a stamp without
// text and picture shows there. (A last line cut in half would show its top
// half in the stamp and the rest here.)
bool NothingPastTheFoot(const Marquillo::StampRecipe& recipe) {
    Marquillo::StampRecipe tall = recipe;
    tall.stampSize.rheight() += 60;
    Marquillo::StampRecipe bare = tall;
    bare.text.clear();
    bare.picture = QImage();
    bare.hasPicturePath = false;
    const QRect below(0, recipe.stampSize.height() * recipe.factor,
                      recipe.stampSize.width() * recipe.factor, 40 * recipe.factor);
    return Marquillo::ComposeStamp(tall).stamp.image.copy(below) ==
           Marquillo::ComposeStamp(bare).stamp.image.copy(below);
}

class ShippedPresetsCompose : public StorageFixture, public ::testing::WithParamInterface<int> {
protected:
    void TearDown() override {
        L10n::InstallLanguage(QLocale(QLocale::English));
        StorageFixture::TearDown();
    }
};

TEST_P(ShippedPresetsCompose, EveryLineAndPictureShows) {
    const QLocale locale(GetParam() == 0 ? QLocale::English : QLocale::French,
                         GetParam() == 0 ? QLocale::UnitedStates : QLocale::France);
    L10n::InstallLanguage(locale);
    StartNew();
    ASSERT_EQ(OBIR::ImportStampies(app), 5) << messages().join('\n').toStdString();
    int composed = 0;
    for (const auto& preset : StampyModule::TheStampies) {
        if (!kShipped.contains(preset->StampyName))
            continue; // made by the program itself
        SCOPED_TRACE(preset->StampyName.toStdString());
        const Marquillo::StampRecipe recipe = Marquillo::RecipeForPreset(
            app, *preset, 1234, preset->TheText, preset->CounterPrefix, preset->CounterSuffix,
            DateText(locale, preset->DateSetting), TimeText(locale, preset->TimeSetting));
        const Marquillo::ComposeResult full = Marquillo::ComposeStamp(recipe);
        ASSERT_EQ(full.error, Marquillo::ComposeError::None);
        const Marquillo::ComposeResult shorter =
            Marquillo::ComposeStamp(WithoutLastCharacter(recipe));
        EXPECT_NE(full.stamp.image, shorter.stamp.image) << "the end of the text is cut";
        EXPECT_TRUE(NothingPastTheFoot(recipe)) << "the text runs past the foot of the stamp";
        if (recipe.hasPicturePath) {
            ASSERT_FALSE(recipe.picture.isNull()) << "the shipped picture was not stored";
            Marquillo::StampRecipe bare = recipe;
            bare.picture = QImage();
            EXPECT_NE(full.stamp.image, Marquillo::ComposeStamp(bare).stamp.image)
                << "the picture does not show";
        }
        ++composed;
    }
    EXPECT_EQ(composed, 5);
}

INSTANTIATE_TEST_SUITE_P(Languages, ShippedPresetsCompose, ::testing::Values(0, 1),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return std::string(info.param == 0 ? "English" : "French");
                         });

} // namespace
