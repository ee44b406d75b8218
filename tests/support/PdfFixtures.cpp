/*
 * Builds small PDF files object by object with qpdf and reads written files back for checks.
 * WritePdfFixture drives the writing: it prepares the shared resources and font, has makePage
 * build each page, then sets the attributes of the tree root, the labels and the document
 * information, and lets QPDFWriter write, encrypted when a password is set. qpdf object handles
 * refer to shared objects, so a change made through one handle shows through the others, and the
 * helpers rely on this. The writers turn qpdf's exceptions into a test failure and a false result,
 * while most of the readers let them reach the caller.
 */
#include "PdfFixtures.h"

#include "platform/pdf/PdfDocument.h"

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFWriter.hh>

#include <QFile>

#include <gtest/gtest.h>

#include <exception>
#include <map>

namespace fixtures {

namespace {

// Keeps the corners in the order given, without sorting them; makePage relies on this to write a
// media box with reversed corners.
QPDFObjectHandle boxArray(const PdfFixtureBox& b) {
    return QPDFObjectHandle::newFromRectangle({b.x0, b.y0, b.x1, b.y1});
}

std::string fillOps(const QColor& c, const PdfFixtureBox& box) {
    return std::to_string(c.redF()) + " " + std::to_string(c.greenF()) + " " +
           std::to_string(c.blueF()) + " rg " + std::to_string(box.x0) + " " +
           std::to_string(box.y0) + " " + std::to_string(box.x1 - box.x0) + " " +
           std::to_string(box.y1 - box.y0) + " re f\n";
}

// Puts `name` -> `value` into the /`kind` dictionary of `resources`.
void addResource(QPDFObjectHandle resources, const char* kind, const std::string& name,
                 QPDFObjectHandle value) {
    // getKey gives null for a missing key, so the category dictionary is made on first use. A name
    // already present is overwritten: when pages share their resources but not a font, the last
    // page with text supplies /FText.
    QPDFObjectHandle dict = resources.getKey(kind);
    if (!dict.isDictionary()) {
        dict = QPDFObjectHandle::newDictionary();
        resources.replaceKey(kind, dict);
    }
    dict.replaceKey(name, value);
}

QPDFObjectHandle helvetica(QPDF& pdf) {
    return pdf.makeIndirectObject(
        QPDFObjectHandle::parse("<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>"));
}

// The ops that draw the page's text and marker picture, their resources
// added to `resources`; the text's font is `font` when given, else its own.
std::string markOps(QPDF& pdf, const PdfFixturePage& wanted, int index, QPDFObjectHandle resources,
                    QPDFObjectHandle font) {
    std::string ops;
    if (!wanted.text.isEmpty()) {
        // An uninitialized font handle means that no common font was asked for, so this page gets
        // a Helvetica object of its own.
        addResource(resources, "/Font", "/FText", font.isInitialized() ? font : helvetica(pdf));
        // The baseline lies 40 units below the top of the media box: with origin y 0 and height
        // 792 it is at 752. The text goes into a PDF literal string as it is, so backslashes and
        // unbalanced parentheses in it would be read as PDF syntax.
        ops += "BT /FText 12 Tf 20 " + std::to_string(wanted.origin.y() + wanted.height - 40) +
               " Td (" + wanted.text.toStdString() + ") Tj ET\n";
    }
    if (!wanted.imageMarker.isEmpty()) {
        const std::string bytes = wanted.imageMarker.toStdString();
        QPDFObjectHandle image = QPDFObjectHandle::newStream(&pdf, bytes);
        // One byte is one 8-bit grey pixel in a single row, so the width must equal the number of
        // bytes for the data to fit the picture: the marker "ABC" gives a width of 3.
        image.replaceDict(QPDFObjectHandle::parse(
            "<< /Type /XObject /Subtype /Image /Width " + std::to_string(bytes.size()) +
            " /Height 1 /ColorSpace /DeviceGray /BitsPerComponent 8 >>"));
        // The page index makes the name unique in the document, so markers of several pages can
        // stand in one /XObject dictionary, as sharedResources and everyPictureOnEveryPage need.
        const std::string name = "/Im" + std::to_string(index);
        addResource(resources, "/XObject", name, image);
        // The matrix scales the unit square of the image to 100 by 10 units at 20,20; q and Q keep
        // that scaling from reaching later operators.
        ops += "q 100 0 0 10 20 20 cm " + name + " Do Q\n";
    }
    return ops;
}

QPDFObjectHandle makePage(QPDF& pdf, const PdfFixture& fixture, const PdfFixturePage& wanted,
                          int index, QPDFObjectHandle sharedResources, QPDFObjectHandle font) {
    const PdfFixtureBox media{wanted.origin.x(), wanted.origin.y(),
                              wanted.origin.x() + wanted.width, wanted.origin.y() + wanted.height};
    QPDFObjectHandle page = QPDFObjectHandle::newDictionary();
    page.replaceKey("/Type", QPDFObjectHandle::newName("/Page"));
    // A page's own box would override the one on the tree root, so it is left out when the box is
    // to be inherited.
    if (!fixture.inheritedMediaBox) {
        page.replaceKey("/MediaBox", wanted.reversedCorners
                                         ? boxArray({media.x1, media.y1, media.x0, media.y0})
                                         : boxArray(media));
    }
    const std::pair<const char*, std::optional<PdfFixtureBox>> boxes[] = {
        {"/CropBox", wanted.cropBox},
        {"/BleedBox", wanted.bleedBox},
        {"/TrimBox", wanted.trimBox},
        {"/ArtBox", wanted.artBox}};
    for (const auto& [key, box] : boxes) {
        if (box)
            page.replaceKey(key, boxArray(*box));
    }
    if (wanted.rotate)
        page.replaceKey("/Rotate", QPDFObjectHandle::newInteger(*wanted.rotate));
    // With shared resources this is the same object for each page, so what markOps adds for one
    // page is seen by the others too.
    QPDFObjectHandle resources =
        sharedResources.isInitialized() ? sharedResources : QPDFObjectHandle::newDictionary();
    page.replaceKey("/Resources", resources);
    std::string ops;
    // The fill covers the box that will be in force, which is the inherited one when that is set,
    // whatever size the page asks for.
    if (wanted.fill)
        ops +=
            fillOps(*wanted.fill, fixture.inheritedMediaBox ? *fixture.inheritedMediaBox : media);
    ops += wanted.content.toStdString();
    ops += markOps(pdf, wanted, index, resources, font);
    page.replaceKey("/Contents", QPDFObjectHandle::newStream(&pdf, ops));
    return pdf.makeIndirectObject(page);
}

// Writes a number tree with a single node: /Nums alternates the index of a first page and the
// label dictionary that applies from there. The labels are written in the order given, and a
// number tree wants its keys ascending, so callers list them by firstPage. A label from page 4 in
// style 'r' with start 1 adds 4 and << /S /r >>.
void addLabels(QPDF& pdf, const std::vector<PdfFixtureLabel>& labels) {
    QPDFObjectHandle nums = QPDFObjectHandle::newArray();
    for (const auto& label : labels) {
        QPDFObjectHandle dict = QPDFObjectHandle::newDictionary();
        if (label.style)
            dict.replaceKey("/S", QPDFObjectHandle::newName(std::string("/") + label.style));
        if (!label.prefix.isEmpty())
            dict.replaceKey("/P", QPDFObjectHandle::newUnicodeString(label.prefix.toStdString()));
        // A missing /St means 1, so the default is not written.
        if (label.start != 1)
            dict.replaceKey("/St", QPDFObjectHandle::newInteger(label.start));
        nums.appendItem(QPDFObjectHandle::newInteger(label.firstPage));
        nums.appendItem(dict);
    }
    QPDFObjectHandle tree = QPDFObjectHandle::newDictionary();
    tree.replaceKey("/Nums", nums);
    pdf.getRoot().replaceKey("/PageLabels", tree);
}

void encrypt(QPDFWriter& writer, const PdfFixture& f) {
    const std::string user = f.userPassword.toStdString();
    // An empty owner password falls back to the user password. The reverse is not done: an empty
    // user password stays empty, and the file then opens without one.
    const std::string owner = f.ownerPassword.isEmpty() ? user : f.ownerPassword.toStdString();
    // One flag stands for the four kinds of change, which are assembling, annotating, form filling
    // and other modification. Accessibility and extraction stay allowed through the two constant
    // true arguments.
    const bool modify = !f.forbidPrintAndModify;
    const qpdf_r3_print_e print = f.forbidPrintAndModify ? qpdf_r3p_none : qpdf_r3p_full;
    switch (f.encryption) {
    case PdfFixtureEncryption::Rc4:
        writer.setR3EncryptionParametersInsecure(user.c_str(), owner.c_str(), true, true, modify,
                                                 modify, modify, modify, print);
        break;
    case PdfFixtureEncryption::Aes128:
        // The last argument chooses AES; with false, revision 4 would encrypt with RC4.
        writer.setR4EncryptionParametersInsecure(user.c_str(), owner.c_str(), true, true, modify,
                                                 modify, modify, modify, print, true, true);
        break;
    case PdfFixtureEncryption::Aes256:
        writer.setR6EncryptionParameters(user.c_str(), owner.c_str(), true, true, modify, modify,
                                         modify, modify, print, true);
        break;
    }
}

// Gives an empty array when the file cannot be opened, which a caller cannot tell from an empty
// file.
QByteArray fileBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool writeBytes(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

} // namespace

std::unique_ptr<platform::PdfDocument> OpenPdfFixture(const QString& path,
                                                      const PdfFixture& fixture) {
    if (!WritePdfFixture(path, fixture))
        return nullptr;
    platform::PdfOpenResult opened = platform::PdfDocument::open(path);
    // EXPECT_TRUE records the failure but does not return, so the result's document is handed on
    // in either case.
    EXPECT_TRUE(opened.ok()) << opened.message.toStdString();
    return std::move(opened.document);
}

bool WritePdfFixture(const QString& path, const PdfFixture& fixture) {
    try {
        QPDF pdf;
        pdf.emptyPDF();
        QPDFObjectHandle shared;
        if (fixture.sharedResources) {
            // The dictionary is made indirect so that the pages refer to one object instead of
            // each holding a copy.
            shared =
                QPDFObjectHandle::parse("<< /XObject << >> /ExtGState << /GS0 << /CA 1 >> >> >>");
            shared = pdf.makeIndirectObject(shared);
        }
        // Left uninitialized unless oneFont is set; markOps tests for that.
        QPDFObjectHandle font;
        if (fixture.oneFont)
            font = helvetica(pdf);
        QPDFPageDocumentHelper helper(pdf);
        for (size_t i = 0; i < fixture.pages.size(); ++i)
            helper.addPage(QPDFPageObjectHelper(makePage(pdf, fixture, fixture.pages[i],
                                                         static_cast<int>(i), shared, font)),
                           false);
        // Two passes are needed: the first gathers the pictures of all pages, the second names
        // them in each page's resources. With markers on three pages, each page ends up listing
        // /Im0, /Im1 and /Im2 but draws its own alone.
        if (fixture.everyPictureOnEveryPage) {
            std::map<std::string, QPDFObjectHandle> pictures;
            for (QPDFPageObjectHelper& page : helper.getAllPages()) {
                QPDFObjectHandle own =
                    page.getObjectHandle().getKey("/Resources").getKey("/XObject");
                if (own.isDictionary()) {
                    for (const auto& [name, value] : own.getDictAsMap())
                        pictures[name] = value;
                }
            }
            for (QPDFPageObjectHelper& page : helper.getAllPages()) {
                for (const auto& [name, value] : pictures)
                    addResource(page.getObjectHandle().getKey("/Resources"), "/XObject", name,
                                value);
            }
        }
        // Inherited attributes go on the root last: adding pages flattens the
        // tree and would push them down again.
        QPDFObjectHandle root = pdf.getRoot().getKey("/Pages");
        if (fixture.inheritedRotate)
            root.replaceKey("/Rotate", QPDFObjectHandle::newInteger(*fixture.inheritedRotate));
        if (fixture.inheritedMediaBox)
            root.replaceKey("/MediaBox", boxArray(*fixture.inheritedMediaBox));
        if (!fixture.rawPageLabels.isEmpty())
            pdf.getRoot().replaceKey("/PageLabels",
                                     QPDFObjectHandle::parse(fixture.rawPageLabels.toStdString()));
        else if (!fixture.labels.empty())
            addLabels(pdf, fixture.labels);
        if (!fixture.title.isEmpty() || !fixture.info.empty()) {
            QPDFObjectHandle info = QPDFObjectHandle::newDictionary();
            if (!fixture.title.isEmpty())
                info.replaceKey("/Title",
                                QPDFObjectHandle::newUnicodeString(fixture.title.toStdString()));
            for (const auto& [key, value] : fixture.info)
                info.replaceKey(key.toStdString(),
                                QPDFObjectHandle::newUnicodeString(value.toStdString()));
            pdf.getTrailer().replaceKey("/Info", pdf.makeIndirectObject(info));
        }
        QPDFWriter writer(pdf, path.toLocal8Bit().constData());
        // A fixed /ID instead of a generated one keeps it from differing between runs.
        writer.setStaticID(true);
        if (!fixture.pdfVersion.isEmpty())
            writer.forcePDFVersion(fixture.pdfVersion.toStdString());
        if (!fixture.userPassword.isEmpty() || !fixture.ownerPassword.isEmpty())
            encrypt(writer, fixture);
        writer.write();
        return true;
    } catch (const std::exception& e) {
        ADD_FAILURE() << "fixture " << path.toStdString() << ": " << e.what();
        return false;
    }
}

// The count must not be negative, since the cast to size_t would turn it into a huge number.
// assign replaces the single page a fixture starts with, so a count of 0 gives no pages.
PdfFixture PdfFixtureOfPages(int count, double width, double height) {
    PdfFixture fixture;
    PdfFixturePage page;
    page.width = width;
    page.height = height;
    fixture.pages.assign(static_cast<size_t>(count), page);
    return fixture;
}

bool WriteRepairablePdf(const QString& path) {
    PdfFixture fixture = PdfFixtureOfPages(2);
    fixture.pages[0].fill = QColor(Qt::blue);
    if (!WritePdfFixture(path, fixture))
        return false;
    QByteArray bytes = fileBytes(path);
    const qsizetype xref = bytes.lastIndexOf("xref");
    if (xref < 0)
        return false;
    bytes.truncate(xref);
    return writeBytes(path, bytes);
}

bool WriteDamagedPdf(const QString& path) {
    // The header line and the binary comment look like a PDF, but the lines after them hold no
    // object number followed by obj, and there is no trailer, so a scan for objects finds none.
    QByteArray bytes("%PDF-1.7\n%\xe2\xe3\xcf\xd3\n");
    for (int i = 0; i < 64; ++i)
        bytes += "\x01\x02garbage) >> endobj stream <<\n";
    return writeBytes(path, bytes);
}

bool WriteNotPdf(const QString& path) {
    return writeBytes(path, "This is a plain text file, not a document.\n");
}

// Goes through all objects of the file, not the pages' resources, so a picture used on several
// pages counts once. A file qpdf cannot read throws out of this function.
PdfStructure ReadPdfStructure(const QString& path) {
    PdfStructure structure;
    QPDF pdf;
    pdf.processFile(path.toLocal8Bit().constData());
    structure.pages = static_cast<int>(QPDFPageDocumentHelper(pdf).getAllPages().size());
    for (QPDFObjectHandle object : pdf.getAllObjects()) {
        if (!object.isStream())
            continue;
        QPDFObjectHandle dict = object.getDict();
        if (!dict.getKey("/Subtype").isNameAndEquals("/Image"))
            continue;
        ++structure.images;
        if (dict.getKey("/SMask").isStream())
            ++structure.softMasks;
        if (dict.getKey("/Mask").isArray())
            ++structure.colourKeyMasks;
        if (dict.getKey("/Filter").isNameAndEquals("/DCTDecode"))
            ++structure.jpegImages;
    }
    // A soft mask is itself an image stream and was counted in the loop as well. One picture with
    // a soft mask gives 2 images and 1 mask, hence 1 image after the subtraction. This holds while
    // each mask belongs to one picture.
    structure.images -= structure.softMasks;
    return structure;
}

namespace {

// The keys of a dictionary (none for anything else).
std::vector<QString> keysOf(QPDFObjectHandle dict) {
    // getKeys returns a sorted set, so the names come in alphabetical order and not in the order
    // of the file.
    std::vector<QString> keys;
    if (dict.isDictionary()) {
        for (const auto& key : dict.getKeys())
            keys.push_back(QString::fromStdString(key));
    }
    return keys;
}

// Page `index` of the file at `path`, read into `pdf`.
QPDFPageObjectHelper pageOf(QPDF& pdf, const QString& path, int index) {
    // The page helper refers to objects owned by pdf, so the caller passes in the document and
    // keeps it alive while using the page. An index out of range throws from at.
    pdf.processFile(path.toLocal8Bit().constData());
    return QPDFPageDocumentHelper(pdf).getAllPages().at(static_cast<size_t>(index));
}

} // namespace

std::vector<QString> PdfPageXObjectNames(const QString& path, int index) {
    QPDF pdf;
    // getAttribute also finds resources inherited from the page tree; false asks it not to copy a
    // shared dictionary first.
    return keysOf(pageOf(pdf, path, index).getAttribute("/Resources", false).getKey("/XObject"));
}

std::vector<QString> PdfPageKeys(const QString& path, int index) {
    QPDF pdf;
    // Reads the page's own dictionary, so an attribute inherited from the tree root does not
    // appear.
    return keysOf(pageOf(pdf, path, index).getObjectHandle());
}

// The outer vector has an entry for each page, empty when the page names no XObjects, so its index
// is the page index. A picture object shared by two pages shows as the same number in both, while
// separate copies show different numbers.
std::vector<std::vector<int>> PdfPagesXObjectNumbers(const QString& path) {
    QPDF pdf;
    pdf.processFile(path.toLocal8Bit().constData());
    std::vector<std::vector<int>> pages;
    for (QPDFPageObjectHelper& page : QPDFPageDocumentHelper(pdf).getAllPages()) {
        std::vector<int> numbers;
        QPDFObjectHandle xobjects = page.getAttribute("/Resources", false).getKey("/XObject");
        if (xobjects.isDictionary()) {
            for (const auto& key : xobjects.getKeys())
                numbers.push_back(xobjects.getKey(key).getObjectID());
        }
        pages.push_back(std::move(numbers));
    }
    return pages;
}

PdfEncryptionValues ReadPdfEncryption(const QString& path, const QString& password) {
    PdfEncryptionValues values;
    QPDF pdf;
    // The lookups below may ask for keys of a dictionary that is not there, which qpdf answers
    // with null and a warning; this keeps such warnings out of the test output.
    pdf.setSuppressWarnings(true);
    try {
        pdf.processFile(QFile::encodeName(path).constData(), password.toUtf8().constData());
        QPDFObjectHandle trailer = pdf.getTrailer();
        QPDFObjectHandle encrypt = trailer.getKey("/Encrypt");
        const auto hex = [](const std::string& bytes) {
            return QString::fromLatin1(QByteArray::fromStdString(bytes).toHex());
        };
        // For revisions 3 and 4 the standard defines only the first 16 bytes of /U and leaves the
        // rest as arbitrary padding, so a comparison of the whole value could differ for equal
        // encryption.
        values.keys = QStringLiteral("V %1 R %2 P %3 O %4 U %5 ID %6")
                          .arg(encrypt.getKey("/V").getIntValue())
                          .arg(encrypt.getKey("/R").getIntValue())
                          .arg(encrypt.getKey("/P").getIntValue())
                          .arg(hex(encrypt.getKey("/O").getStringValue()),
                               hex(encrypt.getKey("/U").getStringValue().substr(0, 16)),
                               hex(trailer.getKey("/ID").getArrayItem(0).getStringValue()));
        // Encryption without crypt filters has no /CF; the chain then ends in null and the method
        // becomes "none".
        QPDFObjectHandle method = encrypt.getKey("/CF").getKey("/StdCF").getKey("/CFM");
        values.method =
            method.isName() ? QString::fromStdString(method.getName()) : QStringLiteral("none");
    } catch (const std::exception& e) {
        ADD_FAILURE() << path.toStdString() << ": " << e.what();
        // Drops values already filled in before the exception, so a failure never gives a partial
        // result.
        values = {};
    }
    return values;
}

} // namespace fixtures
