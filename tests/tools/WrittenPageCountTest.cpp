// Every kind of write (a save, a merge, a split's piece and its combined
// document, an extraction, pictures to PDF) is read back and compared with
// the pages its sources hold as every reader counts them, not with what the
// program's own page list holds: a page that went missing on the way fails
// the write with a message and replaces nothing; the same write of a sound
// document passes.

#include "../platform/PdfRawFixtures.h"
#include "ProgramFixture.h"
#include "QpdfCheck.h"
#include "ScopedEnv.h"

#include "document/DocumentModel.h"
#include "document/DocumentSave.h"
#include "platform/Folders.h"
#include "platform/pdf/PdfAssembly.h"
#include "tools/PageExtraction.h"
#include "tools/PicturesToPdf.h"
#include "tools/StampSplitRun.h"

#include <QDir>
#include <QImage>
#include <QTemporaryDir>

#include <functional>

using namespace fixtures;

namespace {

// What a write told: whether it succeeded, and its message when not.
struct Outcome {
    bool ok = false;
    QString message;
};

QByteArray FileBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

int PagesOf(const QString& path) {
    const platform::PdfOpenResult opened = platform::PdfDocument::open(path);
    return opened.ok() ? opened.document->pageCount() : -1;
}

class WrittenPageCountTest : public ProgramFixture {
protected:
    void SetUp() override {
        ProgramFixture::SetUp();
        ASSERT_TRUE(dir.isValid());
        source = dir.filePath("three.pdf");
        ASSERT_TRUE(pdftest::WriteBytes(source, pdftest::ThreeBarPages().bytes()));
        out = dir.filePath("out");
        ASSERT_TRUE(QDir().mkpath(out));
        for (int i = 0; i < 3; ++i) {
            QImage picture(60, 80, QImage::Format_RGB32);
            picture.fill(Qt::white);
            pictures << dir.filePath(QStringLiteral("picture%1.png").arg(i));
            ASSERT_TRUE(picture.save(pictures.back()));
        }
    }

    std::unique_ptr<DocumentModel> Model() {
        DocumentOpenResult opened = DocumentModel::open(source, QString());
        EXPECT_TRUE(opened.ok) << opened.message.toStdString();
        return std::move(opened.model);
    }

    // A split of the document into one piece of every page, written as a
    // piece or as the combined document.
    Outcome Split(bool piece) {
        std::unique_ptr<DocumentModel> model = Model();
        if (!model)
            return {};
        StampSplitRun::Choices choices;
        choices.rows = {{"1", "1", "3", "All"}};
        choices.generateAllFiles = piece;
        choices.generateDoc = !piece;
        choices.docName = QStringLiteral("target");
        const StampSplitRun::Result result =
            StampSplitRun::SplitDoc(app, *model, choices, out, platform::DataFolder());
        return {result.failures == 0, app.messages.join('\n')};
    }

    QTemporaryDir dir;
    QString source;
    QString out;
    QStringList pictures;
};

} // namespace

TEST_F(WrittenPageCountTest, AWriteThatWouldLoseAPageFailsAndReplacesNothing) {
#ifdef NDEBUG
    GTEST_SKIP() << "the switches that lose a page exist in debug builds only";
#endif
    // The piece's own file name, as the split names it.
    const QString piece = StampSplitRun::PieceFileName(app, {"1", "1", "3", "All"});
    struct Case {
        const char* name;
        // How the page goes missing: the document leaves out its file's last
        // page, or the writer drops the last page it made.
        const char* losing;
        QString target; // within the output folder
        int pages;      // the pages a sound write holds
        int lost;       // of which a write that lost pages lacks
        std::function<Outcome()> write;
    };
    const Case cases[] = {
        {"a save", "MARQUILLO_TEST_LOSE_OPENED_PAGE", "target.pdf", 3, 1,
         [&] {
             std::unique_ptr<DocumentModel> model = Model();
             if (!model)
                 return Outcome{};
             const DocumentSaveResult saved =
                 DocumentSave(*model, QDir(out).filePath("target.pdf")).run();
             return Outcome{saved.ok, saved.message};
         }},
        {"a merge", "MARQUILLO_TEST_LOSE_OPENED_PAGE", "target.pdf", 6, 2,
         [&] {
             std::unique_ptr<DocumentModel> first = Model(), second = Model();
             if (!first || !second)
                 return Outcome{};
             // Each document whole, with its stamps, as the document list
             // merges its rows.
             const platform::PdfAssemblyResult merged =
                 platform::PdfAssemble({{&first->pdf(), first->picturesForOutput(), 0, -1},
                                        {&second->pdf(), second->picturesForOutput(), 0, -1}},
                                       QDir(out).filePath("target.pdf"), {});
             return Outcome{merged.ok, merged.message};
         }},
        {"a split's piece", "MARQUILLO_TEST_LOSE_OPENED_PAGE", piece, 3, 1,
         [&] { return Split(true); }},
        {"a split's combined document", "MARQUILLO_TEST_LOSE_OPENED_PAGE", "target.pdf", 3, 1,
         [&] { return Split(false); }},
        {"an extraction", "MARQUILLO_TEST_LOSE_OPENED_PAGE", "target.pdf", 3, 1,
         [&] {
             const PageExtraction::Result result =
                 PageExtraction::Run(app, source, QString(), {{"target", "1", "3"}}, out);
             return Outcome{result.opened && result.failures == 0, app.messages.join('\n')};
         }},
        {"pictures to PDF", "MARQUILLO_TEST_LOSE_WRITTEN_PAGE", "target.pdf", 3, 1,
         [&] {
             const PicturesToPdf::Result result =
                 PicturesToPdf::Write(app, pictures, QDir(out).filePath("target.pdf"));
             return Outcome{result.ok, app.messages.join('\n')};
         }},
    };
    for (const Case& c : cases) {
        for (const bool lose : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (lose ? ", a page lost" : ", sound"));
            app.messages.clear();
            QDir(out).removeRecursively();
            ASSERT_TRUE(QDir().mkpath(out));
            const QString target = QDir(out).filePath(c.target);
            ASSERT_TRUE(pdftest::WriteBytes(target, "previous contents"));
            Outcome outcome;
            {
                testsupport::ScopedEnv losing(c.losing, lose ? QStringLiteral("1") : QString());
                outcome = c.write();
            }
            if (lose) {
                EXPECT_FALSE(outcome.ok);
                EXPECT_TRUE(outcome.message.contains(QStringLiteral("has %1 pages instead of %2")
                                                         .arg(c.pages - c.lost)
                                                         .arg(c.pages)))
                    << outcome.message.toStdString();
                EXPECT_EQ(FileBytes(target), QByteArray("previous contents"));
                EXPECT_EQ(QDir(out).entryList(QDir::Files | QDir::Hidden), QStringList{c.target});
            } else {
                ASSERT_TRUE(outcome.ok) << outcome.message.toStdString();
                EXPECT_EQ(PagesOf(target), c.pages);
                EXPECT_EQ(QpdfCheckFailure(target).toStdString(), "");
            }
        }
    }
}
