#include "platform/pdf/PdfAssembly.h"

#include "platform/pdf/PdfFilter.h"
#include "platform/pdf/PdfKeptEncryption.h"
#include "platform/pdf/PdfLibrary.h"
#include "platform/pdf/PdfOutput.h"
#include "platform/pdf/PdfPageWriter.h"
#include "platform/pdf/PdfPictureEncoder.h"
#include "platform/pdf/PdfWrittenFile.h"

#include <QCoreApplication>
#include <QFile>

#include <algorithm>
#include <cmath>

namespace platform {

namespace {

QString tr(const char* text) {
    return QCoreApplication::translate("platform::PdfAssembly", text);
}

// The pages and pictures the parts take, in output order, and where each
// part starts.
struct Taken {
    std::vector<std::shared_ptr<PdfPage>> pages;
    PdfPagePictures pictures;
    std::vector<int> firstPages;
    bool partial = false; // a part leaves some of its document's pages out
};

Taken take(const std::vector<PdfAssemblyPart>& parts) {
    Taken taken;
    for (const PdfAssemblyPart& part : parts) {
        const int count = part.document ? part.document->pageCount() : 0;
        const int first = std::max(part.firstPage, 0);
        const int last = part.lastPage < 0 ? count - 1 : std::min(part.lastPage, count - 1);
        taken.firstPages.push_back(first <= last ? static_cast<int>(taken.pages.size()) : -1);
        taken.partial = taken.partial || first > 0 || last < count - 1;
        for (int i = first; i <= last; ++i) {
            taken.pages.push_back(part.document->page(i));
            taken.pictures.push_back(static_cast<size_t>(i) < part.pictures.size()
                                         ? part.pictures[static_cast<size_t>(i)]
                                         : std::vector<PdfPicture>{});
        }
    }
    return taken;
}

// The pages the parts must write: each part's range within its document as
// it should be (PdfDocument::expectedPages), not as many as the page lists
// happen to hold.
int expectedPages(const std::vector<PdfAssemblyPart>& parts) {
    int pages = 0;
    for (const PdfAssemblyPart& part : parts) {
        if (part.document)
            pages += part.document->expectedPages(part.firstPage, part.lastPage);
    }
    return pages;
}

// Whether the parts take consecutive pages of one document, in order: its
// shared encoding then holds their pictures in the same order, from the
// first page's on.
bool Consecutive(const std::vector<PdfAssemblyPart>& parts) {
    int next = -1;
    for (const PdfAssemblyPart& part : parts) {
        if (part.document != parts.front().document)
            return false;
        const int count = part.document ? part.document->pageCount() : 0;
        const int first = std::max(part.firstPage, 0);
        const int last = part.lastPage < 0 ? count - 1 : std::min(part.lastPage, count - 1);
        if (first > last)
            continue;
        if (next >= 0 && first != next)
            return false;
        next = last + 1;
    }
    return true;
}

int FirstPageTaken(const std::vector<PdfAssemblyPart>& parts) {
    for (const PdfAssemblyPart& part : parts) {
        const int count = part.document ? part.document->pageCount() : 0;
        const int first = std::max(part.firstPage, 0);
        const int last = part.lastPage < 0 ? count - 1 : std::min(part.lastPage, count - 1);
        if (first <= last)
            return first;
    }
    return 0;
}

// [page /XYZ left top null]: the page's left edge, 10 points below the top of
// its displayed box (the height taken in whole points), the zoom left as it is.
QPDFObjectHandle destination(QPDFObjectHandle page, const PdfRect& box) {
    QPDFObjectHandle dest = QPDFObjectHandle::newArray();
    dest.appendItem(page);
    dest.appendItem(QPDFObjectHandle::newName("/XYZ"));
    dest.appendItem(QPDFObjectHandle::newReal(box.x0, 2, true));
    dest.appendItem(QPDFObjectHandle::newReal(box.y0 + std::trunc(box.height()) - 10, 2, true));
    dest.appendItem(QPDFObjectHandle::newNull());
    return dest;
}

// Replaces any outline with one level of entries under a titled root.
void writeOutline(QPDF& out, const std::vector<std::shared_ptr<PdfPage>>& pages,
                  const PdfAssemblyOptions& options, PdfAssemblyResult& result) {
    if (options.outline.empty() && !options.outlineRoot) {
        out.getRoot().removeKey("/Outlines");
        return;
    }
    const std::vector<QPDFPageObjectHelper> outPages = QPDFPageDocumentHelper(out).getAllPages();
    QPDFObjectHandle root = out.makeIndirectObject(QPDFObjectHandle::newDictionary());
    root.replaceKey("/Type", QPDFObjectHandle::newName("/Outlines"));
    root.replaceKey("/Title", PdfTextString(options.outlineTitle));
    std::vector<QPDFObjectHandle> items;
    for (const PdfAssemblyEntry& entry : options.outline) {
        const int part = entry.part;
        const int page = part >= 0 && static_cast<size_t>(part) < result.firstPages.size()
                             ? result.firstPages[static_cast<size_t>(part)]
                             : -1;
        result.outlinePages.push_back(page);
        if (page < 0)
            continue;
        QPDFObjectHandle item = out.makeIndirectObject(QPDFObjectHandle::newDictionary());
        item.replaceKey("/Title", PdfTextString(entry.title));
        item.replaceKey("/Parent", root);
        item.replaceKey("/Dest", destination(outPages[static_cast<size_t>(page)].getObjectHandle(),
                                             pages[static_cast<size_t>(page)]->displayBox()));
        items.push_back(item);
    }
    out.getRoot().removeKey("/Outlines");
    if (items.empty()) {
        if (options.outlineRoot) {
            root.replaceKey("/Count", QPDFObjectHandle::newInteger(0));
            out.getRoot().replaceKey("/Outlines", root);
        }
        return;
    }
    for (size_t i = 0; i < items.size(); ++i) {
        if (i > 0)
            items[i].replaceKey("/Prev", items[i - 1]);
        if (i + 1 < items.size())
            items[i].replaceKey("/Next", items[i + 1]);
    }
    root.replaceKey("/First", items.front());
    root.replaceKey("/Last", items.back());
    root.replaceKey("/Count", QPDFObjectHandle::newInteger(static_cast<long long>(items.size())));
    out.getRoot().replaceKey("/Outlines", root);
}

// Pages often share one /Resources dictionary with the rest of their
// document: copied as it is, it would bring along the pictures and fonts of
// the pages left out (another exhibit's content in a piece). Each written
// page keeps only what its content uses; what nothing uses is not written.
void keepOwnResources(QPDF& out) {
    try {
        QPDFPageDocumentHelper(out).removeUnreferencedResources();
    } catch (const std::exception& e) {
        qCWarning(lcPdf) << "Unused resources could not be left out:" << e.what();
    }
}

// The file whose protection the output keeps: the first encrypted file
// pages are taken from, so that no source's restrictions are lifted by
// merging or cutting it (null when none is encrypted).
PdfSource* protectionOf(const std::vector<std::shared_ptr<PdfPage>>& pages) {
    for (const auto& page : pages) {
        if (page->source()->isEncrypted())
            return page->source().get();
    }
    return nullptr;
}

// Why `protection` (null: none) cannot be kept; empty when it can.
QString protectionRefusal(PdfSource* protection) {
    return protection ? PdfEncryptionNotKept(protection->qpdf(), protection->password())
                      : QString();
}

QString protectionChange(PdfSource* protection) {
    return protection
               ? PdfEncryptionChange(protection->qpdf(), protection->password(), protection->path())
               : QString();
}

// The filter's output `filtered` written to `path`, protected as
// `protection` is, read back and checked as every write is.
PdfFilterResult protectedCopy(const QString& filtered, const QString& path, PdfSource& protection,
                              int pages, const PdfAssemblyOptions& options) {
    try {
        QPDF plain;
        plain.setSuppressWarnings(true);
        plain.processFile(QFile::encodeName(filtered).constData());
        PdfWriteOptions writeOptions;
        writeOptions.staticId = options.staticId;
        const PdfWriteResult written =
            PdfWriteOutput(plain, path, writeOptions, plain.getPDFVersion(),
                           {pages, &protection, options.replaceable});
        return {written.ok, written.message};
    } catch (const std::exception& e) {
        return {false, PdfSaveFailure(path, QString::fromUtf8(e.what()))};
    }
}

} // namespace

PdfAssemblyResult PdfAssembleFiltered(const std::vector<PdfAssemblyPart>& parts,
                                      const QString& path, const PdfAssemblyOptions& options,
                                      const PdfFilter& filter) {
    PdfAssemblyResult result;
    result.outlinePages.assign(options.outline.size(), -1);
    // The files made on the way lie beside the target: none in the
    // program's own folder.
    if (WriteTargetRefusal(path, options.replaceable) == FileRefusal::ProgramFile) {
        result.message = PdfSaveFailure(path, FileRefusalText(FileRefusal::ProgramFile));
        return result;
    }
    PdfSource* protection = options.keepProtection ? protectionOf(take(parts).pages) : nullptr;
    if (const QString why = protectionRefusal(protection); !why.isEmpty()) {
        result.message = PdfSaveFailure(path, why);
        return result;
    }
    // Ghostscript reads the assembly in clear, in a file only this user
    // reads, gone with the write.
    PdfAssemblyOptions plain = options;
    plain.keepProtection = false;
    PdfAssemblyResult assembled;
    const auto write = [&](const QString& file) {
        assembled = PdfAssemble(parts, file, plain);
        return PdfFilterResult{assembled.ok, assembled.message};
    };
    const int pages = expectedPages(parts);
    const auto protect = [&](const QString& filtered) {
        return protectedCopy(filtered, path, *protection, pages, options);
    };
    const PdfFilterResult written = protection ? PdfWriteFiltered(path, filter, write, protect)
                                               : PdfWriteFiltered(path, filter, write);
    if (!written.ok) {
        result.message = written.message;
        result.warnings = assembled.warnings;
        return result;
    }
    result = assembled;
    result.note = protectionChange(protection);
    return result;
}

PdfSharedPictures::PdfSharedPictures(const PdfPagePictures& pictures) : pictures_(pictures) {
    std::vector<const PdfPicture*> all;
    for (const auto& page : pictures) {
        firstOfPage_.push_back(all.size());
        for (const auto& picture : page)
            all.push_back(&picture);
    }
    encoder_ = std::make_shared<PdfPictureEncoder>(all);
}

PdfSharedPictures::~PdfSharedPictures() = default;

size_t PdfSharedPictures::firstPictureOf(int page) const {
    return page >= 0 && static_cast<size_t>(page) < firstOfPage_.size()
               ? firstOfPage_[static_cast<size_t>(page)]
               : 0;
}

PdfAssemblyResult PdfAssembleUnfinished(const std::vector<PdfAssemblyPart>& parts,
                                        const QString& path, const PdfAssemblyOptions& options,
                                        std::unique_ptr<PdfWrittenFile>& written) {
    PdfAssemblyResult result;
    Taken taken = take(parts);
    result.firstPages = taken.firstPages;
    if (taken.pages.empty()) {
        result.message = tr("Unable to save the file “%1”: there is no page to write.")
                             .arg(PdfDisplayName(path));
        result.outlinePages.assign(options.outline.size(), -1);
        return result;
    }
    PdfSource* protection = options.keepProtection ? protectionOf(taken.pages) : nullptr;
    // Told before any page is copied: the write would fail at its end.
    if (const QString why = protectionRefusal(protection); !why.isEmpty()) {
        result.message = PdfSaveFailure(path, why);
        result.outlinePages.assign(options.outline.size(), -1);
        return result;
    }
    try {
        PdfPageWriter writer(taken.pages, taken.pictures, *taken.pages.front()->source(), true);
        if (options.shared && Consecutive(parts))
            writer.shareEncoder(options.shared->encoder(),
                                options.shared->firstPictureOf(FirstPageTaken(parts)));
        writer.startEncoding();
        writer.copyPages(options.progress);
        writer.fillImages();
        writer.copyPagesStructure();
        if (taken.partial && !options.resourcesTrimmed)
            keepOwnResources(writer.output());
        writeOutline(writer.output(), taken.pages, options, result);
        PdfWriteOptions writeOptions;
        writeOptions.staticId = options.staticId;
        writeOptions.info = options.info;
        const PdfWriteResult unfinished =
            PdfWriteUnfinished(writer.output(), path, writeOptions, writer.minimumVersion(),
                               {expectedPages(parts), protection, options.replaceable}, written);
        result.ok = unfinished.ok;
        result.message = unfinished.message;
        result.warnings = unfinished.warnings;
        result.pageCount = unfinished.ok ? static_cast<int>(taken.pages.size()) : 0;
        result.note = protectionChange(protection);
    } catch (const std::exception& e) {
        written.reset();
        result.ok = false;
        result.message =
            tr("Unable to save the file “%1”: %2.").arg(PdfDisplayName(path), e.what());
        qCWarning(lcPdf) << "Assembling" << PdfDisplayName(path) << "failed:" << e.what();
    }
    return result;
}

PdfAssemblyResult PdfAssemble(const std::vector<PdfAssemblyPart>& parts, const QString& path,
                              const PdfAssemblyOptions& options) {
    std::unique_ptr<PdfWrittenFile> written;
    PdfAssemblyResult result = PdfAssembleUnfinished(parts, path, options, written);
    if (!result.ok)
        return result;
    const PdfWriteResult finished = written->finish();
    result.ok = finished.ok;
    result.message = finished.message;
    if (!finished.ok)
        result.pageCount = 0;
    return result;
}

} // namespace platform
