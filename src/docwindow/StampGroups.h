#pragma once

// The groups of placed stamps of a document: runs of pages that each form one
// piece, each starting at a page whose first stamp is a regular stamp and
// running to the page before the next page that starts another group, or to
// the last page. A page without stamps, or whose first stamp is a page-number
// picture, is neutral: it belongs to the group open when it is reached. Only
// the first stamp of a page counts. A first stamp with Multiple 0 starts a
// group of its own; one with Multiple k continues an open group k, or starts
// one.
//
// Widget-free: the document window, the following-pages command and the
// stamp-and-split window read it.

#include "model/PicturesToDraw.h"

#include <QString>
#include <QStringList>
#include <QVariant>

#include <vector>

struct StampGroups {
    // The ids of the multiple groups only, in page order (not aligned with
    // the per-group lists below).
    std::vector<qint64> GroupIds;
    // One entry per group, in page order; page numbers from 1.
    QStringList FirstPages;
    QStringList LastPages;
    QStringList Titles;
    std::vector<qint64> FirstCounters;
    std::vector<qint64> LastCounters;
    QStringList Prefixes;
    QStringList Suffixes;

    int count() const { return static_cast<int>(FirstPages.size()); }
    // The id a new run of stamps takes: one more than the last multiple
    // group's, 1 when there is none.
    qint64 NextGroupId() const { return GroupIds.empty() ? 1 : GroupIds.back() + 1; }
};

// Walks `pages` (one entry per page, in page order) into its groups.
StampGroups TM_GetNb(const std::vector<PicturesToDraw>& pages);

// One row of the stamp-and-split window's piece list.
struct StampSplitRow {
    QString number;     // column "N°"
    QVariant numberTag; // the text itself (counter mode) or the first counter
    QString fromPage;
    QString toPage;
    QString title;
    qint64 lastCounter = 0; // the title cell's tag
};

// The rows for `groups`: numbered with the stamps' prefix and first counter
// when `useStampCounter`, else from the number typed as the first piece's
// (its leading numeric part, 0 when none; "2.9" counts as 2).
std::vector<StampSplitRow> MakeStampSplitRows(const StampGroups& groups, bool useStampCounter,
                                              const QString& firstNumber);
