// The texts that speak of stamp counters, in English and in French: the note
// of a settings import that kept counters, the stamping operation's
// messages and the bound's.

#include "common/CounterRange.h"
#include "common/L10n.h"
#include "document/DocumentStamping.h"
#include "windows/wPalette.h"

#include <gtest/gtest.h>

#include <functional>

// Each text is compared as a whole sentence in both languages, with its arguments filled in. This
// also covers what depends on them: 1 gives the singular and 3 the plural, and Reason() takes the
// final stop off "busy." so that the sentence around it ends with one stop and not two.
TEST(CounterTexts, EachTextInEachLanguage) {
    const struct {
        const char* text;
        // A function and not a finished QString, because the text has to be made anew after each
        // change of language. A stored string would stay in the language that was running when the
        // table was built.
        std::function<QString()> constant;
        const char* english;
        const char* french;
    } texts[] = {
        {"one counter kept", [] { return wPalette::kImportCountersKept(1); },
         "The counter of one preset was kept at its higher value.",
         "Le compteur d'un tampon a été gardé à sa valeur la plus haute."},
        {"three counters kept", [] { return wPalette::kImportCountersKept(3); },
         "The counters of 3 presets were kept at their higher value.",
         "Les compteurs de 3 tampons ont été gardés à leur valeur la plus haute."},
        {"counter not stored", [] { return DocumentStamping::kCounterNotStored().arg("busy"); },
         "The stamp counter could not be stored: busy",
         "Le compteur du tampon n'a pas pu être enregistré : busy"},
        {"numbers not taken", [] { return DocumentStamping::kNumbersNotTaken().arg("busy"); },
         "The stamp numbers could not be taken from the database: busy. Nothing was stamped.",
         "Les numéros du tampon n'ont pas pu être pris dans la base de données : busy. Rien n'a "
         "été tamponné."},
        {"numbers past the bound",
         [] {
             // The start is still allowed here but the run is not: 2 numbers from 999999999999999
             // would need 1000000000000000 as well. The refusal is itself a translated text, set
             // into the outer message, so both must be in the same language.
             return DocumentStamping::kNumbersNotTaken().arg(
                 CounterRange::RunRefused(CounterRange::kHighest, 2));
         },
         "The stamp numbers could not be taken from the database: 2 numbers from 999999999999999 "
         "would go past 999999999999999, the highest number a stamp prints; no number was taken. "
         "Nothing was stamped.",
         "Les numéros du tampon n'ont pas pu être pris dans la base de données : 2 numéros à "
         "partir de 999999999999999 dépasseraient 999999999999999, le plus grand numéro qu'un "
         "tampon imprime ; aucun numéro n'a été pris. Rien n'a été tamponné."},
        {"not brought back",
         [] { return DocumentStamping::kNotBroughtBack().arg(DocumentStamping::Reason("busy.")); },
         "The stamp could not be brought back, as no number could be taken for it from the "
         "database: busy.",
         "Le tampon n'a pas pu être remis, car aucun numéro n'a pu être pris pour lui dans la base "
         "de données : busy."},
        {"a counter past the bound",
         [] {
             // In this case the start itself is already out of range, which gives another sentence
             // than a run that begins inside the range and leaves it. The numbers are replaced by
             // MAX+1 and MAX to keep the expected texts readable.
             return CounterRange::RunRefused(CounterRange::kHighest + 1, 1)
                 .replace(QString::number(CounterRange::kHighest + 1), QStringLiteral("MAX+1"))
                 .replace(QString::number(CounterRange::kHighest), QStringLiteral("MAX"));
         },
         "the counter MAX+1 is outside 0 to MAX; no number was taken",
         "le compteur MAX+1 est hors de 0 à MAX ; aucun numéro n'a été pris"},
    };
    for (const auto& t : texts) {
        // The language has to be installed before constant() is called, as the function picks its
        // words at that moment.
        L10n::InstallLanguage(QLocale(QLocale::English));
        EXPECT_EQ(t.constant(), QString::fromUtf8(t.english)) << t.text;
        L10n::InstallLanguage(QLocale(QLocale::French));
        EXPECT_EQ(t.constant(), QString::fromUtf8(t.french)) << t.text;
    }
    // The installed language outlasts this test, so English is put back for tests that run later
    // in the same process.
    L10n::InstallLanguage(QLocale(QLocale::English));
}
