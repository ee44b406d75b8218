// Resources shared between pages are trimmed only where a trim can take
// something off: a shared dictionary that names nothing (only /ProcSet, as
// many writers share one between all pages) leaves every page as it was.

#include "PdfRawFixtures.h"
#include "PdfTestSupport.h"

#include "platform/pdf/PdfResourceTrim.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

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

} // namespace
