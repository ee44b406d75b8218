// Tags in either language: a preset whose text was written under one
// interface language (its tags in that language's words) composes the same
// stamp under the other, the counter included.

#include "../storage/StorageFixture.h"

#include "common/L10n.h"
#include "engine/Marquillo.h"
#include "engine/StampText.h"
#include "model/OBIR.h"
#include "model/Stampy.h"

#include <QLocale>

namespace {

const QLocale kEnglish(QLocale::English, QLocale::UnitedStates);
const QLocale kFrench(QLocale::French, QLocale::France);

class TagLanguages : public StorageFixture {
protected:
    void TearDown() override {
        // A case can end, or stop at a failed ASSERT, with French installed. English is put back
        // so that the next test in the process does not start in French.
        L10n::InstallLanguage(kEnglish);
        StorageFixture::TearDown();
    }

    // The stamp of the shipped preset `name` numbered `counter`, composed in
    // the running language.
    QImage Stamp(const QString& name, qint64 counter) {
        for (const auto& preset : StampyModule::TheStampies) {
            if (preset->StampyName != name)
                continue;
            // Date and time are fixed texts, not the clock's, so two calls with the same preset
            // and counter can differ by the language alone.
            const Marquillo::StampRecipe recipe = Marquillo::RecipeForPreset(
                app, *preset, counter, preset->TheText, preset->CounterPrefix,
                preset->CounterSuffix, QStringLiteral("30/09/2026"), QStringLiteral("22:58"));
            const Marquillo::ComposeResult composed = Marquillo::ComposeStamp(recipe);
            EXPECT_EQ(composed.error, Marquillo::ComposeError::None);
            return composed.stamp.image;
        }
        // ADD_FAILURE does not stop the test. The caller goes on with a null image.
        ADD_FAILURE() << "no preset " << name.toStdString();
        return {};
    }
};

TEST_F(TagLanguages, APresetComposesTheSameStampUnderEitherLanguage) {
    const struct {
        const char* written;
        QLocale madeUnder;
        QLocale composedUnder;
    } cases[] = {
        {"Exhibit number", kEnglish, kFrench},
        {"Pièce numérotée", kEnglish, kFrench},
        {"Exhibit number", kFrench, kEnglish},
        {"Pièce numérotée", kFrench, kEnglish},
    };
    for (const auto& c : cases) {
        const QString name = QString::fromUtf8(c.written);
        SCOPED_TRACE(name.toStdString() + " made under " + c.madeUnder.name().toStdString());
        // The language is installed before the run starts and the presets are imported, so the
        // whole import happens under it. Both names are looked up under both languages: a preset
        // keeps the name in its file.
        L10n::InstallLanguage(c.madeUnder);
        StartNew();
        ASSERT_GT(OBIR::ImportStampies(app), 0) << messages().join('\n').toStdString();
        const QImage same = Stamp(name, 500);
        // The counter shows: another number is another stamp.
        EXPECT_NE(same, Stamp(name, 501));
        L10n::InstallLanguage(c.composedUnder);
        // Nothing is imported again after the switch. The preset in memory still holds its text as
        // it was imported, and only the composing runs under the other language.
        EXPECT_EQ(Stamp(name, 500), same) << "the other language's run draws another stamp";
        CloseRun();
        // The run is closed before its database file goes, so the next case starts with an empty
        // library and its import count is above 0 again.
        QFile::remove(DatabaseFile());
    }
}

TEST_F(TagLanguages, EitherLanguagesTagWordsExpandWhateverTheInterfaceLanguage) {
    for (const QLocale& running : {kEnglish, kFrench}) {
        L10n::InstallLanguage(running);
        StartNew();
        // Through the recipe, as every composition takes its tags.
        const Stampy preset;
        // The preset is a default one, since the tags come from the arguments: counter 7 with the
        // prefix "N" and an empty suffix gives "N7".
        const Marquillo::StampTags tags =
            Marquillo::RecipeForPreset(app, preset, 7, QString(), QStringLiteral("N"), QString(),
                                       QStringLiteral("D"), QStringLiteral("T"))
                .tags;
        // Words of both languages are tried under each language, and case does not matter. A
        // picture tag leaves no text behind, and neither does a word that is no tag: "<Nothing>x"
        // gives "x".
        const struct {
            const char* text;
            const char* expected;
        } cases[] = {
            {"<Counter>", "N7"}, {"<Compteur>", "N7"}, {"<COMPTEUR>", "N7"},
            {"<Date>", "D"},     {"<Time>", "T"},      {"<Heure>", "T"},
            {"<Picture>x", "x"}, {"<Image>x", "x"},    {"<Nothing>x", "x"},
        };
        for (const auto& c : cases) {
            EXPECT_EQ(Marquillo::ExpandTags(QString::fromUtf8(c.text), tags).text,
                      QString::fromUtf8(c.expected))
                << c.text << " under " << running.name().toStdString();
        }
        CloseRun();
        QFile::remove(DatabaseFile());
    }
}

} // namespace
