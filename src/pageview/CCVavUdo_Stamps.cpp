// Stamps made from the current preset: one on a page, the following pages
// as a group, and the stamps of a page that turns.

#include "pageview/CCVavUdo.h"

#include "common/ProgramState.h"
#include "common/Strings.h"
#include "document/DocumentModel.h"
#include "document/DocumentStamping.h"
#include "engine/Marquillo.h"
#include "model/Stampy.h"
#include "model/StampyModule_Shared.h"
#include "model/StampySizesModule.h"
#include "pageview/CustomScrollBar.h"
#include "pageview/StampCreation.h"
#include "pageview/WinDisplayCanvas.h"

#include <algorithm>

// Places stamps of the current preset on pages, repeats the last one over the following pages, and
// moves a page's stamps when it turns. The work is delegated: clicks and duplicates go through
// DocumentStamping, which is told where by clickedRect, while the Mac methods go through
// StampCreation and place around a point. Each placing method returns the rectangle used, or
// nothing when no stamp was made, and callers rely on that to decide whether to go on. Rectangles
// are in page coordinates, so the zoom matters only for clicks.
std::shared_ptr<CustomPic> CCVavUdo::ComposedStamp(int PageIndex,
                                                   const platform::RowSharedImage& ready) {
    if (!doc_)
        return nullptr;
    return StampCreation(state_, *doc_).Composed(PageIndex, ready);
}

DocumentStamping::Where CCVavUdo::clickedRect(int X, int Y, int PageIndex, int OriginX, int OriginY,
                                              const std::optional<QRectF>& GivenRect) const {
    // A given rectangle is used as it is; the click, the origin and the zoom play no part.
    if (GivenRect)
        return {GivenRect, {}};
    const double s = mScaleFactor;
    // The size is known only when the picture is composed, so the rectangle is left to a function
    // called with it. The click and scale are copied in, but doc_ is read at the call, so the
    // document must still be there. A click at x 250 with origin 50 and scale 2 lands at page x
    // 100, the stamp's left edge; the picture's pixels are divided by BigPicFactor to give its
    // size on the page, and wholeOnPage has the last word on the place.
    return {std::nullopt, [=, this](QSize picture) {
                const double factor = static_cast<double>(Marquillo::BigPicFactor);
                return doc_->wholeOnPage(PageIndex,
                                         QRectF(static_cast<int>((X - OriginX) / s),
                                                static_cast<int>((Y - OriginY) / s),
                                                static_cast<int>(picture.width() / factor),
                                                static_cast<int>(picture.height() / factor)));
            }};
}

std::optional<QRectF> CCVavUdo::CreateNewPic_Sub(int X, int Y, int PageIndex, int OriginX,
                                                 int OriginY,
                                                 const std::optional<QRectF>& GivenRect,
                                                 qint64 Multiple,
                                                 const platform::RowSharedImage& ready) {
    const auto& preset = StampyModule_Shared::TheCurrentStamp;
    // The user gets the same message whether the document or the preset is missing, and the empty
    // result tells the caller to stop.
    if (!doc_ || !preset) {
        state_.ShowMessage(Marquillo::NoPresetMessage());
        return std::nullopt;
    }
    return DocumentStamping(state_, *doc_)
        .Place(*preset, PageIndex, clickedRect(X, Y, PageIndex, OriginX, OriginY, GivenRect),
               Multiple, ready);
}

std::optional<QRectF> CCVavUdo::CreateNewPic(int X, int Y, int PageIndex, int OriginX, int OriginY,
                                             const std::optional<QRectF>& GivenRect,
                                             qint64 Multiple) {
    const auto& preset = StampyModule_Shared::TheCurrentStamp;
    if (!doc_ || !preset) {
        state_.ShowMessage(Marquillo::NoPresetMessage());
        return std::nullopt;
    }
    // A stamp placed with the mouse takes its number now and pushes no later
    // stamp on.
    DocumentStamping::Single single;
    single.page = PageIndex;
    single.where = clickedRect(X, Y, PageIndex, OriginX, OriginY, GivenRect);
    single.group = Multiple;
    single.renumberLater = false;
    return DocumentStamping(state_, *doc_).StampPage(*preset, single).rect;
}

std::optional<QRectF> CCVavUdo::MacCreateNewPic_Sub(int PageIndex, QPointF point,
                                                    const std::optional<QRectF>& GivenRect,
                                                    const QString& position) {
    if (!doc_)
        return std::nullopt;
    return StampCreation(state_, *doc_).PlaceCentred(PageIndex, point, GivenRect, position);
}

std::optional<QRectF> CCVavUdo::MacCreateNewPic(int PageIndex, QPointF point,
                                                const std::optional<QRectF>& GivenRect) {
    // The order counts: the stored counter is taken over before the stamp is placed, and the stamp
    // is recorded only after a rectangle came back.
    FollowStoredCounter();
    const auto rect =
        MacCreateNewPic_Sub(PageIndex, point, GivenRect, Marquillo::GetTheStampingPosition(state_));
    if (rect)
        RecordNewStamp(PageIndex, *rect);
    return rect;
}

// The counter field shows the counter through the model's counterChanged.
void CCVavUdo::RecordNewStamp(int PageIndex, const QRectF& rect) {
    // Needs an open document. MacCreateNewPic ensures it, since its placing step returns no
    // rectangle without one.
    StampCreation(state_, *doc_).Record(PageIndex, rect);
}

