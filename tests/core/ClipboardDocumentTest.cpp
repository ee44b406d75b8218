// Opening what the clipboard holds: a file it names is opened where it lies;
// PDF data and pictures become a PDF in the temporary folder; anything else
// is refused with a message.

#include "core/ClipboardDocument.h"
#include "core/App.h"

#include "common/ProgramState.h"
#include "platform/pdf/PdfDocument.h"

#include "PdfFixtures.h"
#include "RecordingSink.h"

#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>
#include <QTemporaryDir>
#include <QUrl>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Gives each test a folder of its own. The source PDF lies beside Temp, not in it, so an empty
// Temp means that the call under test left nothing behind.
class Clipboard : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        temp_ = QDir(dir_.path()).filePath(QStringLiteral("Temp"));
        ASSERT_TRUE(QDir().mkpath(temp_));
        state_.TempFolder = temp_;
        pdf_ = QDir(dir_.path()).filePath(QStringLiteral("copied.pdf"));
        ASSERT_TRUE(fixtures::WritePdfFixture(pdf_, fixtures::PdfFixtureOfPages(3)));
    }

    QByteArray PdfBytes() const {
        QFile file(pdf_);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    // A file that does not open gives -1, which no expected page count equals, so a failed opening
    // cannot pass for an empty document.
    static int Pages(const QString& path) {
        const platform::PdfOpenResult opened = platform::PdfDocument::open(path);
        return opened.ok() ? opened.document->pageCount() : -1;
    }

    QTemporaryDir dir_;
    QString temp_;
    QString pdf_;
    ProgramState state_;
};

TEST_F(Clipboard, AFileTheClipboardNamesIsOpenedWhereItLies) {
    const auto urls = std::make_unique<QMimeData>();
    // The remote address comes first, so the test also shows that it is passed over and the search
    // goes on to the local file.
    urls->setUrls({QUrl(QStringLiteral("https://example.com/a.pdf")), QUrl::fromLocalFile(pdf_)});
    const auto text = std::make_unique<QMimeData>();
    text->setText(pdf_);
    const auto textUrl = std::make_unique<QMimeData>();
    textUrl->setText(QUrl::fromLocalFile(pdf_).toString());
    // The loop borrows plain pointers; the three owners above outlive it. The file is named as a
    // URL list, as a plain path and as a file URL in text, and the result has to be the same.
    for (const QMimeData* data : {urls.get(), text.get(), textUrl.get()}) {
        const ClipboardDocument document = DocumentFromClipboard(data, state_);
        EXPECT_EQ(document.path, pdf_);
        // The file belongs to the user. The flag is true only for the PDFs made from clipboard
        // data, as the next two tests check.
        EXPECT_FALSE(document.temporary);
    }
    EXPECT_TRUE(QDir(temp_).isEmpty());
}

TEST_F(Clipboard, PdfDataBecomesAPrivateFileInTheTemporaryFolder) {
    QMimeData data;
    data.setData(QStringLiteral("application/pdf"), PdfBytes());
    const ClipboardDocument document = DocumentFromClipboard(&data, state_);
    ASSERT_TRUE(document.ok()) << document.message.toStdString();
    EXPECT_TRUE(document.temporary);
    EXPECT_EQ(QFileInfo(document.path).absolutePath(), QFileInfo(temp_).absoluteFilePath());
    EXPECT_EQ(Pages(document.path), 3);
    // Masks out the read bits of group and others and expects none left: owner-only access gives
    // 0, a group-readable file does not. Clipboard content should not be readable by other
    // accounts.
    EXPECT_EQ(QFileInfo(document.path).permissions() &
                  (QFileDevice::ReadGroup | QFileDevice::ReadOther),
              0);
}

TEST_F(Clipboard, APictureBecomesAOnePagePdf) {
    QImage picture(300, 200, QImage::Format_RGB32);
    picture.fill(Qt::darkBlue);
    QMimeData data;
    data.setImageData(picture);
    const ClipboardDocument document = DocumentFromClipboard(&data, state_);
    ASSERT_TRUE(document.ok()) << document.message.toStdString();
    EXPECT_TRUE(document.temporary);
    EXPECT_EQ(Pages(document.path), 1);
    // Only the PDF is left: the picture's file was a step on the way.
    EXPECT_EQ(QDir(temp_).entryList(QDir::Files), QStringList{QFileInfo(document.path).fileName()});
}

