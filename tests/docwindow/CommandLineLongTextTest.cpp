// The program run from the command line with a preset whose text was stored
// longer than any stamp shows (before presets had a bound, or written into
// the database by another program): every page is stamped, as with any text.

#include "PdfFixtures.h"
#include "ProgramProcess.h"
#include "QpdfCheck.h"

#include "core/ExitCode.h"
#include "platform/sql/SqlDatabase.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

const QByteArray kKey = QByteArrayLiteral("docwindow-long-text-key");

class CommandLineLongText : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(home_.isValid());
        // A first run makes the database.
        ASSERT_EQ(Run({QStringLiteral("--")}).exitCode, static_cast<int>(ExitCode::NoDocument));
    }

    programtest::Result Run(const QStringList& arguments) const {
        const programtest::Result result =
            programtest::Run(arguments, programtest::Environment(home_.path(), kKey), 180000);
        EXPECT_TRUE(result.ended) << "the program did not end";
        EXPECT_FALSE(result.crashed);
        return result;
    }
    // Every preset, and the stamp preferences, get `text`.
    void StoreText(const QString& text) const {
        platform::SqlDatabase db;
        ASSERT_TRUE(db.Connect(
            QDir(home_.path()).filePath(QStringLiteral("com.corvelle.Marquillo/Marquillo.db")),
            kKey));
        ASSERT_TRUE(db.SQLExecute(QStringLiteral("update Stamps set TheText = ?"), {text}));
        ASSERT_TRUE(db.SQLExecute(QStringLiteral("update Prefs set TheText = ?"), {text}));
    }
    QString File(const QString& name) const { return QDir(home_.path()).filePath(name); }

    QTemporaryDir home_;
};

// A text without a single break opportunity is the costliest to lay out.
TEST_F(CommandLineLongText, TenPagesAreStampedWithATextOfHundredsOfThousandsOfCharacters) {
    const QString in = File(QStringLiteral("in.pdf"));
    ASSERT_TRUE(fixtures::WritePdfFixture(in, fixtures::PdfFixtureOfPages(10)));
    for (const qsizetype length : {300000, 1000000, 3000000}) {
        SCOPED_TRACE(length);
        StoreText(QString(length, QLatin1Char('x')));
        const QString out = File(QStringLiteral("out%1.pdf").arg(length));
        const programtest::Result run =
            Run({in, QStringLiteral("--t"), QStringLiteral("1-10"), QStringLiteral("--d"), out});
        ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
        EXPECT_EQ(fixtures::QpdfCheckFailure(out).toStdString(), "");
        for (int page = 0; page < 10; ++page)
            EXPECT_GT(fixtures::PdfPageXObjectNames(out, page).size(), 0u) << page;
    }
}

} // namespace
