#include "platform/pdf/PdfSource.h"

#include "platform/pdf/PdfDisplay.h"
#include "platform/pdf/PdfLibrary.h"
#include "platform/pdf/PdfNestedStreams.h"
#include "platform/pdf/PdfRepair.h"

#include <qpdf/QPDFExc.hh>
#include <qpdf/QPDFNumberTreeObjectHelper.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFWriter.hh>
#include <qpdf/QUtil.hh>

#include <QCoreApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>
#include <QPointer>
#include <QTimeZone>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <utility>

namespace platform {

namespace {

// Poppler wants Latin-1 bytes for the older encryption revisions and UTF-8
// for AES-256; qpdf likewise. Each spelling is tried in turn.
std::vector<std::string> passwordSpellings(const QString& password) {
    std::vector<std::string> spellings{password.toStdString()};
    bool latin1 = true;
    for (QChar c : password)
        latin1 = latin1 && c.unicode() < 256;
    const std::string bytes = password.toLatin1().toStdString();
    if (latin1 && bytes != spellings.front())
        spellings.push_back(bytes);
    return spellings;
}

bool readRect(QPDFObjectHandle box, PdfRect& rect) {
    if (!box.isRectangle())
        return false;
    const auto r = box.getArrayAsRectangle();
    for (double v : {r.llx, r.lly, r.urx, r.ury}) {
        if (!std::isfinite(v))
            return false;
    }
    rect = PdfRect::fromCorners(r.llx, r.lly, r.urx, r.ury);
    return !rect.isEmpty();
}

// The box `key` of the page, or `fallback` when the page names none that
// can be used; `given` says which.
PdfRect pageBox(QPDFPageObjectHelper& page, const char* key, const PdfRect& fallback, bool& given) {
    PdfRect rect;
    given = readRect(page.getAttribute(key, false), rect);
    return given ? rect : fallback;
}

QString textOf(QPDFObjectHandle value) {
    return value.isString() ? QString::fromStdString(value.getUTF8Value()) : QString();
}

QDateTime dateOf(QPDFObjectHandle value) {
    QUtil::QPDFTime t;
    if (!value.isString() || !QUtil::pdf_time_to_qpdf_time(value.getUTF8Value(), &t))
        return {};
    const QDateTime date(QDate(t.year, t.month, t.day), QTime(t.hour, t.minute, t.second),
                         QTimeZone(-t.tz_delta * 60));
    return date.isValid() ? date : QDateTime();
}

PdfPageLabelStyle labelStyle(QPDFObjectHandle style) {
    const std::string name = style.isName() ? style.getName() : std::string();
    if (name == "/D")
        return PdfPageLabelStyle::Decimal;
    if (name == "/R")
        return PdfPageLabelStyle::UpperRoman;
    if (name == "/r")
        return PdfPageLabelStyle::LowerRoman;
    if (name == "/A")
        return PdfPageLabelStyle::UpperLetters;
    if (name == "/a")
        return PdfPageLabelStyle::LowerLetters;
    return PdfPageLabelStyle::None;
}

// A reader of the file with its structure repaired; `repairs` says what was,
// `bytesRead` (when given) the file's bytes if they were read whole.
std::unique_ptr<QPDF> openReader(const PdfInput& input, const std::string& password,
                                 QStringList& repairs, QByteArray* bytesRead = nullptr,
                                 PdfPageTreeCount* tree = nullptr) {
    std::unique_ptr<QPDF> reader = PdfOpenRepaired(input, password, repairs, bytesRead);
    repairs << PdfRepairStructure(*reader, tree);
    repairs << PdfKeepNestedStreams(*reader, input);
    return reader;
}

} // namespace

PdfSource::Opened PdfSource::open(const QString& path, std::shared_ptr<const OpenedFile> file,
                                  const QString& password) {
    Opened opened;
    // Read once, through the descriptor opened: every reader below takes
    // these bytes (or a descriptor of that same file), never the name again.
    const PdfInputRead read = PdfReadInput(path, std::move(file));
    if (read.refusal != FileRefusal::None) {
        opened.status = PdfOpenStatus::Unreadable;
        opened.detail = FileRefusalText(read.refusal);
        return opened;
    }
    const PdfInput& input = read.input;
    std::shared_ptr<PdfSource> source(new PdfSource);
    source->path_ = path;
    try {
        std::string unlocking;
        bool unlocked = false;
        for (const std::string& spelling : passwordSpellings(password)) {
            if (source->tryOpen(input, spelling)) {
                unlocking = spelling;
                source->password_ = spelling;
                unlocked = true;
                break;
            }
        }
        if (!unlocked) {
            opened.status = PdfOpenStatus::WrongPassword;
            return opened;
        }
        source->readPages();
        if (source->pageCount() == 0) {
            opened.status = PdfOpenStatus::NotPdf;
            opened.detail = QStringLiteral("it has no pages");
            return opened;
        }
        if (const QString lost = source->lostPages(); !lost.isEmpty()) {
            qCWarning(lcPdf) << "Refusing" << PdfDisplayName(path) << ":" << lost;
            opened.status = PdfOpenStatus::NotPdf;
            opened.detail = lost;
            return opened;
        }
        source->checkPagesShown(input, unlocking);
        // Inherited boxes, resources and rotation move onto each page, so
        // that a page copied into another file keeps them.
        QPDFPageDocumentHelper(*source->qpdf_).pushInheritedAttributesToPage();
        source->readOptional();
        source->collectWarnings(*source->qpdf_);
        source->prepareRendering(input, unlocking);
    } catch (const QPDFExc& e) {
        opened.status = e.getErrorCode() == qpdf_e_password ? PdfOpenStatus::WrongPassword
                                                            : PdfOpenStatus::NotPdf;
        opened.detail = QString::fromStdString(e.getMessageDetail());
        return opened;
    } catch (const std::exception& e) {
        opened.status = PdfOpenStatus::NotPdf;
        opened.detail = QString::fromUtf8(e.what());
        return opened;
    }
    opened.status = source->encrypted_ ? PdfOpenStatus::Unlocked : PdfOpenStatus::NotEncrypted;
    opened.source = std::move(source);
    return opened;
}

PdfSource::~PdfSource() = default;

// False for a wrong password; other failures throw.
bool PdfSource::tryOpen(const PdfInput& input, const std::string& password) {
    try {
        QStringList repairs;
        qpdf_ = openReader(input, password, repairs, &fileBytes_, &tree_);
        noteRepairs(repairs);
    } catch (const QPDFExc& e) {
        if (e.getErrorCode() == qpdf_e_password)
            return false;
        throw;
    }
    encrypted_ = qpdf_->isEncrypted();
    version_ = qpdf_->getPDFVersion();
    return true;
}

void PdfSource::noteRepairs(const QStringList& repairs) {
    for (const QString& repair : repairs) {
        qCInfo(lcPdf) << "Repaired" << PdfDisplayName(path_) << ":" << repair;
        warnings_ << QStringLiteral("repaired: %1").arg(repair);
    }
}

// Why the pages read are not every entry of the page tree, in words for
// the user; empty when they are. A document that would lose a page is not
// opened: writing it would pass part of it off as the whole.
QString PdfSource::lostPages() const {
    if (!tree_.complete)
        return QStringLiteral("its page tree repeats its pages beyond any real document");
    if (pageCount() < tree_.entries)
        return QStringLiteral("only %1 of its %2 pages can be read")
            .arg(pageCount())
            .arg(tree_.entries);
    return {};
}

// A file that needed repair (qpdf warned, or a repair here ran) is read by
// a second reader too, poppler, and every page it shows with content must
// be a page read: one found in the file takes its place, one not found is
// named. A sound file costs nothing more.
void PdfSource::checkPagesShown(const PdfInput& input, const std::string& password) {
    if (warnings_.isEmpty() && !qpdf_->anyWarnings())
        return;
    const QByteArray bytes =
        input.whole ? input.bytes : ReadOpenedFile(*input.file, input.file->size()).bytes;
    if (bytes.isEmpty())
        return;
    std::vector<QSizeF> sizes;
    for (const PageGeometry& g : geometry_)
        sizes.push_back(PdfDisplayedSize(g.displayBox, g.rotation));
    QElapsedTimer clock;
    clock.start();
    std::vector<int> named = tree_.standIns;
    named.insert(named.end(), tree_.unreadContents.begin(), tree_.unreadContents.end());
    const PdfPageCheck check = PdfCheckPages(bytes, password, sizes, named, [&] {
        QStringList repairs; // the same as the first reader's, already noted
        return openReader(input, password, repairs);
    });
    qCDebug(lcPdf) << "The pages of" << PdfDisplayName(path_) << "were judged by poppler in"
                   << clock.elapsed() << "ms";
    missingPages_ = check.missing;
    pagesUnchecked_ = check.unchecked;
    if (pagesUnchecked_)
        qCWarning(lcPdf) << "The pages of" << PdfDisplayName(path_)
                         << "as other readers show them could not be checked";
    for (int page : missingPages_)
        qCWarning(lcPdf) << "Page" << page + 1 << "of" << PdfDisplayName(path_)
                         << "as other readers show it could not be read";
    keepFoundPages(check.found);
}

// Puts the pages found into the reader and reads the pages again; the pages
// named as not read whole keep their names.
void PdfSource::keepFoundPages(const std::vector<std::pair<int, QPDFObjGen>>& found) {
    if (found.empty())
        return;
    PdfInsertFoundPages(*qpdf_, found);
    foundPages_ = found;
    const auto shifted = [&found](std::vector<int>& pages) {
        for (int& page : pages)
            page += static_cast<int>(std::count_if(
                found.begin(), found.end(), [page](const auto& f) { return f.first <= page; }));
    };
    shifted(tree_.standIns);
    shifted(tree_.unreadContents);
    tree_.entries += static_cast<int>(found.size());
    pages_.clear();
    geometry_.clear();
    oddPages_ = false;
    readPages();
    noteRepairs({QStringLiteral("%1 pages that other readers show and the page tree does not "
                                "lead to were found in the file")
                     .arg(found.size())});
}

// `reader`, another reader of the file repaired alike, with the pages found
// put in as in the first: so that it holds the same pages.
std::unique_ptr<QPDF> PdfSource::readAgain(std::unique_ptr<QPDF> reader) const {
    PdfInsertFoundPages(*reader, foundPages_);
    return reader;
}

// Each page's geometry is read as it inherits it; the attributes move onto
// the pages once the pages are settled (see open()).
void PdfSource::readPages() {
    QPDFPageDocumentHelper pages(*qpdf_);
    pages_ = pages.getAllPages();
    geometry_.reserve(pages_.size());
    const PdfRect letter{0, 0, 612, 792}; // what viewers assume for a missing media box
    for (auto& page : pages_) {
        PageGeometry g;
        auto& given = g.given;
        const PdfRect media = pageBox(page, "/MediaBox", letter, given[0]);
        const bool mediaValid = given[0];
        PdfRect crop = pageBox(page, "/CropBox", media, given[1]);
        const bool overlaps = std::max(media.x0, crop.x0) < std::min(media.x1, crop.x1) &&
                              std::max(media.y0, crop.y0) < std::min(media.y1, crop.y1);
        const bool cropDropped = given[1] && !overlaps;
        if (cropDropped) {
            // A crop box wholly outside the media box shows nothing: the
            // page is shown (and written) without it, so poppler must not
            // be given it either.
            given[1] = false;
            crop = media;
        }
        g.displayBox = PdfDisplayBox(media, crop);
        g.boxes = {media, crop, pageBox(page, "/BleedBox", crop, given[2]),
                   pageBox(page, "/TrimBox", crop, given[3]),
                   pageBox(page, "/ArtBox", crop, given[4])};
        QPDFObjectHandle rotate = page.getAttribute("/Rotate", false);
        const long long raw = rotate.isInteger() ? rotate.getIntValue() : 0;
        g.rotation = PdfNormalisedRotation(raw);
        const bool cropDiffers = crop != media;
        oddPages_ = oddPages_ || cropDiffers || cropDropped || raw != g.rotation || !mediaValid ||
                    (!rotate.isNull() && !rotate.isInteger());
        geometry_.push_back(g);
    }
}

// Labels and information are not worth refusing a document for: when they
// are broken, the document opens without them.
void PdfSource::readOptional() {
    try {
        readLabels();
    } catch (const std::exception& e) {
        labelRanges_.clear();
        warnings_ << QStringLiteral("page labels ignored: %1").arg(QString::fromUtf8(e.what()));
    }
    try {
        readInfo();
    } catch (const std::exception& e) {
        info_ = {};
        warnings_
            << QStringLiteral("document information ignored: %1").arg(QString::fromUtf8(e.what()));
    }
}

void PdfSource::readLabels() {
    QPDFObjectHandle tree = qpdf_->getRoot().getKey("/PageLabels");
    if (!tree.isDictionary())
        return;
    QPDFNumberTreeObjectHelper numbers(tree, *qpdf_);
    for (auto item : numbers) {
        const long long key = item.first;
        QPDFObjectHandle value = item.second;
        if (!value.isDictionary() || key < 0 || key >= pageCount())
            continue;
        PdfPageLabelRange range;
        range.firstPage = static_cast<int>(key);
        range.style = labelStyle(value.getKey("/S"));
        range.prefix = textOf(value.getKey("/P"));
        QPDFObjectHandle start = value.getKey("/St");
        if (start.isInteger() && start.getIntValue() >= 1 && start.getIntValue() < 1000000000)
            range.start = static_cast<int>(start.getIntValue());
        labelRanges_.push_back(range);
    }
    std::sort(labelRanges_.begin(), labelRanges_.end(),
              [](const auto& a, const auto& b) { return a.firstPage < b.firstPage; });
}

void PdfSource::readInfo() {
    QPDFObjectHandle info = qpdf_->getTrailer().getKey("/Info");
    if (!info.isDictionary())
        return;
    info_.title = textOf(info.getKey("/Title"));
    info_.author = textOf(info.getKey("/Author"));
    info_.subject = textOf(info.getKey("/Subject"));
    info_.keywords = textOf(info.getKey("/Keywords"));
    info_.creator = textOf(info.getKey("/Creator"));
    info_.producer = textOf(info.getKey("/Producer"));
    info_.creationDate = dateOf(info.getKey("/CreationDate"));
    info_.modificationDate = dateOf(info.getKey("/ModDate"));
}

void PdfSource::collectWarnings(QPDF& pdf) {
    for (const QPDFExc& warning : pdf.getWarnings()) {
        const QString text = QString::fromUtf8(warning.what());
        qCDebug(lcPdf) << "qpdf:" << text;
        warnings_ << text;
    }
}

bool PdfSource::needsWorkingCopy() const {
    return encrypted_ || oddPages_ || !warnings_.isEmpty();
}

void PdfSource::prepareRendering(const PdfInput& input, const std::string& password) {
    // The file is read now (its bytes kept, or a second qpdf reader opened):
    // a later write over the same path replaces the file, and this document
    // must go on showing the file it opened. The second reader is used only
    // by the display, under its lock (qpdf objects must not be touched by two
    // threads).
    const QString name = PdfDisplayName(path_);
    // The bytes the reader was opened from, if it read the file whole: the
    // display shares them rather than holding a second copy.
    const QByteArray bytes = std::exchange(fileBytes_, QByteArray());
    std::vector<PdfDisplay::Page> pages;
    for (const PageGeometry& g : geometry_)
        pages.push_back({g.boxes[0], g.displayBox, g.rotation});
    if (!bytes.isEmpty()) {
        // A working copy's reader is opened when the document is first shown,
        // from the bytes read now, so that it shows the file as opened.
        auto opener = [path = path_, bytes, password, found = foundPages_] {
            QStringList repairs; // the same as the first reader's, already noted
            std::unique_ptr<QPDF> reader = PdfOpenRepairedBytes(path, bytes, password, repairs);
            repairs << PdfRepairStructure(*reader);
            PdfKeepNestedStreams(*reader, PdfInput{path, nullptr, bytes, true});
            PdfInsertFoundPages(*reader, found);
            return reader;
        };
        display_ =
            needsWorkingCopy()
                ? PdfDisplay::ofWorkingCopy(name, std::move(opener), std::move(pages))
                : PdfDisplay::ofFileOnFirstUse(name, bytes, std::move(opener), std::move(pages));
        return;
    }
    // A file read with a new trailer, or too large to be read whole at
    // opening: then read through the descriptor opened, as far as the size
    // it had then.
    if (!needsWorkingCopy()) {
        const QByteArray whole =
            input.whole ? input.bytes : ReadOpenedFile(*input.file, input.file->size()).bytes;
        if (!whole.isEmpty())
            display_ = PdfDisplay::ofFile(name, whole, pageCount());
        if (display_)
            return;
        // Poppler reads the file otherwise than qpdf: show qpdf's reading,
        // the one that is written.
    }
    QStringList repairs; // the same as the first reader's, already noted
    auto reader =
        std::make_shared<std::unique_ptr<QPDF>>(readAgain(openReader(input, password, repairs)));
    display_ = PdfDisplay::ofWorkingCopy(
        name, [reader] { return std::move(*reader); }, std::move(pages));
}

std::shared_ptr<PdfRenderJob> PdfSource::startRender(int index, int rotation, double pixelsPerPoint,
                                                     PdfRenderDone onFinish, int timeLimitMs) {
    auto job = std::make_shared<PdfRenderJob>(std::move(onFinish));
    if (index < 0 || index >= pageCount() || !(pixelsPerPoint > 0) || !display_) {
        job->finish({});
        return job;
    }
    job->setDeadline(QDateTime::currentMSecsSinceEpoch() + timeLimitMs);
    PdfDisplay::start(display_, {index, rotation, pixelsPerPoint}, job);
    return job;
}

std::shared_ptr<PdfRenderJob> PdfSource::startRender(int index, int rotation,
                                                     double pixelsPerPoint) {
    return startRender(index, rotation, pixelsPerPoint, {}, kPdfRenderTimeLimitMs);
}

QImage PdfSource::render(int index, int rotation, double pixelsPerPoint) {
    auto job = startRender(index, rotation, pixelsPerPoint, {}, kPdfRenderTimeLimitMs);
    const PdfRenderResult result = job->wait(kPdfRenderTimeLimitMs);
    if (result.outcome == PdfRenderOutcome::TimedOut)
        qCWarning(lcPdf) << "Rendering page" << index + 1 << "of" << PdfDisplayName(path_)
                         << "took too long; abandoned";
    return result.image;
}

std::shared_ptr<PdfRenderJob> PdfSource::renderAsync(int index, int rotation, double pixelsPerPoint,
                                                     QObject* context, PdfRenderDone done,
                                                     const PdfRenderOptions& options) {
    // The result reaches the interface thread as a queued call to the
    // application object, which outlives every window; `context` is looked at
    // only there, on its own thread, and a result for a context gone by then
    // is dropped.
    QPointer<QObject> target(context);
    auto deliver = [target, done = std::move(done)](const PdfRenderResult& result) {
        QCoreApplication* app = QCoreApplication::instance();
        if (result.outcome == PdfRenderOutcome::Cancelled || !app)
            return;
        QMetaObject::invokeMethod(
            app,
            [target, done, result] {
                if (target)
                    done(result);
            },
            Qt::QueuedConnection);
    };
    auto job =
        startRender(index, rotation, pixelsPerPoint, std::move(deliver), options.timeLimitMs);
    // The limit is kept here, on the caller's side: poppler does not look at
    // its abort signal everywhere it spends time.
    std::weak_ptr<PdfRenderJob> weak = job;
    QTimer::singleShot(options.timeLimitMs, context, [weak] {
        if (auto pending = weak.lock())
            pending->finish({PdfRenderOutcome::TimedOut, {}});
    });
    return job;
}

} // namespace platform
