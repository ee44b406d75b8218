// The localized text constants: exact English defaults, distinct keys with
// equal texts, and the French translation.

#include "common/Strings.h"
#include "common/BuildingOptions.h"
#include "common/L10n.h"
#include "common/MenuStrings.h"
#include "controls/BuildingOptions_Widgets.h"

#include <QCoreApplication>
#include <QFile>
#include <QLibraryInfo>
#include <QMenu>
#include <QMenuBar>
#include <QSet>

#include <gtest/gtest.h>

#include <functional>

namespace {

// Checks the localized text functions against a table of expected English and French texts, then
// widens to the full list of constants and to texts looked up by owner and name. A text function
// takes a language code; an empty code means the running language, which L10n::InstallLanguage
// sets for the whole process. The table is therefore run with English running, with an explicit
// French code, and with French running. Because that language is shared state, the fixture puts
// English back around its tests. The last part covers the separator added to the Help menu and
// Qt's own translations.
struct Sample {
    // Label for failure messages; no lookup is made with it, so a typing error here would go
    // unnoticed.
    const char* key;
    // Holds the function and not its result, so the text is worked out again at each call in the
    // language then running. A std::function drops default arguments, which is why the tests pass
    // {} where other code may call with nothing.
    std::function<QString(const QString&)> constant;
    // Compared character for character, including spelling slips, doubled blanks and stray quotes:
    // changing the wording of a constant means changing its row as well.
    QString english;
    QString french;
};

// A few constants of each group, with the details that matter: line ends,
// quotes, trailing blanks, placeholders, the degree sign.
const std::vector<Sample>& Samples() {
    // Built at the first call and kept until the program ends, so the returned reference stays
    // valid. No text function is called while the table is built, hence the language running at
    // that moment does not matter.
    static const std::vector<Sample> samples = {
        {"BuildingOptions.kLanguage", BuildingOptions::kLanguage, "ENG", "FR"},
        {"BuildingOptions.kHelpMarquillo", BuildingOptions::kHelpMarquillo, "Marquillo Help",
         "Aide de Marquillo"},
        {"BuildingOptions.kAboutMarquillo", BuildingOptions::kAboutMarquillo, "About Marquillo",
         QString::fromUtf8("À propos de Marquillo")},
        {"BuildingOptions.kDIgitalStamp", BuildingOptions::kDIgitalStamp, "Your digital stamp",
         QString::fromUtf8("Votre tampon numérique")},
        {"BuildingOptions.kDocNumber", BuildingOptions::kDocNumber, "Document No",
         QString::fromUtf8("Pièce n°")},
        {"BuildingOptions.kInterfaceSettings", BuildingOptions::kInterfaceSettings,
         "Interface settings", QString::fromUtf8("Réglages de l'interface")},
        {"MenuStrings.kEditClear", MenuStrings::kEditClear, "Clear", "Effacer"},
        // stamp properties and main menus
        {"Strings.kDate", Strings::kDate, "Date", "Date"},
        {"Strings.kPicture", Strings::kPicture, "Picture", "Image"},
        {"Strings.kCounter", Strings::kCounter, "Counter", "Compteur"},
        {"Strings.kTextSample", Strings::kTextSample, "<Picture>\r\r<Counter>",
         "<Image>\r\r<Compteur>"},
        {"Strings.kDatabaseError", Strings::kDatabaseError,
         "Database Error: ", QString::fromUtf8("Erreur de base de données : ")},
        {"Strings.kHelp", Strings::kHelp, "Help", "Aide"},
        // menus, preferences and updates
        {"Strings.SLastCheck", Strings::SLastCheck,
         "Last check : ", QString::fromUtf8("Dernière vérification : ")},
        {"Strings.kMarquilloDescription", Strings::kMarquilloDescription, "Your digital stamp\r",
         QString::fromUtf8("Votre tampon numérique\r")},
        {"Strings.MesDownloadCompleted", Strings::MesDownloadCompleted,
         "The new version has beeen downloaded on desktop !",
         QString::fromUtf8("La nouvelle version a été téléchargée sur le bureau !")},
        {"Strings.kUndo", Strings::kUndo, "Undo", "Annuler"},
        // documents, positions, saving and stamps
        {"Strings.kTopLeft", Strings::kTopLeft, "Top left", QString::fromUtf8("En haut à gauche")},
        {"Strings.kDontSave", Strings::kDontSave, "Don't save", "Ne pas enregistrer"},
        {"Strings.kSaveMessage", Strings::kSaveMessage,
         "Do you want to save changes to this project before closing?\"",
         "Voulez-vous enregistrer les modifications de ce projet avant de le fermer ?"},
        {"Strings.kRoudStampName", Strings::kRoudStampName, "My Stamp.png", "Mon tampon.png"},
        // presets, conversion, extraction, document windows and splitting
        {"Strings.kSplitWindowListNum", Strings::kSplitWindowListNum, QString::fromUtf8("N\u00b0"),
         QString::fromUtf8("N\u00b0")},
        {"Strings.kBordereauNotFound", Strings::kBordereauNotFound,
         "The File \"Documents List.rtf\" was not found. No rtf document will be created",
         QString::fromUtf8("Le fichier \"Documents List.rtf\" est introuvable. Aucun document RTF "
                           "ne sera créé")},
        {"Strings.kSplitDocResultFile", Strings::kSplitDocResultFile, "Document note.txt",
         "Note document.txt"},
        {"Strings.kPiece", Strings::kPiece, "Document", QString::fromUtf8("Pièce")},
        {"Strings.kSplitDocResultFileRTF", Strings::kSplitDocResultFileRTF, "Documents List.rtf",
         "Bordereau.rtf"},
        // preferences, link and output settings, renumbering and messages
        {"Strings.kPrefixDoc", Strings::kPrefixDoc, QString::fromUtf8("Document n\u00b0 %n% - "),
         QString::fromUtf8("Pièce n\u00b0 %n% - ")},
        {"Strings.kPrefixPJ1", Strings::kPrefixPJ1, "Use \"PJ_\"", "Utiliser \"PJ_\""},
        {"Strings.kConfirmDeleteStampySeveral", Strings::kConfirmDeleteStampySeveral,
         "Do you really want to delete these % stamps ?",
         "Voulez-vous vraiment supprimer ces % tampons ?"},
        {"Strings.kRenumberStamps", Strings::kRenumberStamps, "Re-Number  stamps...",
         QString::fromUtf8("Renuméroter les tampons...")},
        {"Strings.kAppRestartManually", Strings::kAppRestartManually,
         "The application will now leave.\nYou must restart the application to apply the "
         "changes. ",
         QString::fromUtf8("L'application va maintenant se fermer.\nVous devez relancer "
                           "l'application pour appliquer les modifications. ")},
    };
    return samples;
}

class StringsTest : public ::testing::Test {
protected:
    // An earlier test in the same process may have left another language running, and calls with
    // an empty code would then give its texts.
    void SetUp() override { L10n::InstallLanguage(QLocale(QLocale::English)); }
    // Runs even when an ASSERT leaves the test body early, so a failure halfway through a French
    // test does not carry French into the next one.
    void TearDown() override { L10n::InstallLanguage(QLocale(QLocale::English)); }
};

TEST_F(StringsTest, EnglishDefaultsAreExact) {
    for (const Sample& s : Samples()) {
        // The braces make an empty QString, which selects the running language, here the English
        // set by the fixture.
        EXPECT_EQ(s.constant({}), s.english) << s.key;
    }
    // Nine characters for <Picture>, two carriage returns and nine for <Counter> make 20; a
    // carriage return turned into a two-character line end would give more.
    EXPECT_EQ(Strings::kTextSample().size(), 20);
}

TEST_F(StringsTest, FrenchByLanguageCode) {
    for (const Sample& s : Samples()) {
        // A bare language code in capitals and a language with its country must both lead to the
        // same French text; other tests pass "fr" in small letters.
        EXPECT_EQ(s.constant("FR"), s.french) << s.key;
        EXPECT_EQ(s.constant("fr_FR"), s.french) << s.key;
    }
    // The running language is not changed by an explicit code.
    EXPECT_EQ(BuildingOptions::kLanguage(), "ENG");
}

TEST_F(StringsTest, FrenchAsRunningLanguage) {
    // True means that a translation was found and installed. It is an ASSERT because without
    // French running, the whole loop below would fail row by row and hide the real cause.
    ASSERT_TRUE(L10n::InstallLanguage(QLocale(QLocale::French, QLocale::France)));
    for (const Sample& s : Samples()) {
        EXPECT_EQ(s.constant({}), s.french) << s.key;
    }
    // False is the expected answer and no failure: English is the text written in the program, so
    // there is no translation to install. The call must still remove French, which the next check
    // confirms.
    ASSERT_FALSE(L10n::InstallLanguage(QLocale(QLocale::English)));
    EXPECT_EQ(BuildingOptions::kLanguage(), "ENG");
}

TEST_F(StringsTest, EveryFrenchLocaleGetsFrench) {
    // The country part must not matter to the choice of translation. The locales are installed one
    // after the other without going back to English, so repeated installation is exercised too.
    for (const char* locale : {"fr_CA", "fr_BE", "fr_CH"}) {
        ASSERT_TRUE(L10n::InstallLanguage(QLocale(locale))) << locale;
        EXPECT_EQ(BuildingOptions::kLanguage(), "FR") << locale;
    }
    // French from the last turn of the loop is still running here. Asking for a language that has
    // no translation must drop it and fall back to English, not leave the previous language in
    // place.
    EXPECT_FALSE(L10n::InstallLanguage(QLocale(QLocale::German)));
    EXPECT_EQ(Strings::kCancel(), "Cancel");
}

TEST_F(StringsTest, LanguageWithoutTranslationGivesEnglish) {
    // "de" is a real language without a translation and "xx" is a made-up code; both end in the
    // English default rather than in an empty text or an error.
    EXPECT_EQ(Strings::kCancel("de"), "Cancel");
    EXPECT_EQ(Strings::kCancel("xx"), "Cancel");
}

TEST_F(StringsTest, EqualDefaultsStayDistinctKeys) {
    // The two functions of a pair share their English text but have separate keys. Merging them
    // because they look alike would lose the freedom to translate them differently: kPiece is
    // "Document" in English and "Pièce" in French.
    const std::vector<
        std::pair<std::function<QString(const QString&)>, std::function<QString(const QString&)>>>
        pairs = {{Strings::kCut, Strings::KEditCut},
                 {Strings::kStampNextPages, Strings::kStamp},
                 {Strings::kSplitDocumentName, Strings::kPiece},
                 {Strings::kSplitDocResultFileRTF, Strings::kBordereauDocumentRTFName}};
    for (const auto& [a, b] : pairs) {
        EXPECT_EQ(a({}), b({}));
    }
    // In French the pieces of a split are exhibits, not documents.
    EXPECT_NE(Strings::kSplitDocumentName("fr"), Strings::kPiece("fr"));
}

TEST_F(StringsTest, TagWordsAgreeWithTheSampleText) {
    // The empty string stands for the running language, English here, so the rule is checked for
    // both languages with the same code.
    for (const QString& language : {QString(), QString("fr")}) {
        // Put together from the separately translated tag words: in French, Image and Compteur
        // must give "<Image>\r\r<Compteur>". Changing a word in one place and not in the sample
        // text fails here.
        const QString expected =
            "<" + Strings::kPicture(language) + ">\r\r<" + Strings::kCounter(language) + ">";
        EXPECT_EQ(Strings::kTextSample(language), expected) << language.toStdString();
    }
}

TEST_F(StringsTest, EveryConstantIsDeclaredOnceAndTranslated) {
    const auto all = L10n::AllConstants();
    // The terms add up to 273. Adding or removing a constant means adjusting the matching term, so
    // the list cannot shrink or grow unnoticed.
    EXPECT_EQ(all.size(), 7u + 1u + 265u);
    QSet<QString> keys;
    for (const L10n::Constant& c : all) {
        // The owner is part of the key, so two owners may use the same constant name without
        // counting as a duplicate.
        const QString key = QString(c.owner) + "." + c.name;
        // Must come before the insertion; afterwards the key would find itself and the check would
        // fail for all constants.
        EXPECT_FALSE(keys.contains(key)) << key.toStdString();
        keys.insert(key);
        const QString french = L10n::Text(c.owner, c.name, c.english, "fr");
        EXPECT_FALSE(french.isEmpty()) << key.toStdString();
    }
}

TEST_F(StringsTest, SetHelpMenuAppendsASeparator) {
    QMenuBar bar;
    QMenu* help = bar.addMenu("Help");
    help->setObjectName("HelpMenu");
    help->addAction("About Marquillo");
    BuildingOptions::SetHelpMenu(&bar);
    // An ASSERT, because last() on the next line needs a list that is not empty. The two actions
    // are the About entry and the separator added after it.
    ASSERT_EQ(help->actions().size(), 2);
    EXPECT_TRUE(help->actions().last()->isSeparator());
    BuildingOptions::SetHelpMenu(&bar);
    // A second call adds a second separator: the function does not look for one already there, so
    // a caller that wants a single separator must call it once.
    EXPECT_EQ(help->actions().size(), 3);
}

TEST_F(StringsTest, SetHelpMenuWithoutHelpMenuThrows) {
    QMenuBar bar;
    bar.addMenu("File");
    // A bar without a Help menu and a missing bar are reported in the same way, by an exception,
    // and not passed over in silence.
    EXPECT_THROW(BuildingOptions::SetHelpMenu(&bar), std::invalid_argument);
    EXPECT_THROW(BuildingOptions::SetHelpMenu(nullptr), std::invalid_argument);
}

} // namespace