void CCVavUdo::FollowStoredCounter() {
    if (doc_)
        StampCreation(state_, *doc_).FollowStoredCounter();
}

void CCVavUdo::DuplicateStamps(bool silent) {
    RunLog::SystemLog(QStringLiteral("Corvelle : Duplicate Stamps "));
    if (!doc_)
        return;
    // MacCurrentPage counts from 1, so a value of 0 gives -1 and the run stops below.
    const int first = MacCurrentPage - 1;
    const int reference = doc_->lastStampedPage();
    if (first < 0 || reference < 0) {
        state_.WriteCommandLineDebugLog(QStringLiteral(
            "Corvelle : Duplicate Stamps : no stamp or no first page; nothing done"));
        return;
    }
    const qint64 group = doc_->newGroupNumber();
    // The last stamp of the last stamped page is the model. Its rectangle is copied before the
    // loop, so stamps added on the way do not change it.
    const QRectF model = doc_->stamps(reference)->ThePictures.back()->TheRect;
    const int last = doc_->pageCount() - 1;
    // With 10 pages and MacCurrentPage 4, first is 3, last is 9 and count is 7. A first page past
    // the end gives 0, and the loop does not run.
    const int count = std::max(0, last - first + 1);
    if (!silent && host_.ProgressStart)
        host_.ProgressStart(count, Strings::kInsertingStamps());
    const QString position = Marquillo::GetTheStampingPosition(state_);
    const qint64 x = state_.Pref_DocListX, y = state_.Pref_DocListY;
    for (int i = first; i <= last; ++i) {
        if (!silent && host_.ProgressStep)
            host_.ProgressStep(i - first + 1);
        // Worked out afresh for each page, because size and rotation may differ from the reference
        // page's.
        const QRectF rect =
            Marquillo::CopiedOrPlaced(model, *doc_->page(reference), doc_->rotation(reference),
                                      position, *doc_->page(i), doc_->rotation(i), x, y);
        // Since a rectangle is given, x, y and the zero origin have no effect on the place. The
        // stamp starts with group 0 and gets the run's group number in the edit below.
        if (!CreateNewPic(int(x), int(y), i, 0, 0, rect, 0))
            break; // the message said why; the pages before keep their stamps
        // The stamp just made is taken to be the last in the page's list, so this must follow its
        // creation directly, before anything else is added to the page.
        doc_->editStamps(i, [&](PicturesToDraw& list) {
            list.ThePictures.back()->AddDefaultStampingPos(position, x, y);
            list.ThePictures.back()->Multiple = group;
        });
    }
    // GoToPage counts from 1, so the page count names the last page. This and the closing
    // callbacks also run after an early break, so a progress display that was started is ended.
    GoToPage(doc_->pageCount());
    if (!silent && host_.ProgressEnd)
        host_.ProgressEnd();
    if (host_.HandleStampAnSplitWIndow)
        host_.HandleStampAnSplitWIndow(true);
}

void CCVavUdo::RotatePage() {
    // The page shown is the page that turns.
    const int index = shownIndex_;
    if (!doc_ || !doc_->isValidIndex(index)) {
        state_.WriteCommandLineDebugLog(QStringLiteral("Corvelle : RotatePage : no page shown"));
        return;
    }
    // Must be read before the turn, as the hand-placed stamps are moved using the old height.
    const QSizeF before = doc_->page(index)->displayedSize();
    doc_->rotateClockwise(index);
    MacLoadPage(index);
    // The page has its new rotation by now, which replacedAfterRotation reads for named positions.
    // Empty entries in the list are skipped.
    doc_->editStamps(index, [&](PicturesToDraw& list) {
        for (const auto& stamp : list.ThePictures) {
            if (stamp)
                stamp->TheRect = replacedAfterRotation(*stamp, index, before);
        }
    });
    WinDisplayCanvas1->update();
}

QRectF CCVavUdo::replacedAfterRotation(const CustomPic& stamp, int index, QSizeF before) const {
    const QRectF r = stamp.TheRect;
    // A negative index means the stamp has no named position and is treated as placed by hand.
    const int named = Marquillo::PositionIndex(stamp.DefaultStampingPos);
    if (named >= 0) {
        // At its named position for the new geometry, with its own size.
        const auto page = doc_->page(index);
        const QPoint corner = Marquillo::StampingTopLeft(
            static_cast<Marquillo::StampPosition>(named), page->displayWidth(),
            page->displayHeight(), page->rotation(), static_cast<qint64>(r.width()),
            static_cast<qint64>(r.height()));
        // The stamp's own offsets are added to the corner again, so a shift from the named
        // position survives the turn.
        return doc_->keptOnPage(index, QRectF(corner.x() + stamp.DefaultX,
                                              corner.y() + stamp.DefaultY, r.width(), r.height()));
    }
    // A stamp placed by hand turns with the page: its centre goes where the
    // quarter turn takes that spot of the page; the stamp stays upright.
    const QPointF centre = r.center();
    // On a page 600 wide and 800 high, a centre at (100, 200) goes to (800 - 200, 100) = (600,
    // 100) on the page now 800 wide. A stamp of 50 by 20 then has its top left at (575, 90),
    // before keptOnPage adjusts it.
    const QPointF turned(before.height() - centre.y(), centre.x());
    return doc_->keptOnPage(index, QRectF(static_cast<int>(turned.x() - r.width() / 2),
                                          static_cast<int>(turned.y() - r.height() / 2), r.width(),
                                          r.height()));
}
