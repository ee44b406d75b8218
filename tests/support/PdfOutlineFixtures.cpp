/*
 * Adds outlines, annotations, links, form fields and metadata to PDF files that already exist, and
 * reads such things back in a plain form for comparison. Each adding function passes an edit to
 * rewrite, which loads the file, applies the edit and writes the result over the same path, so
 * several of them can be called in turn on one file. The readers go through readFixture, which
 * loads the file and returns a fallback on failure. Both wrappers turn exceptions into test
 * failures, so an edit or a reader may simply throw, for instance on a page index out of range.
 */
#include "PdfOutlineFixtures.h"

#include <qpdf/Buffer.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFAcroFormDocumentHelper.hh>
#include <qpdf/QPDFNameTreeObjectHelper.hh>
#include <qpdf/QPDFOutlineDocumentHelper.hh>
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
        // qpdf reads objects from the source file as it needs them, so the output goes to memory
        // first; opening the same path for writing any earlier would truncate the file still being
        // read. It also means that an edit that throws leaves the file as it was.
        writer.setOutputMemory();
        writer.setStaticID(true);
        writer.write();
        // getBuffer hands over ownership of the buffer, so it is put in a unique_ptr at once.
        std::unique_ptr<Buffer> buffer(writer.getBuffer());
        QFile file(path);
        const auto size = static_cast<qint64>(buffer->getSize());
        // A failed open or a short write gives false without a test failure message, unlike an
        // exception.
        return file.open(QIODevice::WriteOnly) &&
               file.write(reinterpret_cast<const char*>(buffer->getBuffer()), size) == size;
    } catch (const std::exception& e) {
        ADD_FAILURE() << "fixture " << path.toStdString() << ": " << e.what();
        return false;
    }
}

// Turns the tree of entries into linked outline items. chain writes the items and gathers the
// named destinations in names_ on the way, so finish must run after the outermost chain has
// returned. The page list is taken once at construction, so pages must not be added or removed
// while the writer is in use.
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
            // Items must be indirect objects, because parents, children and siblings refer to each
            // other in circles, which direct objects cannot express.
            QPDFObjectHandle item = pdf_.makeIndirectObject(QPDFObjectHandle::newDictionary());
            item.replaceKey("/Title", text(entry.title));
            item.replaceKey("/Parent", parent);
            destination(item, entry);
            if (!entry.children.empty()) {
                // The recursion writes the whole subtree with this item as its parent and returns
                // the two ends that the item has to point to.
                auto [kidFirst, kidLast] = chain(entry.children, item);
                item.replaceKey("/First", kidFirst);
                item.replaceKey("/Last", kidLast);
                item.replaceKey("/Count", QPDFObjectHandle::newInteger(
                                              static_cast<long long>(entry.children.size())));
            }
            // For entries A, B and C, B gets /Prev A and A gets /Next B, then the same for B and
            // C. The first item has no /Prev and the last no /Next.
            if (previous.isInitialized()) {
                previous.replaceKey("/Next", item);
                item.replaceKey("/Prev", previous);
            } else {
                first = item;
            }
            previous = item;
        }
        // Both handles stay uninitialized for an empty list, and AddPdfFixtureOutline tests for
        // that before it sets /First and /Last.
        return {first, previous};
    }

    // Puts the gathered names into the catalogue. Without named destinations the catalogue is left
    // alone; otherwise its /Names is replaced by a dictionary that holds /Dests alone.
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
        // A negative page stands for an entry without a destination, such as a plain heading.
        if (entry.page < 0)
            return;
        QPDFObjectHandle dest = QPDFObjectHandle::newArray();
        dest.appendItem(pages_.at(static_cast<size_t>(entry.page)).getObjectHandle());
        dest.appendItem(QPDFObjectHandle::newName("/Fit"));
        // The same destination array is written in one of three forms: directly on the item,
        // inside a /GoTo action, or in the name tree with the item holding its key.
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
            // The array holds a key and a destination for each name, so half its length is the
            // number of names so far: with 4 items in it the next key is "d2".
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
        // An empty list of entries still gives the file an /Outlines dictionary, but one without
        // items.
        if (first.isInitialized()) {
            outlines.replaceKey("/First", first);
            outlines.replaceKey("/Last", last);
        }
        writer.finish();
        pdf.getRoot().replaceKey("/Outlines", outlines);
    });
}