// Texts looked up by their owner and name, or by their English (tr()), that
// the program shows: each has its French.
TEST_F(StringsTest, TextsOutsideTheTablesHaveTheirFrench) {
    struct Row {
        const char* owner;
        // Either the name of a constant or, for texts that go through tr(), the English sentence
        // itself. Such a sentence is the key, so rewording it in the program, placeholder %1
        // included, cuts it off from its translation until both are changed.
        const char* name;
    };
    const Row rows[] = {
        {"wUpdater", "kWaitingForMarquillo"},
        {"wUpdater", "kMarquilloStillRunning"},
        {"wUpdater", "kAnotherUpdater"},
        {"wUpdater", "kAlreadyInstalled"},
        {"ZRUpdateModule", "kUpdate"},
        {"LinkStrings", "kOrder"},
        {"wPalette", "kGeneral"},
        {"ErrWin", "kError"},
        {"wPalette", "kYes"},
        {"wStamps", "kExportNotWritten"},
        {"DocumentSave", "The content of page %1 could not be read whole; the page was saved "
                         "with what could be read, and its stamps."},
        {"DocumentSave", "The content of pages %1 could not be read whole; the pages were saved "
                         "with what could be read, and their stamps."},
        {"platform::RegularFile", "it is too large, or it grows while it is read"},
        {"RoundStampModule", "kClockwise"},
        {"Updater_DB", "kRelaunch"},
        {"TheNewUpdater", "kNotSelfUpdating"},
        {"platform::PdfFilter", "Gray Tone"},
        {"WinDisplayCanvas", "Rendering…"},
    };
    for (const Row& row : rows) {
        // The English text passed is empty, so a lookup that merely handed it back would fail the
        // check below.
        const QString french = L10n::Text(row.owner, row.name, "", "fr");
        EXPECT_FALSE(french.isEmpty()) << row.owner << "." << row.name;
    }
}

// Qt's own texts (the file dialogs') come in the user's language too.
TEST_F(StringsTest, QtsOwnTextsFollowTheLanguage) {
    // Qt's translations are installed apart from the library, so their absence says nothing about
    // this program: the test is skipped, not failed.
    if (!QFile::exists(QLibraryInfo::path(QLibraryInfo::TranslationsPath) + "/qtbase_fr.qm"))
        GTEST_SKIP() << "Qt's French is not installed (qt6-translations-l10n)";
    ASSERT_TRUE(L10n::InstallLanguage(QLocale(QLocale::French, QLocale::France)));
    // Context and source text must match Qt's own exactly, as they form the lookup key in its
    // translation file.
    EXPECT_EQ(QCoreApplication::translate("QFileDialog", "Look in:"),
              QStringLiteral("Voir dans :"));
    // Switched back inside the body, and not left to TearDown, to show that Qt's French is removed
    // as well; translate() then returns the source text unchanged.
    L10n::InstallLanguage(QLocale(QLocale::English));
    EXPECT_EQ(QCoreApplication::translate("QFileDialog", "Look in:"), QStringLiteral("Look in:"));
}
