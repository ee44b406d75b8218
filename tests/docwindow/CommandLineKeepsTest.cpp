// The program run from the command line keeps what stamping does not change
// (outline, labels, a link, a note, a filled field), stamps a document in
// place, and writes nothing when the destination's folder does not exist.

#include "PdfFixtures.h"
#include "PdfOutlineFixtures.h"
#include "ProgramProcess.h"
#include "QpdfCheck.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using namespace fixtures;

class CommandLineKeeps : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(home_.isValid()); }

    int Run(const QStringList& arguments) {
        const programtest::Result result = programtest::Run(
            arguments, programtest::Environment(home_.path(), "docwindow-keeps-key"), 180000);
        EXPECT_TRUE(result.ended);
        EXPECT_FALSE(result.crashed);
        return result.exitCode;
    }
    QString File(const QString& name) const { return QDir(home_.path()).filePath(name); }

    // Three pages labelled i, ii, 1, an outline entry per page, a link from
    // page 0 to page 2, a note on page 1 and a filled field on page 2.
    QString WriteRich(const QString& name) const {
        PdfFixture fixture = PdfFixtureOfPages(3);
        fixture.labels = {{0, 'r', {}, 1}, {2, 'D', {}, 1}};
        const QString path = File(name);
        EXPECT_TRUE(WritePdfFixture(path, fixture));
        EXPECT_TRUE(AddPdfFixtureOutline(path, {{"Cover", 0}, {"Memo", 1}, {"Exhibit", 2}}));
        EXPECT_TRUE(AddPdfFixtureLink(path, 0, 2));
        EXPECT_TRUE(
            AddPdfFixtureAnnotations(path, 1, {{"Text", {10, 10, 30, 30}, "Me", "Note", {}}}));
        EXPECT_TRUE(AddPdfFixtureTextField(path, 2, "client", "Dupont"));
        return path;
    }
    void ExpectKept(const QString& path) const {
        using Outline = std::vector<PdfFixtureOutlineRead>;
        EXPECT_EQ(ReadPdfFixtureOutline(path),
                  (Outline{{"Cover", 0, 0}, {"Memo", 1, 0}, {"Exhibit", 2, 0}}));
        EXPECT_EQ(ReadPdfFixtureLinks(path, 0), std::vector<int>{2});
        EXPECT_EQ(ReadPdfFixtureAnnotationCount(path, 1, "Text"), 1);
        EXPECT_EQ(ReadPdfFixtureFields(path), std::vector<QString>{"client=Dupont"});
        EXPECT_EQ(fixtures::QpdfCheckFailure(path).toStdString(), "");
        for (int page = 0; page < 3; ++page)
            EXPECT_GT(PdfPageXObjectNames(path, page).size(), 0u) << page;
    }

    QTemporaryDir home_;
};

TEST_F(CommandLineKeeps, TheStampedCopyKeepsWhatStampingDoesNotChange) {
    const QString in = WriteRich("in.pdf");
    const QString out = File("out.pdf");
    ASSERT_EQ(Run({in, "--t", "--d", out}), 0);
    ExpectKept(out);
}

TEST_F(CommandLineKeeps, ADocumentIsStampedInPlace) {
    const QString same = WriteRich("same.pdf");
    ASSERT_EQ(Run({same, "--t", "--d", same}), 0);
    ExpectKept(same);
}

TEST_F(CommandLineKeeps, AMissingFolderEndsInFailureAndLeavesNothing) {
    const QString in = WriteRich("in.pdf");
    const QString out = File("missing/out.pdf");
    EXPECT_NE(Run({in, "--t", "--d", out}), 0);
    EXPECT_FALSE(QFile::exists(out));
    EXPECT_FALSE(QDir(File("missing")).exists());
    EXPECT_EQ(QDir(home_.path()).entryList({"*.pdf"}, QDir::Files), QStringList{"in.pdf"});
}

} // namespace
