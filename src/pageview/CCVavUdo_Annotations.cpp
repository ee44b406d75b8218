// The annotations of the page shown and their note windows, and the text
// runs of a page.

#include "pageview/CCVavUdo.h"

#include "common/ProgramState.h"
#include "document/DocumentModel.h"
#include "pageview/StampPainter.h"

// Keeps the list of annotations for the page being shown, finds which one lies under a canvas
// point, and opens its text in a small window. Loading a page refills the list. A mouse press then
// asks for the index under the pointer and passes it to openNote, which makes the window on first
// use and shows the same one again later. List order matters twice: the first hit wins, and the
// index sets how far down the window stands. Text runs get a similar hit test of their own.
void CCVavUdo::MacAnnotationsGet(int index) {
    state_.WriteCommandLineDebugLog(
        QStringLiteral("Corvelle : MacAnnotationsGet Before doc.pageAtIndex : %1").arg(index + 1));
    // The windows are closed before the list is emptied, because its entries hold the pointers
    // through which they are closed.
    AnnotationsClose();
    MacAnnotationOnPage.clear();
    if (!doc_)
        return;
    for (platform::PdfAnnotation& annotation : doc_->annotations(index)) {
        MacAnnotationOnPage.push_back({annotation, annotation.subtype, nullptr});
    }
}

int CCVavUdo::MacAnnotationClicInside(int x, int y) const {
    if (!doc_ || !doc_->isValidIndex(shownIndex_))
        return -1;
    // An annotation's /Rect is in the page's user space: it is placed on the
    // page as displayed (origin, rotation) before the zoom, like a stamp.
    const platform::PdfRect media = doc_->displayBox(shownIndex_);
    const int rotation = doc_->rotation(shownIndex_);
    const CanvasPlacement place = placement();
    for (size_t i = 0; i < MacAnnotationOnPage.size(); ++i) {
        const QRectF shown =
            platform::PdfDisplayedRect(MacAnnotationOnPage[i].TheAnnot.rect, media, rotation);
        const QRect r = pageview::StampCanvasRect(shown, place.origin, place.scale);
        // Both edges count as inside: with left 10 and width 20, x hits from 10 to 30 inclusive.
        if (x >= r.left() && x <= r.left() + r.width() && y >= r.top() && y <= r.top() + r.height())
            return static_cast<int>(i);
    }
    return -1;
}

void CCVavUdo::openNote(int index) {
    // The index is not checked here, so it must be a hit from MacAnnotationClicInside on the
    // current list.
    MacPdfAnnotation& annotation = MacAnnotationOnPage[static_cast<size_t>(index)];
    static const QStringList kNotes = {QStringLiteral("Text"), QStringLiteral("Popup"),
                                       QStringLiteral("FreeText")};
    if (!kNotes.contains(annotation.Type))
        return;
    if (annotation.TheAnnotWindow) {
        annotation.TheAnnotWindow->show();
        annotation.TheAnnotWindow->raise();
        return;
    }
    const platform::PdfAnnotation& a = annotation.TheAnnot;
    annotation.TheAnnotWindow = new wAnnotPlain(a.author, a.modifiedRaw, a.contents, this);
    MacAnnotationSetOnePos(annotation, index);
    annotation.TheAnnotWindow->show();
}

void CCVavUdo::MacAnnotationSetOnePos(MacPdfAnnotation& annotation, int n) {
    if (!annotation.TheAnnotWindow)
        return;
    const QWidget* owner = window();
    const QRect frame = owner->frameGeometry();
    // The first entry lines up with the top of the owner's frame, and entry 2 stands 2 *
    // (DeltawAnnot + 30) lower. The index counts annotations of other types too, so they leave
    // gaps.
    annotation.TheAnnotWindow->move(frame.right() - annotation.TheAnnotWindow->width() - 35,
                                    frame.top() + (DeltawAnnot + 30) * n);
}

void CCVavUdo::AnnotationsClose() {
    for (MacPdfAnnotation& annotation : MacAnnotationOnPage) {
        if (annotation.TheAnnotWindow)
            annotation.TheAnnotWindow->close();
        // A null pointer makes the next openNote build a fresh window.
        annotation.TheAnnotWindow = nullptr;
    }
}

int CCVavUdo::TEXT_ClicInside(int x, int y) const {
    // Nothing fills the text runs; the test stands for when something does.
    const CanvasPlacement place = placement();
    for (size_t i = 0; i < TEXT_TextinPage.size(); ++i) {
        const TextInPage& run = TEXT_TextinPage[i];
        const QRectF shown(run.TopLeftBoundX, run.TopLeftBoundY,
                           run.TopRightBoundX - run.TopLeftBoundX,
                           run.BottomLeftBoundY - run.TopLeftBoundY);
        // QRect::contains stops at left + width - 1, so the extra pixel gives the same inclusive
        // edges as the annotation test.
        if (pageview::StampCanvasRect(shown, place.origin, place.scale)
                .adjusted(0, 0, 1, 1)
                .contains(x, y))
            return static_cast<int>(i);
    }
    return -1;
}
