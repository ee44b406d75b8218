// The names check that a repaired file's pages get when their resources are
// in doubt: text shown in a font the resources lack names the page, and the
// font shown is the one the graphics state holds, which a restore brings
// back.

#ifndef POINTERHOLDER_TRANSITION
#define POINTERHOLDER_TRANSITION 4 // qpdf's own pointers, as the program builds them
#endif
#include "platform/pdf/PdfContentNames.h"

#include <qpdf/QPDF.hh>

#include <gtest/gtest.h>

namespace {

TEST(PdfContentNames, TheFontShownIsTheOneTheGraphicsStateHolds) {
    const struct {
        const char* content;
        bool lacking;
    } cases[] = {
        {"BT /F1 24 Tf 20 100 Td (Hello) Tj ET", false},
        {"/F1 24 Tf q /F2 24 Tf Q BT 20 100 Td (Hello) Tj ET", false},
        {"/F1 24 Tf q BT /F2 24 Tf 20 100 Td (Hello) Tj ET Q", true},
        {"/F2 24 Tf Q BT 20 100 Td (Hello) Tj ET", true}, // a restore with no save
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.content);
        QPDF pdf;
        pdf.emptyPDF();
        QPDFObjectHandle font = QPDFObjectHandle::parse("<< /Type /Font /Subtype /Type1 >>");
        QPDFObjectHandle fonts = QPDFObjectHandle::newDictionary();
        fonts.replaceKey("/F1", pdf.makeIndirectObject(font));
        QPDFObjectHandle resources = QPDFObjectHandle::newDictionary();
        resources.replaceKey("/Font", fonts);
        QPDFObjectHandle page = QPDFObjectHandle::newDictionary();
        page.replaceKey("/Type", QPDFObjectHandle::newName("/Page"));
        page.replaceKey("/Contents", QPDFObjectHandle::newStream(&pdf, c.content));
        EXPECT_EQ(platform::PdfContentNamesWhatItLacks(page, resources), c.lacking);
    }
}

} // namespace
