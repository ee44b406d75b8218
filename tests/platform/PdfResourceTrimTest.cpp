// Resources shared between pages are trimmed only where a trim can take
// something off: a shared dictionary that names nothing (only /ProcSet, as
// many writers share one between all pages) leaves every page as it was, as
// does a page whose content draws everything its resources name.

#include "PdfRawFixtures.h"
#include "PdfTestSupport.h"

#include "platform/pdf/PdfPage.h"
#include "platform/pdf/PdfResourceTrim.h"
#include "platform/pdf/PdfSource.h"

#include <qpdf/QPDFPageObjectHelper.hh>

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <vector>

namespace {

using namespace platform;

struct TrimCase {
    const char* name;
    const char* sharedResources; // one object named by every page
    int trimmed;                 // pages trimmed of the three
};

// Three pages drawing a box, their /Resources one object.
QString WriteSharingPages(const QString& path, const char* resources) {
    pdftest::RawPdf pdf;
    pdf.add("<< /Type /Catalog /Pages 2 0 R >>");
    pdf.add("<< /Type /Pages /Kids [4 0 R 5 0 R 6 0 R] /Count 3 >>");
    pdf.add(resources);
    for (int i = 0; i < 3; ++i)
        pdf.add("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] /Resources 3 0 R "
                "/Contents 7 0 R >>");
    pdf.add(pdftest::RawPdf::StreamObject("", "0 0 10 10 re f\n"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(pdf.bytes()) < 0)
        return {};
    return path;
}

class PdfResourceTrimTest : public ::testing::TestWithParam<TrimCase> {};

TEST_P(PdfResourceTrimTest, OnlyPagesWhoseSharedResourcesNameSomethingAreTrimmed) {
    QTemporaryDir dir;
    const QString path = WriteSharingPages(dir.filePath("in.pdf"), GetParam().sharedResources);
    auto document = pdftest::OpenOk(path);
    ASSERT_TRUE(document);
    const PdfTrimResult result = PdfTrimUnusedResources(*document);
    EXPECT_EQ(result.trimmed, GetParam().trimmed);
    EXPECT_EQ(result.kept, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Resources, PdfResourceTrimTest,
    ::testing::Values(TrimCase{"ProcSetOnly", "<< /ProcSet [/PDF /Text] >>", 0},
                      TrimCase{"EmptyKinds", "<< /Font << >> /XObject << >> >>", 0},
                      TrimCase{"AFontNoPageUses",
                               "<< /Font << /F1 << /Type /Font /Subtype /Type1 "
                               "/BaseFont /Helvetica >> >> >>",
                               3}),
    [](const auto& info) { return std::string(info.param.name); });

struct UseCase {
    const char* name;
    const char* fonts;                   // each page's /Font: 4 0 R is shared
    std::array<const char*, 3> contents; // each page's content
    std::array<bool, 3> keepsFont;       // whether the page still names /F1
    std::array<bool, 3> untouched;       // its resources exactly as they were
};

// Pages naming one font (object 3), through a /Font dictionary of their
// own (`fonts`) or the shared object 4, one page per content; a page whose
// content draws /Fm1 names a form (object 5) with resources of its own.
QString WriteFontPages(const QString& path, const char* fonts,
                       const std::vector<const char*>& contents) {
    const int count = static_cast<int>(contents.size());
    QByteArray kids;
    for (int i = 0; i < count; ++i)
        kids += QByteArray::number(6 + i) + " 0 R ";
    pdftest::RawPdf pdf;
    pdf.add("<< /Type /Catalog /Pages 2 0 R >>");
    pdf.add("<< /Type /Pages /Kids [" + kids + "] /Count " + QByteArray::number(count) + " >>");
    pdf.add("<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>");
    pdf.add("<< /F1 3 0 R >>");
    pdf.add(pdftest::RawPdf::StreamObject(
        "/Type /XObject /Subtype /Form /BBox [0 0 10 10] /Resources << /Font << /F1 3 0 R >> >>",
        "0 0 5 5 re f"));
    for (int i = 0; i < count; ++i) {
        const bool drawsForm = QByteArray(contents[static_cast<size_t>(i)]).contains("/Fm1");
        const QByteArray forms = drawsForm ? " /XObject << /Fm1 5 0 R >>" : "";
        pdf.add("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] /Resources << /Font " +
                QByteArray(fonts) + forms + " >> /Contents " + QByteArray::number(6 + count + i) +
                " 0 R >>");
    }
    for (const char* content : contents)
        pdf.add(pdftest::RawPdf::StreamObject("", content));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(pdf.bytes()) < 0)
        return {};
    return path;
}

QPDFObjectHandle ResourcesOf(const PdfDocument& document, int index) {
    const std::shared_ptr<PdfPage> page = document.page(index);
    return page->source()->pageObject(page->sourceIndex()).getObjectHandle().getKey("/Resources");
}

class PdfResourceUseTest : public ::testing::TestWithParam<UseCase> {};

// A page that draws everything it names is left exactly as it was (its
// resources not even copied); a page that names something it does not draw
// loses it, whatever the other pages draw.
TEST_P(PdfResourceUseTest, OnlyWhatAPageDoesNotDrawIsTakenOff) {
    const UseCase& use = GetParam();
    QTemporaryDir dir;
    const QString path = WriteFontPages(dir.filePath("in.pdf"), use.fonts,
                                        {use.contents.begin(), use.contents.end()});
    auto document = pdftest::OpenOk(path);
    ASSERT_TRUE(document);
    std::vector<std::string> before;
    for (int i = 0; i < 3; ++i)
        before.push_back(ResourcesOf(*document, i).unparse());
    const PdfTrimResult result = PdfTrimUnusedResources(*document);
    const auto untouched =
        static_cast<int>(std::count(use.untouched.begin(), use.untouched.end(), true));
    EXPECT_EQ(result.allUsed, untouched);
    EXPECT_EQ(result.trimmed, 3 - untouched);
    EXPECT_EQ(result.kept, 0);
    for (int i = 0; i < 3; ++i) {
        QPDFObjectHandle resources = ResourcesOf(*document, i);
        QPDFObjectHandle fonts = resources.getKey("/Font");
        EXPECT_EQ(fonts.isDictionary() && fonts.hasKey("/F1"), use.keepsFont[i]) << i;
        if (use.untouched[i]) {
            EXPECT_EQ(resources.unparse(), before[i]) << i;
        }
    }
}

constexpr const char* kText = "BT /F1 12 Tf 20 20 Td (A) Tj ET";
constexpr const char* kBox = "0 0 10 10 re f";

INSTANTIATE_TEST_SUITE_P(
    Pages, PdfResourceUseTest,
    ::testing::Values(UseCase{"OwnDictionariesAllDrawn",
                              "<< /F1 3 0 R >>",
                              {kText, kText, kText},
                              {true, true, true},
                              {true, true, true}},
                      UseCase{"SharedDictionaryAllDrawn",
                              "4 0 R",
                              {kText, kText, kText},
                              {true, true, true},
                              {true, true, true}},
                      UseCase{"OnePageDrawsNoText",
                              "<< /F1 3 0 R >>",
                              {kText, kBox, kText},
                              {true, false, true},
                              {true, false, true}},
                      UseCase{"SharedDictionaryOnePageDrawsNoText",
                              "4 0 R",
                              {kText, kText, kBox},
                              {true, true, false},
                              {true, true, false}},
                      // Names that are not operands of an operator drawing a resource.
                      UseCase{"NameInAStringOrAnArray",
                              "<< /F1 3 0 R >>",
                              {"BT (/F1 12 Tf) Tj ET", "[/F1] 0 d", "/F1 12 Td"},
                              {false, false, false},
                              {false, false, false}},
                      // A page naming a form with resources of its own is trimmed as
                      // before: the trim looks into the form.
                      UseCase{"AFormWithResources",
                              "<< /F1 3 0 R >>",
                              {kText, "BT /F1 12 Tf (A) Tj ET /Fm1 Do", kText},
                              {true, true, true},
                              {true, false, true}}),
    [](const auto& info) { return std::string(info.param.name); });

// The pages are looked at in runs (their contents are held meanwhile): a
// page of a later run that draws nothing is trimmed, the others are left.
TEST(PdfResourceUseRuns, EveryRunOfPagesIsLookedAt) {
    std::vector<const char*> contents(600, kText);
    contents[2] = kBox;
    contents[590] = kBox;
    QTemporaryDir dir;
    auto document =
        pdftest::OpenOk(WriteFontPages(dir.filePath("in.pdf"), "<< /F1 3 0 R >>", contents));
    ASSERT_TRUE(document);
    const PdfTrimResult result = PdfTrimUnusedResources(*document);
    EXPECT_EQ(result.trimmed, 2);
    EXPECT_EQ(result.allUsed, 598);
    for (const int page : {2, 590})
        EXPECT_FALSE(ResourcesOf(*document, page).getKey("/Font").hasKey("/F1")) << page;
    EXPECT_TRUE(ResourcesOf(*document, 589).getKey("/Font").hasKey("/F1"));
}

} // namespace
