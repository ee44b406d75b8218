// Real-world files ($MARQUILLO_CORPUS/pdf, described by INDEX.tsv): each one
// opens, or is refused with a message; an opened one renders its first page
// and is written back with a picture on every page, and `qpdf --check` finds
// no fault in the result that it did not find in the input. Nothing may
// crash or hang: each file has a time bound, and one that passes it ends the
// run with its name.

#include "CorpusFiles.h"
#include "PdfTestSupport.h"

#include "platform/pdf/PdfDocument.h"

#include <QDir>
#include <QFile>
#include <QMap>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <thread>

using namespace platform;

namespace {

// The file's row of INDEX.tsv, by column name.
QMap<QString, QString> indexRow(const QString& name) {
    QFile index(QDir(corpus::Root()).filePath("INDEX.tsv"));
    if (!index.open(QIODevice::ReadOnly))
        return {};
    const QStringList header = QString::fromUtf8(index.readLine()).trimmed().split('\t');
    while (!index.atEnd()) {
        const QStringList row = QString::fromUtf8(index.readLine()).chopped(1).split('\t');
        if (row.value(0) != name)
            continue;
        QMap<QString, QString> values;
        for (qsizetype i = 0; i < header.size(); ++i)
            values[header[i]] = row.value(i);
        return values;
    }
    return {};
}

// The documented passwords of a file ("user=…;owner=…"), user first.
QStringList passwordsOf(const QMap<QString, QString>& row) {
    QStringList user, owner;
    for (const QString& entry : row.value("passwords").split(';', Qt::SkipEmptyParts)) {
        const QString value = entry.section('=', 1);
        (entry.startsWith("user=") ? user : owner) << value;
    }
    return user + owner;
}

// Far above what any file takes (a render alone is abandoned after 20 s):
// passing it means something hangs. The largest file (32,768 links, rebuilt
// by the repair) takes about 70 s alone in the sanitized build and more with
// the whole suite sharing the cores, so the bound leaves room for that.
constexpr std::chrono::seconds kTimeBound{240};

// Ends the run, naming the file, when the work on it passes the bound: a
// hang inside a library cannot be interrupted, only reported.
class Watchdog {
public:
    explicit Watchdog(std::string name)
        : thread_([this, name = std::move(name)] {
              std::unique_lock lock(mutex_);
              if (!finished_.wait_for(lock, kTimeBound, [this] { return done_; })) {
                  std::fprintf(stderr, "FAILED: corpus file %s took longer than %lld s\n",
                               name.c_str(), static_cast<long long>(kTimeBound.count()));
                  std::fflush(stderr);
                  std::_Exit(1);
              }
          }) {}
    ~Watchdog() {
        {
            std::scoped_lock lock(mutex_);
            done_ = true;
        }
        finished_.notify_all();
        thread_.join();
    }

private:
    std::mutex mutex_;
    std::condition_variable finished_;
    bool done_ = false;
    std::thread thread_; // last: starts once the members above exist
};

class PdfCorpusTest : public ::testing::TestWithParam<std::string> {};

TEST_P(PdfCorpusTest, OpensOrIsRefusedAndWritesBack) {
    if (GetParam().empty())
        GTEST_SKIP() << "MARQUILLO_CORPUS is not set or holds no PDF";
    const QString name = QString::fromStdString(GetParam());
    const QString file = QDir(corpus::Folder()).filePath(name);
    const Watchdog watchdog(GetParam());

    PdfOpenResult result = PdfDocument::open(file);
    const QMap<QString, QString> row = indexRow(name);
    const QStringList passwords = passwordsOf(row);
    if (result.status == PdfOpenStatus::WrongPassword) {
        for (const QString& password : passwords) {
            result = PdfDocument::open(file, password);
            if (result.ok())
                break;
        }
        if (!passwords.isEmpty()) {
            EXPECT_TRUE(result.ok())
                << "documented password refused: " << result.message.toStdString();
        }
    }
    if (!result.ok()) {
        EXPECT_FALSE(result.message.isEmpty());
        EXPECT_FALSE(result.document);
        return;
    }
    PdfDocument& doc = *result.document;
    ASSERT_GT(doc.pageCount(), 0);
    const auto first = doc.page(0);
    EXPECT_GT(first->mediaBox().width(), 0);
    EXPECT_TRUE(first->rotation() % 90 == 0 && first->rotation() < 360);
    // A page poppler cannot draw gives a null image, never a crash; a drawn
    // one shows the displayed media box.
    const QImage image = first->render(0.15);
    if (!image.isNull()) {
        const QSizeF expected = first->displayedSize() * 0.15;
        EXPECT_LE(std::abs(image.width() - expected.width()), 2.0);
        EXPECT_LE(std::abs(image.height() - expected.height()), 2.0);
    }

    const QImage stamp = pdftest::QuadrantPicture(QSize(64, 24), Qt::blue, Qt::red);
    PdfPagePictures pictures(static_cast<size_t>(doc.pageCount()));
    for (int i = 0; i < doc.pageCount(); ++i) {
        const QSizeF size = doc.page(i)->displayedSize();
        pictures[static_cast<size_t>(i)].push_back({stamp, QRectF(size.width() - 16, 0, 16, 6)});
    }
    QTemporaryDir dir;
    const QString out = dir.filePath("out.pdf");
    PdfWriteOptions options;
    options.staticId = true;
    const PdfWriteResult written = doc.write(out, pictures, options);
    if (!written.ok) {
        // A file too damaged to copy is refused with a message, never half-written.
        EXPECT_FALSE(written.message.isEmpty());
        EXPECT_FALSE(QFile::exists(out));
        return;
    }
    // Broken streams of the input are copied as they are: qpdf reports them
    // in the output as it does in the input. A write must add no fault.
    EXPECT_EQ(pdftest::QpdfCheckNewMessages(file, out).toStdString(), "");
    PdfOpenResult reopened = PdfDocument::open(out);
    ASSERT_TRUE(reopened.ok()) << reopened.message.toStdString();
    EXPECT_EQ(reopened.document->pageCount(), doc.pageCount());
}

INSTANTIATE_TEST_SUITE_P(Corpus, PdfCorpusTest, ::testing::ValuesIn(corpus::Files()),
                         corpus::TestName);

} // namespace
