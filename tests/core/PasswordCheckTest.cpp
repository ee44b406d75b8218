// The password check before a PDF is opened: a typed answer for every case,
// a prompt only when the file cannot be opened without a password.

#include "core/App.h"
#include "document/DocumentModel.h"
#include "docwindow/wMain.h"
#include "platform/pdf/PdfDocument.h"

#include "PdfFixtures.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using Result = PdfPasswordCheck::Result;

// The fixture replaces the application's password prompt with a lambda that returns answer_ and
// counts its calls in prompts_. A test sets answer_ before the check runs and reads prompts_
// afterwards.
class PasswordCheck : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        app_ = App::instance();
        ASSERT_NE(app_, nullptr);
        // An unset answer_ reaches the check as std::nullopt, the form a cancelled prompt takes.
        // The lambda reads the members at each call, so a test may change answer_ between two
        // checks.
        app_->PasswordPrompt = [this]() -> std::optional<QString> {
            ++prompts_;
            return answer_;
        };
    }
    // The App outlives each fixture while the lambda holds this, so the prompt is cleared before
    // the fixture goes away.
    void TearDown() override { app_->PasswordPrompt = nullptr; }

    // Writes a one-page PDF into the test's own folder and returns its path. A failed write is
    // reported with EXPECT because ASSERT macros cannot be used in a function that returns a
    // value.
    QString Write(const QString& name, const QString& user, const QString& owner = {}) {
        fixtures::PdfFixture fixture = fixtures::PdfFixtureOfPages(1);
        fixture.userPassword = user;
        fixture.ownerPassword = owner;
        const QString path = dir_.filePath(name);
        EXPECT_TRUE(fixtures::WritePdfFixture(path, fixture));
        return path;
    }

    QTemporaryDir dir_;
    App* app_ = nullptr;
    int prompts_ = 0;
    std::optional<QString> answer_;
};

TEST_F(PasswordCheck, APlainPdfOpensWithoutAPrompt) {
    const PdfPasswordCheck check = app_->Mac_IsPdfEncrypted(Write("plain.pdf", {}));
    EXPECT_EQ(check.result, Result::NotEncrypted);
    EXPECT_TRUE(check.canOpen());
    EXPECT_EQ(prompts_, 0);
}

TEST_F(PasswordCheck, AFileThatOnlyRestrictsPermissionsIsNeverRefused) {
    const PdfPasswordCheck check =
        app_->Mac_IsPdfEncrypted(Write("owner.pdf", {}, QStringLiteral("owner")));
    // Only canOpen() is checked here, so the test leaves open which result an owner password alone
    // gives.
    EXPECT_TRUE(check.canOpen());
    EXPECT_EQ(prompts_, 0);
}

TEST_F(PasswordCheck, TypedAnswersGiveTheirOwnResults) {
    struct Case {
        const char* filePassword;
        // No value means that the prompt is cancelled, which differs from typing an empty
        // password.
        std::optional<QString> typed;
        Result expected;
    };
    const std::vector<Case> cases = {
        {"secret", QStringLiteral("secret"), Result::Unlocked},
        {"secret", QStringLiteral("wrong"), Result::WrongPassword},
        {"secret", std::nullopt, Result::Cancelled},
        // Passwords that the old sentinels would have swallowed.
        {"0", QStringLiteral("0"), Result::Unlocked},
        {"-10", QStringLiteral("-10"), Result::Unlocked},
        // Blanks belong to the password.
        {" pad ", QStringLiteral(" pad "), Result::Unlocked},
        {" pad ", QStringLiteral("pad"), Result::WrongPassword},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.filePassword);
        answer_ = c.typed;
        // One fixture serves the whole loop, so without this reset the second case would count two
        // prompts.
        prompts_ = 0;
        // The counter gives f0.pdf, f1.pdf and so on, because the file passwords repeat and could
        // not name the files apart.
        const QString path =
            Write(QStringLiteral("f%1.pdf").arg(n++), QString::fromUtf8(c.filePassword));
        const PdfPasswordCheck check = app_->Mac_IsPdfEncrypted(path);
        EXPECT_EQ(check.result, c.expected);
        EXPECT_EQ(prompts_, 1); // one prompt, never asked again
        if (c.expected == Result::Unlocked) {
            // Each Unlocked row has a typed value, so the optional can be dereferenced here.
            EXPECT_EQ(check.password, *c.typed);
        }
    }
}

TEST_F(PasswordCheck, AFileThatIsNoPdfIsReportedNotPrompted) {
    const QString notPdf = dir_.filePath(QStringLiteral("note.pdf"));
    ASSERT_TRUE(fixtures::WriteNotPdf(notPdf));
    // The first file exists but holds no PDF, the second was never written; both must give the
    // same result and a message.
    for (const QString& path : {notPdf, dir_.filePath(QStringLiteral("missing.pdf"))}) {
        const PdfPasswordCheck check = app_->Mac_IsPdfEncrypted(path);
        EXPECT_EQ(check.result, Result::NotAPdf);
        EXPECT_FALSE(check.message.isEmpty());
    }
    EXPECT_EQ(prompts_, 0);
}

} // namespace

// The file the check opened is handed on, so that the window showing it does
// not read it a second time: a file replaced in between opens as checked.
TEST_F(PasswordCheck, TheFileOpenedByTheCheckIsTheOneTheWindowShows) {
    answer_ = QStringLiteral("secret");
    // The empty password covers the path without a prompt, "secret" the one through the prompt.
    for (const QString& password : {QString(), QStringLiteral("secret")}) {
        SCOPED_TRACE(password.toStdString());
        const QString path = Write(QStringLiteral("handed%1.pdf").arg(password), password);
        const PdfPasswordCheck check = app_->Mac_IsPdfEncrypted(path);
        ASSERT_TRUE(check.canOpen());
        ASSERT_NE(check.opened, nullptr);
        // Overwriting the file after the check makes the page count below conclusive: one page can
        // then come only from the document already opened. The close puts the new bytes on disk
        // before the window opens.
        QFile junk(path);
        ASSERT_TRUE(junk.open(QIODevice::WriteOnly | QIODevice::Truncate));
        junk.write("not a PDF any more");
        junk.close();
        DocumentToOpen document{path, check.password, false, 0, check.opened};
        std::unique_ptr<wMain> window(wMain::Open(*app_, *app_, document, true));
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(window->doc().pageCount(), 1);
        // The check and the DocumentToOpen share one holder, so the document taken by the window
        // is also gone when seen from the check.
        EXPECT_EQ(check.opened->document, nullptr); // taken by the window, once
    }
}

TEST_F(PasswordCheck, ARefusedFileHandsNothingOn) {
    answer_ = QStringLiteral("wrong");
    const PdfPasswordCheck check =
        app_->Mac_IsPdfEncrypted(Write("locked.pdf", QStringLiteral("secret")));
    EXPECT_EQ(check.result, Result::WrongPassword);
    EXPECT_EQ(check.opened, nullptr);
}
