// Stamp one page says why it placed nothing, in the user's language: a page
// field naming no page of the document, or no preset chosen.

#include "DocWindowTestSupport.h"

#include "common/L10n.h"

using namespace dwtest;

namespace {

class StampOnePageMessages : public DocWindowTest {
protected:
    void TearDown() override {
        L10n::InstallLanguage(QLocale(QLocale::English));
        DocWindowTest::TearDown();
    }
};

} // namespace

TEST_F(StampOnePageMessages, NothingPlacedIsToldInTheUsersLanguage) {
    const struct {
        QLocale::Language language;
        bool presetChosen;
        const char* message;
    } cases[] = {
        {QLocale::English, true, "There is no page 9 in this document."},
        {QLocale::French, true, "Ce document n'a pas de page 9."},
        {QLocale::English, false, "No stamp is chosen."},
        {QLocale::French, false, "Aucun tampon n'est choisi."},
    };
    wMain& window = open(writePlain(2));
    for (const auto& c : cases) {
        L10n::InstallLanguage(QLocale(c.language));
        StampyModule_Shared::TheCurrentStamp = c.presetChosen ? preset : nullptr;
        app.messages.clear();
        stampPage(window, 9);
        EXPECT_EQ(app.messages, QStringList{QString::fromUtf8(c.message)}) << c.message;
        EXPECT_TRUE(stamps(window, 0).ThePictures.empty()) << c.message;
    }
}
