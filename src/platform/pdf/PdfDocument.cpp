/*
 * Opens PDF files and keeps the ordered page list that the application edits. Opening goes from a
 * checked regular file to a PdfSource, then to one PdfPage per source page. Page edits must keep
 * two things in step with the list: the back pointer in each page, set by adopt() and cleared on
 * removal or destruction, and expectedPages_, a separate count that inserting raises and removing
 * lowers. Questions about encryption, version, information and warnings go to the source the
 * document was opened from.
 */
#include "platform/pdf/PdfDocument.h"

#include "platform/RegularFile.h"
#include "platform/pdf/PdfKeptEncryption.h"
#include "platform/pdf/PdfLibrary.h"
#include "platform/pdf/PdfSource.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <algorithm>

namespace platform {

namespace {

QString tr(const char* text) {
    return QCoreApplication::translate("platform::PdfDocument", text);
}

// Statuses without a case here, the two successes, give an empty text. passwordGiven separates a
// refused password from a file that was tried without one, so that the user is not told of a wrong
// password before typing any.
QString openMessage(PdfOpenStatus status, const QString& path, const QString& detail,
                    bool passwordGiven) {
    const QString name = PdfDisplayName(path);
    switch (status) {
    case PdfOpenStatus::WrongPassword:
        return passwordGiven ? tr("The password does not unlock the document “%1”.").arg(name)
                             : tr("The document “%1” is protected by a password.").arg(name);
    case PdfOpenStatus::Cancelled:
        return tr("The document “%1” was not opened: no password was given.").arg(name);
    case PdfOpenStatus::Unreadable:
        // Both values go through one arg() call, which replaces in a single pass: a file name that
        // itself contains “%2” is not filled with the detail.
        return tr("The file “%1” cannot be read: %2.").arg(name, detail);
    case PdfOpenStatus::NotPdf:
        return detail.isEmpty() ? tr("The file “%1” is not a PDF document or is damaged.").arg(name)
                                : tr("The file “%1” is not a PDF document or is damaged (%2).")
                                      .arg(name, detail);
    default:
        return {};
    }
}

// A switch of debug builds for the tests of the read-back: the document
// leaves out the last page of its file, as a fault between the file read
// and the page list would.
bool losesOpenedPageForTests(const QString& path) {
#ifndef NDEBUG
    if (!qEnvironmentVariableIsSet("MARQUILLO_TEST_LOSE_OPENED_PAGE"))
        return false;
    const QString only = qEnvironmentVariable("MARQUILLO_TEST_LOSE_OPENED_PAGE");
    return only == QLatin1String("1") || only == QFileInfo(path).fileName();
#else
    (void)path;
    return false;
#endif
}

} // namespace

PdfOpenResult PdfDocument::open(const QString& path, const QString& password) {
    PdfLibraryInit();
    PdfOpenResult result;
    // Only a regular file is read, opened once, so that a pipe or a device
    // never blocks or floods the reader, nor does a link switched to one.
    const FileOpening opening = OpenRegularFile(path);
    if (!opening.file) {
        result.status = PdfOpenStatus::Unreadable;
        result.message = openMessage(result.status, path, FileRefusalText(opening.refusal), false);
        return result;
    }
    PdfSource::Opened opened = PdfSource::open(path, opening.file, password);
    result.status = opened.status;
    if (!opened.source) {
        result.message = openMessage(opened.status, path, opened.detail, !password.isEmpty());
        qCInfo(lcPdf) << "Cannot open" << PdfDisplayName(path) << ":" << opened.detail;
        return result;
    }
    std::unique_ptr<PdfDocument> document(new PdfDocument);
    document->filePath_ = path;
    document->source_ = opened.source;
    document->labelRanges_ = opened.source->labelRanges();
    document->expectedPages_ = opened.source->listedPageCount();
    // The list is filled from pageCount(), while expectedPages_ comes from listedPageCount(). If
    // both are 5 and the test switch applies, 4 pages are adopted and 5 stay expected, which is
    // the mismatch the tests need.
    const int pages = opened.source->pageCount() - (losesOpenedPageForTests(path) ? 1 : 0);
    for (int i = 0; i < pages; ++i)
        document->adopt(i, std::make_shared<PdfPage>(opened.source, i));
    result.document = std::move(document);
    if (result.status == PdfOpenStatus::Unlocked)
        result.password = password;
    return result;
}

PdfOpenResult PdfDocument::open(const QString& path, const PdfPasswordPrompt& prompt,
                                int maxAttempts) {
    // The first try uses no password and does not count as an attempt, so a maxAttempts of 3
    // allows up to four opens. That is also why lastWasWrong is false for the first prompt. Other
    // failures, such as NotPdf, skip the loop.
    PdfOpenResult result = open(path);
    bool lastWasWrong = false;
    for (int attempt = 1; result.status == PdfOpenStatus::WrongPassword && attempt <= maxAttempts;
         ++attempt) {
        // A prompt that holds no function counts as a cancelled one.
        const std::optional<QString> password =
            prompt ? prompt(attempt, lastWasWrong) : std::nullopt;
        if (!password) {
            result.status = PdfOpenStatus::Cancelled;
            result.message = openMessage(result.status, path, {}, false);
            break;
        }
        result = open(path, *password);
        lastWasWrong = true;
    }
    return result;
}

// Callers may still hold pages through shared pointers, so the back pointers are cleared before
// this object goes away.
PdfDocument::~PdfDocument() {
    for (auto& page : pages_)
        page->document_ = nullptr;
}

bool PdfDocument::isEncrypted() const {
    return source_->isEncrypted();
}

QString PdfDocument::encryptionNotKept() const {
    return source_->isEncrypted() ? PdfEncryptionNotKept(source_->qpdf(), source_->password())
                                  : QString();
}

QString PdfDocument::encryptionChange() const {
    return source_->isEncrypted()
               ? PdfEncryptionChange(source_->qpdf(), source_->password(), source_->path())
               : QString();
}

PdfDocumentInfo PdfDocument::info() const {
    return source_->info();
}

int PdfDocument::majorVersion() const {
    const std::string& v = source_->pdfVersion();
    return v.empty() ? 1 : std::atoi(v.c_str());
}

int PdfDocument::minorVersion() const {
    const std::string& v = source_->pdfVersion();
    const auto dot = v.find('.');
    // For “1.7” the dot is at 1, so reading starts at the “7”. A text without a dot gives 0.
    return dot == std::string::npos ? 0 : std::atoi(v.c_str() + dot + 1);
}

QStringList PdfDocument::warnings() const {
    return source_->warnings();
}

std::vector<int> PdfDocument::standInPages() const {
    return source_->standInPages();
}

std::shared_ptr<PdfPage> PdfDocument::page(int index) const {
    if (index < 0 || index >= pageCount())
        return nullptr;
    return pages_[static_cast<size_t>(index)];
}

int PdfDocument::indexOf(const PdfPage* page) const {
    const auto found = std::find_if(pages_.begin(), pages_.end(),
                                    [page](const auto& p) { return p.get() == page; });
    return found == pages_.end() ? -1 : static_cast<int>(found - pages_.begin());
}

// The index must be within 0 … pages_.size(), which the callers see to; the size itself appends.
// The count expectedPages_ is left to the caller, since open() sets it as a whole.
void PdfDocument::adopt(int index, std::shared_ptr<PdfPage> page) {
    page->document_ = this;
    pages_.insert(pages_.begin() + index, std::move(page));
}

bool PdfDocument::movePage(int from, int to) {
    if (from < 0 || from >= pageCount() || to < 0 || to >= pageCount())
        return false;
    // The target index counts in the list after the erase. With A B C D, from 0 and to 2, the
    // erase leaves B C D and the insert gives B C A D. The page stays in this document, so its
    // back pointer and expectedPages_ do not change.
    std::shared_ptr<PdfPage> moving = pages_[static_cast<size_t>(from)];
    pages_.erase(pages_.begin() + from);
    pages_.insert(pages_.begin() + to, std::move(moving));
    return true;
}

bool PdfDocument::insertPage(int index, const PdfPage& page) {
    if (index < 0 || index > pageCount())
        return false;
    adopt(index, std::shared_ptr<PdfPage>(page.copy()));
    ++expectedPages_;
    return true;
}

bool PdfDocument::removePage(int index) {
    if (index < 0 || index >= pageCount())
        return false;
    pages_[static_cast<size_t>(index)]->document_ = nullptr;
    pages_.erase(pages_.begin() + index);
    --expectedPages_;
    return true;
}

int PdfDocument::expectedPages(int firstPage, int lastPage) const {
    const int first = std::max(firstPage, 0);
    // The range is cut to what is expected, not to the list. With 10 expected, (8, -1) gives 8 to
    // 9, so 2; (12, 20) gives a last of 9, so -2, raised to 0.
    const int last = lastPage < 0 ? expectedPages_ - 1 : std::min(lastPage, expectedPages_ - 1);
    return std::max(last - first + 1, 0);
}

void PdfDocument::setPageLabelRanges(std::vector<PdfPageLabelRange> ranges) {
    std::sort(ranges.begin(), ranges.end(),
              [](const auto& a, const auto& b) { return a.firstPage < b.firstPage; });
    labelRanges_ = std::move(ranges);
}

QString PdfDocument::pageLabel(int index) const {
    if (index < 0 || index >= pageCount())
        return {};
    return PdfPageLabelText(labelRanges_, index);
}

QStringList PdfDocument::pageLabels() const {
    return PdfPageLabelTexts(labelRanges_, pageCount());
}

int PdfDocument::pageIndexForLabel(const QString& label) const {
    return PdfPageIndexForLabel(pageLabels(), label);
}

} // namespace platform