// Outside text is taken as it stands: only an absolute path of an existing
// file, or a local file URL; nothing is expanded, fetched or written.
TEST_F(Clipboard, AnythingElseIsRefusedWithAMessage) {
    // QMimeData cannot be copied, so the helper builds it on the heap, lets the caller fill it and
    // hands over ownership.
    const auto make = [](auto fill) {
        auto data = std::make_unique<QMimeData>();
        fill(*data);
        return data;
    };
    // This path does lead to the existing PDF from the current folder, so its refusal comes from
    // its form and not from a missing file.
    const QString relative = QDir(QDir::currentPath()).relativeFilePath(pdf_);
    // Filled by a lambda called on the spot, because an initializer list would have to copy the
    // unique_ptr elements. The vector can still be const.
    const std::vector<std::pair<const char*, std::unique_ptr<QMimeData>>> cases = [&] {
        std::vector<std::pair<const char*, std::unique_ptr<QMimeData>>> list;
        list.emplace_back("empty", make([](QMimeData&) {}));
        // Without the line end this text would be accepted, as the first test shows; it proves
        // that the text is not trimmed.
        list.emplace_back("path with a line end",
                          make([&](QMimeData& d) { d.setText(pdf_ + QLatin1Char('\n')); }));
        list.emplace_back("relative path", make([&](QMimeData& d) { d.setText(relative); }));
        list.emplace_back("home shorthand",
                          make([](QMimeData& d) { d.setText(QStringLiteral("~/copied.pdf")); }));
        list.emplace_back("missing file",
                          make([&](QMimeData& d) { d.setText(pdf_ + QStringLiteral(".gone")); }));
        list.emplace_back("remote URL", make([](QMimeData& d) {
                              d.setUrls({QUrl(QStringLiteral("https://example.com/x.pdf"))});
                          }));
        // The declared type says PDF and the bytes do not, so the type alone is not enough to be
        // accepted.
        list.emplace_back("data that is no PDF", make([](QMimeData& d) {
                              d.setData(QStringLiteral("application/pdf"), "<html>");
                          }));
        list.emplace_back("plain words",
                          make([](QMimeData& d) { d.setText(QStringLiteral("Exhibit 12")); }));
        return list;
    }();
    for (const auto& [name, data] : cases) {
        SCOPED_TRACE(name);
        const ClipboardDocument document = DocumentFromClipboard(data.get(), state_);
        EXPECT_FALSE(document.ok());
        EXPECT_EQ(document.message, kClipboardHoldsNoDocument());
    }
    EXPECT_FALSE(DocumentFromClipboard(nullptr, state_).ok());
    // Looked at once after the loop: had any case left a file behind, even the false PDF data, the
    // folder would not be empty.
    EXPECT_TRUE(QDir(temp_).isEmpty());
}

TEST_F(Clipboard, WithoutATemporaryFolderNothingIsWritten) {
    // The data is the same valid PDF as in the test that succeeds, so the missing folder is the
    // only reason for the refusal.
    state_.TempFolder.clear();
    QMimeData data;
    data.setData(QStringLiteral("application/pdf"), PdfBytes());
    const ClipboardDocument document = DocumentFromClipboard(&data, state_);
    EXPECT_FALSE(document.ok());
    EXPECT_FALSE(document.message.isEmpty());
}

// The system clipboard (offscreen) through the application's command.
TEST_F(Clipboard, TheApplicationOpensThePictureOnTheClipboard) {
    App* app = App::instance();
    ASSERT_NE(app, nullptr);
    RecordingSink sink;
    // The sink is local while the application lives on, so the earlier one is remembered and put
    // back at the end.
    MessageSink* previous = &app->messages();
    app->SetMessageSink(&sink);
    const QString previousTemp = app->TempFolder;
    app->TempFolder = temp_;
    // The value a finished start-up leaves, as this fixture runs none itself.
    app->AppIsLaunching = false;
    std::vector<DocumentToOpen> opened;
    QWidget window;
    // Stands in for the real document window: it records the request and returns a plain widget.
    // It refers to locals and is therefore reset before the test ends.
    app->OpenDocumentWindow = [&](const DocumentToOpen& document) -> QWidget* {
        opened.push_back(document);
        return &window;
    };

    QImage picture(120, 160, QImage::Format_ARGB32);
    picture.fill(Qt::red);
    QGuiApplication::clipboard()->setImage(picture);
    app->OpenFileFromClpBoard();
    ASSERT_EQ(opened.size(), 1u);
    // Compared with the canonical path, unlike the direct calls above: the application passes on a
    // path with symbolic links resolved, which differs when the temporary folder is reached
    // through a link.
    EXPECT_EQ(QFileInfo(opened[0].path).absolutePath(), QFileInfo(temp_).canonicalFilePath());
    EXPECT_EQ(Pages(opened[0].path), 1);

    QGuiApplication::clipboard()->clear();
    app->OpenFileFromClpBoard();
    // The count is still 1, so the empty clipboard opened nothing; the sink holding exactly one
    // message also shows that the first, successful opening reported none.
    EXPECT_EQ(opened.size(), 1u);
    EXPECT_EQ(sink.messages, QStringList{kClipboardHoldsNoDocument()});

    app->OpenDocumentWindow = nullptr;
    app->TempFolder = previousTemp;
    app->SetMessageSink(previous);
}

} // namespace
