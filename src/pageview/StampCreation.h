#pragma once

// Placing one new stamp of the current preset by hand on a page of a
// document, the rule the page views share: the stamp is composed and filled
// from the preset (document/DocumentStamping), centred on a page point (each
// value cut toward zero) or put at a given rectangle, appended to its page's
// list; then recorded for undo with the counter's move, the counter advanced
// and stored by the stamping operation, and the document marked modified. Like every stamp, it is
// kept wholly on its page, made smaller when it is larger than the page
// (DocumentModel::addStamp). Rectangles are in the displayed page's frame.
//
// A page that does not exist or a preset that cannot be composed places
// nothing: the message says why, and nothing else changes.

#include "platform/RowSharedImage.h"

#include <QPointF>
#include <QRectF>
#include <QSize>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class CustomPic;
class DocumentModel;
struct ProgramState;

class StampCreation {
public:
    // `showCounter` is told the counter after a stamp moved it (may be empty).
    StampCreation(ProgramState& state, DocumentModel& doc,
                  std::function<void(qint64)> showCounter = {})
        : state_(state), doc_(doc), showCounter_(std::move(showCounter)) {}

    // The rectangle of a stamp whose picture is `picture` pixels large (at
    // the engine's pixels per point), centred on `point`, each value cut
    // toward zero; it may reach beyond the page.
    static QRectF CentredRect(QPointF point, QSize picture);
    // A stamp of the current preset, composed and filled from it, placed
    // nowhere yet; null (after the message) when page `pageIndex` does not
    // exist or the preset could not be composed. `ready`, when not null, is
    // its picture, composed beforehand from the preset as it stands (a run
    // composes its stamps together on worker threads).
    std::shared_ptr<CustomPic> Composed(int pageIndex, const platform::RowSharedImage& ready = {});
    // Places a new stamp on page `pageIndex`, centred on `point` or at
    // `givenRect` (copied) when given, with `position` as its stamping
    // position, alone and tied to no preset (ID 0). Nothing is recorded. The
    // rectangle asked for (the stamp itself is kept on its page), or nothing
    // when nothing was placed.
    std::optional<QRectF> PlaceCentred(int pageIndex, QPointF point,
                                       const std::optional<QRectF>& givenRect,
                                       const QString& position);
    // Records the last stamp of page `pageIndex`, placed at `rect`, for undo
    // with the counter's move; advances the counter and marks the document
    // modified.
    void Record(int pageIndex, const QRectF& rect);
    // A counter that another run stored past the preset's own goes on from
    // there, so that its numbers are never printed again here.
    void FollowStoredCounter();

private:
    void Show() const;

    ProgramState& state_;
    DocumentModel& doc_;
    std::function<void(qint64)> showCounter_;
};
