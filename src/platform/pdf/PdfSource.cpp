#include "platform/pdf/PdfSource.h"

#include "platform/pdf/PdfLibrary.h"

#include <poppler-qt6.h>
#include <qpdf/QPDFExc.hh>
#include <qpdf/QPDFNumberTreeObjectHelper.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFWriter.hh>
#include <qpdf/QUtil.hh>

#include <QDateTime>
#include <QElapsedTimer>
#include <QTimeZone>

#include <algorithm>
#include <cmath>

namespace platform {

namespace {

// A render that takes longer than this is abandoned: a hostile or broken page
// must not hang the program.
constexpr qint64 kRenderTimeLimitMs = 20000;
// Larger renders are refused rather than risk exhausting memory.
constexpr double kMaxRenderPixels = 120e6;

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

PdfRect pageBox(QPDFPageObjectHelper& page, const char* key, const PdfRect& fallback) {
    PdfRect rect;
    return readRect(page.getAttribute(key, false), rect) ? rect : fallback;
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

bool shouldAbortRender(const QVariant& deadline) {
    return QDateTime::currentMSecsSinceEpoch() > deadline.toLongLong();
}

Poppler::Page::Rotation popplerRotation(int degrees) {
    switch (degrees) {
    case 90:
        return Poppler::Page::Rotate90;
    case 180:
        return Poppler::Page::Rotate180;
    case 270:
        return Poppler::Page::Rotate270;
    default:
        return Poppler::Page::Rotate0;
    }
}

int degreesOf(Poppler::Page::Orientation orientation) {
    switch (orientation) {
    case Poppler::Page::Landscape:
        return 90;
    case Poppler::Page::UpsideDown:
        return 180;
    case Poppler::Page::Seascape:
        return 270;
    default:
        return 0;
    }
}

std::unique_ptr<Poppler::Document> prepared(std::unique_ptr<Poppler::Document> doc) {
    if (doc) {
        doc->setRenderHint(Poppler::Document::Antialiasing);
        doc->setRenderHint(Poppler::Document::TextAntialiasing);
    }
    return doc;
}

std::unique_ptr<QPDF> openReader(const QString& path, const std::string& password) {
    auto reader = std::make_unique<QPDF>();
    reader->setSuppressWarnings(true);
    reader->processFile(path.toLocal8Bit().constData(), password.c_str());
    return reader;
}

} // namespace

PdfSource::Opened PdfSource::open(const QString& path, const QString& password) {
    Opened opened;
    std::shared_ptr<PdfSource> source(new PdfSource);
    source->path_ = path;
    try {
        std::string unlocking;
        bool unlocked = false;
        for (const std::string& spelling : passwordSpellings(password)) {
            if (source->tryOpen(spelling)) {
                unlocking = spelling;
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
        source->readOptional();
        source->collectWarnings(*source->qpdf_);
        source->prepareRendering(unlocking);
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
bool PdfSource::tryOpen(const std::string& password) {
    try {
        qpdf_ = openReader(path_, password);
    } catch (const QPDFExc& e) {
        if (e.getErrorCode() == qpdf_e_password)
            return false;
        throw;
    }
    encrypted_ = qpdf_->isEncrypted();
    version_ = qpdf_->getPDFVersion();
    return true;
}

void PdfSource::readPages() {
    QPDFPageDocumentHelper pages(*qpdf_);
    // Inherited boxes, resources and rotation move onto each page, so that a
    // page copied into another file keeps them.
    pages.pushInheritedAttributesToPage();
    pages_ = pages.getAllPages();
    geometry_.reserve(pages_.size());
    const PdfRect letter{0, 0, 612, 792}; // what viewers assume for a missing media box
    for (auto& page : pages_) {
        PageGeometry g;
        PdfRect media = letter;
        const bool mediaValid = readRect(page.getAttribute("/MediaBox", false), media);
        const PdfRect crop = pageBox(page, "/CropBox", media);
        g.boxes = {media, crop, pageBox(page, "/BleedBox", crop), pageBox(page, "/TrimBox", crop),
                   pageBox(page, "/ArtBox", crop)};
        QPDFObjectHandle rotate = page.getAttribute("/Rotate", false);
        const long long raw = rotate.isInteger() ? rotate.getIntValue() : 0;
        g.rotation = PdfNormalisedRotation(raw);
        const bool cropDiffers = crop != media;
        oddPages_ = oddPages_ || cropDiffers || raw != g.rotation || !mediaValid ||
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

void PdfSource::prepareRendering(const std::string& password) {
    // Both readers open the file now and keep it open: a later write over the
    // same path replaces the file, and this document must go on showing the
    // file it opened. A file that needs a working copy gets a second qpdf
    // reader, used only under the render lock (qpdf objects must not be
    // touched by two threads).
    if (!needsWorkingCopy()) {
        poppler_ = prepared(Poppler::Document::load(path_));
        if (poppler_ && !poppler_->isLocked() && poppler_->numPages() == pageCount())
            return;
        // Poppler reads the file otherwise than qpdf: show qpdf's reading,
        // the one that is written.
        poppler_.reset();
    }
    renderQpdf_ = openReader(path_, password);
}

// Under renderMutex_.
std::unique_ptr<Poppler::Document> PdfSource::loadWorkingCopy() {
    QPDFPageDocumentHelper helper(*renderQpdf_);
    helper.pushInheritedAttributesToPage();
    std::vector<QPDFPageObjectHelper> pages = helper.getAllPages();
    if (static_cast<int>(pages.size()) != pageCount())
        return nullptr;
    for (int i = 0; i < pageCount(); ++i) {
        QPDFObjectHandle page = pages[i].getObjectHandle();
        const PdfRect& media = geometry_[i].boxes[0];
        page.replaceKey("/MediaBox", QPDFObjectHandle::newFromRectangle(
                                         {media.x0, media.y0, media.x1, media.y1}));
        page.removeKey("/CropBox");
        page.replaceKey("/Rotate", QPDFObjectHandle::newInteger(geometry_[i].rotation));
    }
    QPDFWriter writer(*renderQpdf_);
    writer.setOutputMemory();
    writer.setPreserveEncryption(false);
    writer.setCompressStreams(false);
    writer.setDecodeLevel(qpdf_dl_none);
    writer.write();
    auto buffer = writer.getBufferSharedPointer();
    const QByteArray bytes(reinterpret_cast<const char*>(buffer->getBuffer()),
                           static_cast<qsizetype>(buffer->getSize()));
    renderQpdf_.reset();
    auto doc = prepared(Poppler::Document::loadFromData(bytes));
    if (doc && doc->numPages() != pageCount())
        doc.reset();
    return doc;
}

// Under renderMutex_.
Poppler::Document* PdfSource::renderDocument() {
    if (poppler_ || renderFailed_)
        return poppler_.get();
    try {
        if (renderQpdf_)
            poppler_ = loadWorkingCopy();
    } catch (const std::exception& e) {
        qCWarning(lcPdf) << "Cannot prepare" << PdfDisplayName(path_) << "for display:" << e.what();
    }
    renderFailed_ = !poppler_;
    renderQpdf_.reset();
    return poppler_.get();
}

QImage PdfSource::render(int index, int rotation, double pixelsPerPoint) {
    if (index < 0 || index >= pageCount() || !(pixelsPerPoint > 0))
        return {};
    const QSizeF size = geometry_[index].boxes[0].size() * pixelsPerPoint;
    if (size.width() * size.height() > kMaxRenderPixels) {
        qCWarning(lcPdf) << "Page" << index + 1 << "of" << PdfDisplayName(path_)
                         << "is too large to render at" << pixelsPerPoint << "pixels per point";
        return {};
    }
    std::scoped_lock lock(renderMutex_);
    Poppler::Document* doc = renderDocument();
    if (!doc)
        return {};
    std::unique_ptr<Poppler::Page> page = doc->page(index);
    if (!page)
        return {};
    const int turn = (PdfNormalisedRotation(rotation) - degreesOf(page->orientation()) + 360) % 360;
    const double dpi = 72.0 * pixelsPerPoint;
    const QVariant deadline(QDateTime::currentMSecsSinceEpoch() + kRenderTimeLimitMs);
    QImage image = page->renderToImage(dpi, dpi, -1, -1, -1, -1, popplerRotation(turn), nullptr,
                                       nullptr, shouldAbortRender, deadline);
    if (shouldAbortRender(deadline)) {
        qCWarning(lcPdf) << "Rendering page" << index + 1 << "of" << PdfDisplayName(path_)
                         << "took too long; abandoned";
        return {};
    }
    return image;
}

} // namespace platform
