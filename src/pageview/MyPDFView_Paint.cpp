// What the page view that edits stamps draws over each page: the open
// pop-up notes of its annotations, then its stamps; and the click that opens
// a note.

#include "pageview/MyPDFView.h"

#include "common/ProgramState.h"
#include "document/DocumentModel.h"
#include "pageview/StampPainter.h"
#include "platform/pdf/PdfAnnotation.h"

#include <QLoggingCategory>
#include <QPainter>

#include <exception>

// A page's annotations as read from its file, and the notes shown open: the
// ones the file shows open and the ones clicked. Kept in memory only.
struct MyPDFView::PageNotes {
    std::vector<platform::PdfAnnotation> annotations;
    QSet<int> open;
};

MyPDFView::PageNotes& MyPDFView::notesOf(int pageIndex) const {
    const PageId id = document()->idAt(pageIndex);
    std::shared_ptr<PageNotes>& notes = notes_[id];
    if (!notes) {
        notes = std::make_shared<PageNotes>();
        notes->annotations = document()->annotations(pageIndex);
        for (int i = 0; i < static_cast<int>(notes->annotations.size()); ++i) {
            if (notes->annotations[static_cast<size_t>(i)].popupOpen)
                notes->open.insert(i);
        }
    }
    return *notes;
}

QRectF MyPDFView::shownRect(int pageIndex, const platform::PdfRect& rect) const {
    return platform::PdfDisplayedRect(rect, document()->displayBox(pageIndex),
                                      document()->rotation(pageIndex));
}

bool MyPDFView::HandleAnnot(int pageIndex, QPointF point) {
    if (!document() || !document()->isValidIndex(pageIndex))
        return false;
    PageNotes& notes = notesOf(pageIndex);
    // The annotation drawn on top: the last one of the page's list under the
    // point, edges included. Only that one is considered.
    for (int i = static_cast<int>(notes.annotations.size()) - 1; i >= 0; --i) {
        const platform::PdfAnnotation& a = notes.annotations[static_cast<size_t>(i)];
        const QRectF r = shownRect(pageIndex, a.rect);
        if (point.x() < r.left() || point.x() > r.right() || point.y() < r.top() ||
            point.y() > r.bottom())
            continue;
        if (!a.hasPopup)
            return false;
        notes.open.insert(i); // a click never closes a note
        annotationsChangedOnPage(pageIndex);
        return true;
    }
    return false;
}

bool MyPDFView::IsPopupOpen(int pageIndex, int annotation) const {
    if (!document() || !document()->isValidIndex(pageIndex))
        return false;
    return notesOf(pageIndex).open.contains(annotation);
}

void MyPDFView::Annots_Draw(QPainter& g, int pageIndex) {
    PageNotes& notes = notesOf(pageIndex);
    for (const int i : std::as_const(notes.open)) {
        const platform::PdfAnnotation& a = notes.annotations[static_cast<size_t>(i)];
        QRectF note = shownRect(pageIndex, a.popupRect);
        if (a.popupRect.isEmpty()) // no place of its own: beside the annotation
            note = QRectF(shownRect(pageIndex, a.rect).topRight(), QSizeF(180, 100));
        const QRectF shown = convertRectFromPage(note, pageIndex);
        g.setPen(QColor(0x80, 0x70, 0x20));
        g.setBrush(QColor(0xFF, 0xF4, 0xB0));
        g.drawRect(shown);
        // The note's texts are the file's: shown as plain text only.
        const QString text = a.author.isEmpty() ? a.contents : a.author + u'\n' + a.contents;
        g.setPen(Qt::black);
        g.drawText(shown.adjusted(4, 4, -4, -4), Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap,
                   text);
    }
}

void MyPDFView::afterDrawPagePost(QPainter& g, int index) {
    Event_AfterDrawPagePost(g, index);
}

void MyPDFView::Event_AfterDrawPagePost(QPainter& g, int pageIndex) {
    if (!document())
        return;
    try {
        Annots_Draw(g, pageIndex);
        if (const PicturesToDraw* stamps = document()->stamps(pageIndex))
            pageview::PaintStamps(g, *stamps, placementOf(pageIndex).origin, scale(), state_);
    } catch (const std::exception& e) {
        // The page stays drawn; the stamps not drawn yet are skipped.
        qWarning("Corvelle : AfterDrawPagePost : page %d: %s", pageIndex + 1, e.what());
    }
}
