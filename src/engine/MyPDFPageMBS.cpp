#include "engine/MyPDFPageMBS.h"

#include "model/CustomPic.h"
#include "model/PicturesToDraw.h"

#include <QDebug>

std::vector<platform::PdfPicture> MyPDFPageMBS::Event_drawRect() const {
    std::vector<platform::PdfPicture> pictures;
    if (!MyWindow || CurrentPage < 0 || CurrentPage >= static_cast<qint64>(MyWindow->size())) {
        return pictures;
    }
    for (const auto& stamp : MyWindow->at(CurrentPage).ThePictures) {
        if (stamp) {
            pictures.push_back(Marquillo::PictureForOutput(*stamp));
        }
    }
    return pictures;
}

namespace Marquillo {

platform::PdfPicture PictureForOutput(const CustomPic& stamp) {
    platform::PdfPicture picture;
    // A placed stamp carries its transparency in its alpha channel: white
    // made see-through when it was composed without a background colour.
    picture.image = stamp.Picture;
    picture.rect = stamp.TheRect;
    picture.mask = platform::PdfPictureMask::OwnAlpha;
    return picture;
}

platform::PdfPagePictures PicturesForOutput(const std::vector<PicturesToDraw>& lists,
                                            int pageCount) {
    if (static_cast<int>(lists.size()) != pageCount) {
        // One list per page is the window's invariant; a page without one
        // is written without stamps rather than refused.
        qWarning().noquote() << "Marquillo: stamp lists for" << lists.size() << "of" << pageCount
                             << "pages";
    }
    platform::PdfPagePictures out(static_cast<size_t>(std::max(pageCount, 0)));
    for (int i = 0; i < pageCount; ++i) {
        MyPDFPageMBS page;
        page.CurrentPage = i;
        page.MyWindow = &lists;
        out[i] = page.Event_drawRect();
    }
    return out;
}

platform::PdfWriteResult WriteWithStamps(const platform::PdfDocument& doc,
                                         const std::vector<PicturesToDraw>& lists,
                                         const QString& path,
                                         const platform::PdfWriteOptions& options) {
    return doc.write(path, PicturesForOutput(lists, doc.pageCount()), options);
}

} // namespace Marquillo
