#pragma once

// Small PDF files made for tests, with qpdf: pages of any size, media boxes
// whose origin is not 0,0 or whose corners are reversed, crop boxes, every
// kind of /Rotate (odd values and inherited ones), resources shared between
// pages, page labels, encryption, and damaged files.
//
//     PdfFixture f = PdfFixtureOfPages(2, 595, 842);
//     f.pages[0].rotate = 90;
//     f.userPassword = "secret";
//     ASSERT_TRUE(WritePdfFixture(dir.filePath("a.pdf"), f));
//
// Page content is empty unless `fill` or `content` say otherwise, so that a
// render shows white where nothing was drawn.

#include <QColor>
#include <QPointF>
#include <QString>

#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace platform {
class PdfDocument;
}

namespace fixtures {

struct PdfFixtureBox {
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
};

struct PdfFixturePage {
    double width = 612;
    double height = 792;
    QPointF origin;                  // the media box's lower-left corner
    bool reversedCorners = false;    // write the media box as [x1 y1 x0 y0]
    std::optional<long long> rotate; // /Rotate as written (-90, 450…)
    std::optional<PdfFixtureBox> cropBox;
    std::optional<PdfFixtureBox> bleedBox;
    std::optional<PdfFixtureBox> trimBox;
    std::optional<PdfFixtureBox> artBox;
    std::optional<QColor> fill; // fills the media box
    QString content;            // raw content stream, after the fill
    // Drawn after the content: `text` in Helvetica (the font named /FText in
    // the page's resources, or the shared ones), and, when `imageMarker` is
    // set, a one-row grey image whose bytes are the marker (named /Im<page>),
    // so that a file holding the page's font or picture can be found by grep
    // in its uncompressed form.
    QString text;
    QByteArray imageMarker;
};

struct PdfFixtureLabel {
    int firstPage = 0;
    char style = 'D'; // D, R, r, A, a, or 0 for none
    QString prefix;
    int start = 1;
};

enum class PdfFixtureEncryption { Rc4, Aes128, Aes256 };

struct PdfFixture {
    std::vector<PdfFixturePage> pages{PdfFixturePage{}};
    // Written on the page tree's root, so that pages without their own value
    // inherit it.
    std::optional<long long> inheritedRotate;
    std::optional<PdfFixtureBox> inheritedMediaBox; // pages then carry none
    // One indirect /Resources dictionary (with an /XObject dictionary) shared
    // by every page.
    bool sharedResources = false;
    // Each page's own /Resources names the marker pictures of every page
    // (imageMarker), as some producers write them.
    bool everyPictureOnEveryPage = false;
    // The font of the pages' `text` is one object, named by each page's own
    // /Resources (the structure most writers give a document in one font).
    bool oneFont = false;
    std::vector<PdfFixtureLabel> labels;
    // When set, the catalogue's /PageLabels as written here in PDF syntax
    // (for broken trees); `labels` is then ignored.
    QString rawPageLabels;
    QString title; // /Info /Title
    // Further /Info entries as text strings, by key ("/Author", "/Keywords",
    // "/CreationDate" as "D:20240102030405Z").
    std::vector<std::pair<QString, QString>> info;
    // The header's version ("1.4"); qpdf's choice when empty.
    QString pdfVersion;
    // Encrypted when either password is set; an owner password alone gives a
    // file that opens without a password but is encrypted.
    QString userPassword;
    QString ownerPassword;
    PdfFixtureEncryption encryption = PdfFixtureEncryption::Aes256;
    // With encryption: printing and modifying forbidden (everything else
    // allowed).
    bool forbidPrintAndModify = false;
};

// Writes the fixture; false (with a test failure message) when qpdf refuses.
bool WritePdfFixture(const QString& path, const PdfFixture& fixture);

// Writes the fixture to `path` and opens it through the PDF layer; null (with
// a test failure message) when either step fails.
std::unique_ptr<platform::PdfDocument> OpenPdfFixture(const QString& path,
                                                      const PdfFixture& fixture);

// A fixture of `count` plain pages of the given size.
PdfFixture PdfFixtureOfPages(int count, double width = 612, double height = 792);

// A valid file whose cross-reference table and trailer were cut off: a reader
// must repair it (qpdf does, with warnings).
bool WriteRepairablePdf(const QString& path);
// A file that starts like a PDF and holds nothing a reader can recover.
bool WriteDamagedPdf(const QString& path);
// A file that is not a PDF at all.
bool WriteNotPdf(const QString& path);

// The objects of a written file, for structure checks: number of image
// XObjects (soft masks not counted), number of soft masks and of colour-key
// masks (white masked out).
struct PdfStructure {
    int pages = 0;
    int images = 0;
    int softMasks = 0;
    int colourKeyMasks = 0;
    int jpegImages = 0;
};
PdfStructure ReadPdfStructure(const QString& path);

// What a file opened with `password` is encrypted with: `keys`, the values
// its passwords and permissions are checked against (/V, /R, /P, /O, the
// first 16 bytes of /U, the first part of its ID, in hexadecimal), and
// `method`, its standard crypt filter's ("/V2", "/AESV2"; "none" without
// one). Both empty (with a test failure) when it does not open.
struct PdfEncryptionValues {
    QString keys;
    QString method;
};
PdfEncryptionValues ReadPdfEncryption(const QString& path, const QString& password);

// The names in page `index`'s /Resources /XObject, read with qpdf.
std::vector<QString> PdfPageXObjectNames(const QString& path, int index);
// Page `index`'s own keys (/MediaBox, /CropBox …) present, read with qpdf.
std::vector<QString> PdfPageKeys(const QString& path, int index);
// For every page, in order, the object numbers of the images its content
// draws (its /Resources /XObject entries), the file read once.
std::vector<std::vector<int>> PdfPagesXObjectNumbers(const QString& path);

} // namespace fixtures