// Replaces the page's whole /Annots array, so annotations added earlier by the other functions are
// dropped from the page. Call this one first when combining them.
bool AddPdfFixtureAnnotations(const QString& path, int page,
                              const std::vector<PdfFixtureAnnotation>& annotations) {
    return rewrite(path, [&](QPDF& pdf) {
        QPDFObjectHandle annots = QPDFObjectHandle::newArray();
        for (const auto& a : annotations) {
            QPDFObjectHandle dict = QPDFObjectHandle::newDictionary();
            dict.replaceKey("/Type", QPDFObjectHandle::newName("/Annot"));
            // The subtype comes without its slash, as in "Text", and gets it here.
            std::string subtype("/");
            subtype += a.subtype.toStdString();
            dict.replaceKey("/Subtype", QPDFObjectHandle::newName(subtype));
            dict.replaceKey("/Rect", QPDFObjectHandle::newFromRectangle(
                                         {a.rect.x0, a.rect.y0, a.rect.x1, a.rect.y1}));
            if (!a.author.isEmpty())
                dict.replaceKey("/T", text(a.author));
            if (!a.contents.isEmpty())
                dict.replaceKey("/Contents", text(a.contents));
            // The date is stored as the characters given, without a check of its form, so a test
            // can write an odd one.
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

namespace {

QPDFPageObjectHelper fixturePage(QPDF& pdf, int page) {
    return QPDFPageDocumentHelper(pdf).getAllPages().at(static_cast<size_t>(page));
}

// Keeps the annotations the page already has. getKey returns a handle to the array itself, so
// appending to it changes the page without storing the array again.
void appendAnnotation(QPDF& pdf, int page, QPDFObjectHandle annotation) {
    QPDFObjectHandle dict = fixturePage(pdf, page).getObjectHandle();
    QPDFObjectHandle annots = dict.getKey("/Annots");
    if (!annots.isArray()) {
        annots = QPDFObjectHandle::newArray();
        dict.replaceKey("/Annots", annots);
    }
    annots.appendItem(annotation);
}

// The subtype here includes its slash, as in "/Popup". The dictionary is returned as a direct
// object; callers make it indirect when something has to refer to it.
QPDFObjectHandle annotationDict(const char* subtype, PdfFixtureBox rect) {
    QPDFObjectHandle dict = QPDFObjectHandle::newDictionary();
    dict.replaceKey("/Type", QPDFObjectHandle::newName("/Annot"));
    dict.replaceKey("/Subtype", QPDFObjectHandle::newName(subtype));
    dict.replaceKey("/Rect",
                    QPDFObjectHandle::newFromRectangle({rect.x0, rect.y0, rect.x1, rect.y1}));
    return dict;
}

// Reads `path` and gives what `read` makes of it; `fallback` on failure.
template <typename T>
T readFixture(const QString& path, T fallback, const std::function<T(QPDF&)>& read) {
    try {
        QPDF pdf;
        // The document lives only inside this function, so what read returns must be plain values
        // and not object handles.
        pdf.processFile(path.toLocal8Bit().constData());
        return read(pdf);
    } catch (const std::exception& e) {
        ADD_FAILURE() << "reading " << path.toStdString() << ": " << e.what();
        return fallback;
    }
}

// Finds a page by its object and generation number. Gives -1 for a direct or null object, as for
// an outline item without a destination, and for an object that is not among the pages.
int pageIndexOf(QPDF& pdf, QPDFObjectHandle page) {
    if (!page.isIndirect())
        return -1;
    const auto pages = QPDFPageDocumentHelper(pdf).getAllPages();
    for (size_t i = 0; i < pages.size(); ++i) {
        if (pages[i].getObjectHandle().getObjGen() == page.getObjGen())
            return static_cast<int>(i);
    }
    return -1;
}

// Lists the items depth first, each parent before its children. A with a child B, followed by C,
// gives A at depth 0, B at depth 1 and C at depth 0. qpdf's helper resolves direct, /GoTo and
// named destinations alike, so the form an item was written in does not show in the result.
void readOutline(QPDF& pdf, std::vector<QPDFOutlineObjectHelper> items, int depth,
                 std::vector<PdfFixtureOutlineRead>& out) {
    for (auto& item : items) {
        out.push_back(
            {QString::fromStdString(item.getTitle()), pageIndexOf(pdf, item.getDestPage()), depth});
        readOutline(pdf, item.getKids(), depth + 1, out);
    }
}

} // namespace

bool AddPdfFixtureLink(const QString& path, int page, int target, bool viaAction) {
    return rewrite(path, [&](QPDF& pdf) {
        QPDFObjectHandle dest = QPDFObjectHandle::newArray();
        // A target out of range throws here, and rewrite then reports it and leaves the file
        // unchanged.
        dest.appendItem(fixturePage(pdf, target).getObjectHandle());
        dest.appendItem(QPDFObjectHandle::newName("/Fit"));
        QPDFObjectHandle link = QPDFObjectHandle::parse("<< /Type /Annot /Subtype /Link "
                                                        "/Rect [10 10 60 30] /Border [0 0 0] >>");
        if (viaAction) {
            QPDFObjectHandle action = QPDFObjectHandle::parse("<< /S /GoTo >>");
            action.replaceKey("/D", dest);
            link.replaceKey("/A", action);
        } else {
            link.replaceKey("/Dest", dest);
        }
        appendAnnotation(pdf, page, pdf.makeIndirectObject(link));
    });
}

bool AddPdfFixtureTextField(const QString& path, int page, const QString& name,
                            const QString& value) {
    return rewrite(path, [&](QPDF& pdf) {
        // Field and widget are merged in one dictionary, as PDF allows for a field with a single
        // widget. The same indirect object is therefore listed both in the page's /Annots and in
        // the form's /Fields.
        QPDFObjectHandle field = pdf.makeIndirectObject(
            QPDFObjectHandle::parse("<< /Type /Annot /Subtype /Widget /FT /Tx "
                                    "/Rect [100 100 300 130] /F 4 >>"));
        field.replaceKey("/T", text(name));
        field.replaceKey("/V", text(value));
        field.replaceKey("/P", fixturePage(pdf, page).getObjectHandle());
        appendAnnotation(pdf, page, field);
        QPDFObjectHandle form = pdf.getRoot().getKey("/AcroForm");
        // The form is created with the first field; later calls add to its /Fields.
        if (!form.isDictionary()) {
            form = pdf.makeIndirectObject(
                QPDFObjectHandle::parse("<< /Fields [] /DA (/Helv 0 Tf 0 g) >>"));
            pdf.getRoot().replaceKey("/AcroForm", form);
        }
        form.getKey("/Fields").appendItem(field);
    });
}

bool AddPdfFixtureMetadata(const QString& path, const QString& text) {
    return rewrite(path, [&](QPDF& pdf) {
        QPDFObjectHandle stream = QPDFObjectHandle::newStream(&pdf, text.toStdString());
        // getDict refers to the stream's own dictionary, so these keys land on the stream without
        // setting the dictionary again.
        stream.getDict().replaceKey("/Type", QPDFObjectHandle::newName("/Metadata"));
        stream.getDict().replaceKey("/Subtype", QPDFObjectHandle::newName("/XML"));
        pdf.getRoot().replaceKey("/Metadata", stream);
    });
}

std::vector<PdfFixtureOutlineRead> ReadPdfFixtureOutline(const QString& path) {
    // The type is named explicitly because it cannot be deduced from a lambda through the
    // std::function parameter.
    return readFixture<std::vector<PdfFixtureOutlineRead>>(path, {}, [](QPDF& pdf) {
        std::vector<PdfFixtureOutlineRead> out;
        QPDFOutlineDocumentHelper outline(pdf);
        readOutline(pdf, outline.getTopLevelOutlines(), 0, out);
        return out;
    });
}

// Gives one entry for each link of the page, in order. A link whose destination is not an explicit
// array, such as one by name, or does not lead to a page of this file, is kept as -1, so positions
// still match the links.
std::vector<int> ReadPdfFixtureLinks(const QString& path, int page) {
    return readFixture<std::vector<int>>(path, {}, [page](QPDF& pdf) {
        std::vector<int> out;
        for (auto& a : fixturePage(pdf, page).getAnnotations("/Link")) {
            QPDFObjectHandle dict = a.getObjectHandle();
            QPDFObjectHandle dest = dict.getKey("/Dest");
            // /Dest takes precedence; the action is consulted when there is no destination array.
            // This covers both forms that AddPdfFixtureLink writes.
            if (!dest.isArray() && dict.getKey("/A").isDictionary())
                dest = dict.getKey("/A").getKey("/D");
            out.push_back(dest.isArray() && dest.getArrayNItems() > 0
                              ? pageIndexOf(pdf, dest.getArrayItem(0))
                              : -1);
        }
        return out;
    });
}

int ReadPdfFixtureAnnotationCount(const QString& path, int page, const QString& subtype) {
    // The fallback -1 marks a file that could not be read, apart from 0 for a page without such
    // annotations.
    return readFixture<int>(path, -1, [&](QPDF& pdf) {
        std::string only("/"); // appended: g++ 12 -O3 warns falsely on "/" + string
        only += subtype.toStdString();
        return static_cast<int>(fixturePage(pdf, page).getAnnotations(only).size());
    });
}

std::vector<QString> ReadPdfFixtureFields(const QString& path) {
    return readFixture<std::vector<QString>>(path, {}, [](QPDF& pdf) {
        std::vector<QString> out;
        QPDFAcroFormDocumentHelper form(pdf);
        // Each field becomes "name=value", with the names of its parent fields joined by dots in
        // front when it is nested.
        for (auto& field : form.getFormFields())
            out.push_back(QString::fromStdString(field.getFullyQualifiedName()) + "=" +
                          QString::fromStdString(field.getValueAsString()));
        return out;
    });
}

// Counts the entries of the form's /Fields array directly, so fields nested under another are not
// included. A file without a form gives -1, the same as one that cannot be read, but without a
// test failure.
int ReadPdfFixtureFormFieldCount(const QString& path) {
    return readFixture<int>(path, -1, [](QPDF& pdf) {
        QPDFObjectHandle fields = pdf.getRoot().getKey("/AcroForm").getKeyIfDict("/Fields");
        return fields.isArray() ? fields.getArrayNItems() : -1;
    });
}

QString ReadPdfFixtureMetadata(const QString& path) {
    return readFixture<QString>(path, {}, [](QPDF& pdf) {
        QPDFObjectHandle stream = pdf.getRoot().getKey("/Metadata");
        if (!stream.isStream())
            return QString();
        // getStreamData undoes the stream's filters, so the text compares equal even when the
        // writer compressed it.
        auto data = stream.getStreamData();
        return QString::fromStdString(
            std::string(reinterpret_cast<const char*>(data->getBuffer()), data->getSize()));
    });
}

int ReadPdfFixtureNamedDestinationCount(const QString& path) {
    return readFixture<int>(path, -1, [](QPDF& pdf) {
        QPDFObjectHandle tree = pdf.getRoot().getKey("/Names").getKeyIfDict("/Dests");
        if (!tree.isDictionary())
            return 0;
        int count = 0;
        // The helper walks all levels of the tree, so names placed in child nodes are counted too,
        // which the length of one /Names array would miss.
        for (const auto& entry : QPDFNameTreeObjectHelper(tree, pdf)) {
            (void)entry;
            ++count;
        }
        return count;
    });
}

bool AddPdfFixtureNoteWithPopup(const QString& path, int page, PdfFixtureBox rect,
                                const QString& contents, PdfFixtureBox popup) {
    return rewrite(path, [&](QPDF& pdf) {
        QPDFObjectHandle note = pdf.makeIndirectObject(annotationDict("/Text", rect));
        note.replaceKey("/Contents", text(contents));
        QPDFObjectHandle shown = annotationDict("/Popup", popup);
        shown.replaceKey("/Open", QPDFObjectHandle::newBool(false));
        shown.replaceKey("/Parent", note);
        // Note and popup refer to each other through /Popup and /Parent, so both have to be
        // indirect. Both are also listed in the page's /Annots, which makes two annotations on the
        // page for one note.
        QPDFObjectHandle indirect = pdf.makeIndirectObject(shown);
        note.replaceKey("/Popup", indirect);
        appendAnnotation(pdf, page, note);
        appendAnnotation(pdf, page, indirect);
    });
}

} // namespace fixtures
