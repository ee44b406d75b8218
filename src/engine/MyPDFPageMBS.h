#pragma once

// A page of a document being written: the source page it stands for and the
// stamps placed on that page, which become part of the page content. The
// window's save and print routines make one per page; the PDF writer draws
// each page's stamps as image objects at their rectangles, turned for the
// page's rotation, white made see-through where the stamp asks for it.

#include "platform/pdf/PdfDocument.h"

#include <memory>
#include <vector>

class CustomPic;
class PicturesToDraw;

class MyPDFPageMBS {
public:
    // The source page, with its current rotation.
    std::shared_ptr<platform::PdfPage> templatePage;
    // Index of the page in the window's document, and of its stamp list.
    qint64 CurrentPage = 0;
    // The window's stamp lists, one per page (not owned).
    const std::vector<PicturesToDraw>* MyWindow = nullptr;

    // What is drawn over the source page: every stamp of the page's list, in
    // list order (a later stamp covers an earlier one), selected stamps and
    // page-number stamps included. None when the page has no list.
    std::vector<platform::PdfPicture> Event_drawRect() const;
};

namespace Marquillo {

// How a placed stamp is drawn into a written page: its picture stretched over
// its rectangle (displayed frame), with the picture's own alpha.
platform::PdfPicture PictureForOutput(const CustomPic& stamp);

// Every page's stamps for writing a document of `pageCount` pages. A page
// without a list gets none.
platform::PdfPagePictures PicturesForOutput(const std::vector<PicturesToDraw>& lists,
                                            int pageCount);

// Writes `doc` to `path` with the stamps of `lists` drawn into its pages.
platform::PdfWriteResult WriteWithStamps(const platform::PdfDocument& doc,
                                         const std::vector<PicturesToDraw>& lists,
                                         const QString& path,
                                         const platform::PdfWriteOptions& options = {});

} // namespace Marquillo
