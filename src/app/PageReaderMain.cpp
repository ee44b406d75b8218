// The program entry of marquillo-pagereader: reads a PDF's pages with poppler
// for the program that starts it, apart from it, so that poppler crashing or
// hanging on a damaged file ends only this program (PdfShownPages.h).

#include "platform/pdf/PdfShownPages.h"

int main() {
    return platform::PdfServeShownPages();
}
