#include "PdfOutlineFixtures.h"

#include <qpdf/Buffer.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFWriter.hh>

#include <QFile>

#include <gtest/gtest.h>

#include <functional>

namespace fixtures {

namespace {

QPDFObjectHandle text(const QString& value) {
    return QPDFObjectHandle::newUnicodeString(value.toStdString());
}

// Opens `path`, lets `edit` change it, and writes it back over `path`.
bool rewrite(const QString& path, const std::function<void(QPDF&)>& edit) {
    try {
        QPDF pdf;
        pdf.processFile(path.toLocal8Bit().constData());
        edit(pdf);
        QPDFWriter writer(pdf);
        writer.setOutputMemory();
        writer.setStaticID(true);
        writer.write();
        std::unique_ptr<Buffer> buffer(writer.getBuffer());
        QFile file(path);
        const auto size = static_cast<qint64>(buffer->getSize());
        return file.open(QIODevice::WriteOnly) &&
               file.write(reinterpret_cast<const char*>(buffer->getBuffer()), size) == size;
    } catch (const std::exception& e) {
        ADD_FAILURE() << "fixture " << path.toStdString() << ": " << e.what();
        return false;
    }
}

class OutlineWriter {
public:
    explicit OutlineWriter(QPDF& pdf)
        : pdf_(pdf), pages_(QPDFPageDocumentHelper(pdf).getAllPages()),
          names_(QPDFObjectHandle::newArray()) {}

    // Writes one sibling chain under `parent`; returns its first and last.
    std::pair<QPDFObjectHandle, QPDFObjectHandle>
    chain(const std::vector<PdfFixtureOutlineEntry>& entries, QPDFObjectHandle parent) {
        QPDFObjectHandle first, previous;
        for (const auto& entry : entries) {
            QPDFObjectHandle item = pdf_.makeIndirectObject(QPDFObjectHandle::newDictionary());
            item.replaceKey("/Title", text(entry.title));
            item.replaceKey("/Parent", parent);
            destination(item, entry);
            if (!entry.children.empty()) {
                auto [kidFirst, kidLast] = chain(entry.children, item);
                item.replaceKey("/First", kidFirst);
                item.replaceKey("/Last", kidLast);
                item.replaceKey("/Count", QPDFObjectHandle::newInteger(
                                              static_cast<long long>(entry.children.size())));
            }
            if (previous.isInitialized()) {
                previous.replaceKey("/Next", item);
                item.replaceKey("/Prev", previous);
            } else {
                first = item;
            }
            previous = item;
        }
        return {first, previous};
    }

    void finish() {
        if (names_.getArrayNItems() == 0)
            return;
        QPDFObjectHandle tree = QPDFObjectHandle::newDictionary();
        tree.replaceKey("/Names", names_);
        QPDFObjectHandle names = QPDFObjectHandle::newDictionary();
        names.replaceKey("/Dests", pdf_.makeIndirectObject(tree));
        pdf_.getRoot().replaceKey("/Names", names);
    }

private:
    void destination(QPDFObjectHandle item, const PdfFixtureOutlineEntry& entry) {
        if (entry.page < 0)
            return;
        QPDFObjectHandle dest = QPDFObjectHandle::newArray();
        dest.appendItem(pages_.at(static_cast<size_t>(entry.page)).getObjectHandle());
        dest.appendItem(QPDFObjectHandle::newName("/Fit"));
        switch (entry.via) {
        case PdfFixtureOutlineEntry::Via::Dest:
            item.replaceKey("/Dest", dest);
            break;
        case PdfFixtureOutlineEntry::Via::GoTo: {
            QPDFObjectHandle action = QPDFObjectHandle::newDictionary();
            action.replaceKey("/S", QPDFObjectHandle::newName("/GoTo"));
            action.replaceKey("/D", dest);
            item.replaceKey("/A", action);
            break;
        }
        case PdfFixtureOutlineEntry::Via::Named: {
            // Name trees keep their keys sorted: "d0" … "d9" in the order
            // of writing, enough for the fixtures (fewer than ten names).
            // Appended, not concatenated: g++ 12 at -O3 warns falsely on
            // `"d" + std::string`.
            std::string key("d");
            key += std::to_string(names_.getArrayNItems() / 2);
            names_.appendItem(QPDFObjectHandle::newString(key));
            names_.appendItem(dest);
            item.replaceKey("/Dest", QPDFObjectHandle::newString(key));
            break;
        }
        }
    }

    QPDF& pdf_;
    std::vector<QPDFPageObjectHelper> pages_;
    QPDFObjectHandle names_;
};

} // namespace

bool AddPdfFixtureOutline(const QString& path, const std::vector<PdfFixtureOutlineEntry>& entries) {
    return rewrite(path, [&](QPDF& pdf) {
        OutlineWriter writer(pdf);
        QPDFObjectHandle outlines = pdf.makeIndirectObject(QPDFObjectHandle::newDictionary());
        outlines.replaceKey("/Type", QPDFObjectHandle::newName("/Outlines"));
        auto [first, last] = writer.chain(entries, outlines);
        if (first.isInitialized()) {
            outlines.replaceKey("/First", first);
            outlines.replaceKey("/Last", last);
        }
        writer.finish();
        pdf.getRoot().replaceKey("/Outlines", outlines);
    });
}

bool AddPdfFixtureAnnotations(const QString& path, int page,
                              const std::vector<PdfFixtureAnnotation>& annotations) {
    return rewrite(path, [&](QPDF& pdf) {
        QPDFObjectHandle annots = QPDFObjectHandle::newArray();
        for (const auto& a : annotations) {
            QPDFObjectHandle dict = QPDFObjectHandle::newDictionary();
            dict.replaceKey("/Type", QPDFObjectHandle::newName("/Annot"));
            std::string subtype("/");
            subtype += a.subtype.toStdString();
            dict.replaceKey("/Subtype", QPDFObjectHandle::newName(subtype));
            dict.replaceKey("/Rect", QPDFObjectHandle::newFromRectangle(
                                         {a.rect.x0, a.rect.y0, a.rect.x1, a.rect.y1}));
            if (!a.author.isEmpty())
                dict.replaceKey("/T", text(a.author));
            if (!a.contents.isEmpty())
                dict.replaceKey("/Contents", text(a.contents));
            if (!a.modified.isEmpty())
                dict.replaceKey("/M", QPDFObjectHandle::newString(a.modified.toStdString()));
            annots.appendItem(pdf.makeIndirectObject(dict));
        }
        QPDFPageDocumentHelper(pdf)
            .getAllPages()
            .at(static_cast<size_t>(page))
            .getObjectHandle()
            .replaceKey("/Annots", annots);
    });
}

} // namespace fixtures
