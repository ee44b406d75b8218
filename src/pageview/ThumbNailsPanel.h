#pragma once

// The thumbnail column of the page view: the size slider `Slider1` on top, the
// page list `LB` under it and the progress bar `ThumbProgressBar` at the
// bottom, with the thread `ThreadThumbBuild` that makes the thumbnails.
//
// Thumbnails live in the document model, one per page with the revision of
// the page they show; a thumbnail shows its page as displayed (its current
// rotation) with its current stamps. Whenever a page's stamps or rotation
// change, or pages come in, the pages whose thumbnail is missing or stale are
// built again in the background, while the column is shown. Results come back
// keyed by run and by the page's stable id, so moves, inserts and removals
// during a run are safe and a result of a superseded run is dropped.
//
// The page view places the column (it changes its own width with the slider:
// thumbnailSizeChanged) and shows the page that pageChosen names.

#include "pageview/LB.h"
#include "pageview/ThreadThumbBuild.h"
#include "pageview/ThumbnailPicture.h"

#include <QPointer>
#include <QWidget>

class DocumentModel;
class QProgressBar;
class QSlider;
struct ProgramState;

class ThumbNailsPanel : public QWidget {
    Q_OBJECT

public:
    explicit ThumbNailsPanel(ProgramState& state, QWidget* parent = nullptr);
    ~ThumbNailsPanel() override; // stops and joins the thread

    // The document shown (not owned; null: none).
    void setDocument(DocumentModel* model);
    DocumentModel* document() const { return model_; }

    ::LB* lb() const { return list_; }
    QSlider* slider() const { return slider_; }
    QProgressBar* progressBar() const { return progress_; }
    ThreadThumbBuild* thumbNailThread() const { return thread_; }
    const ThumbNailSizes& sizes() const { return sizes_; }

    // Starts a run over the pages whose thumbnail is missing or stale, after
    // forgetting every thumbnail when `clear`; only while the column is shown
    // (showing it starts the run).
    void GetThumbNails(int option, bool clear);
    // Shows the column at the stored thumbnail size: a size other than the
    // one applied (or none applied yet) is applied and every thumbnail is
    // made again; otherwise the thumbnails missing are made.
    void ThumbNailsShow();
    // One row per page again, every thumbnail made again.
    void ThumbNailsUpdateAll();
    // The slider was released at `value`: the new size is stored and applied.
    void Slider1_ValueChanged(int value);
    // Makes page `index`'s thumbnail from `pageRender`, a render of the page
    // as displayed (bare, any resolution) that the caller has at hand, with
    // the page's current stamps. `index` equal to the page count means the
    // last page. A bad index changes nothing.
    void ThumbNailUpdate(int index, const QImage& pageRender);
    // Renders page `index`'s thumbnail again from the document, with its
    // current stamps (in the background; the row updates when it arrives).
    void MacThumbNailUpdate(int index);
    // Labels are drawn from the row's place, so a label is never stale: this
    // repaints the row. A bad index changes nothing.
    void ThumbNailUpdateNumber(int index);
    // Fits the list and the bar to the column's height.
    void SetLBHeight();

    // The thumbnail of page `index` as its row shows it (picture, edge and
    // label); null when the page has none yet or the index is bad.
    QImage ThumbPic(int index) const;

signals:
    // The page to show, numbered from 1.
    void pageChosen(int pageNumber);
    // The slider set a new size: the column is now `width` wide.
    void thumbnailSizeChanged(int width);

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // The thread's results, on the interface thread.
    void ThumbTimer_Action(quint64 generation, PageId id, quint64 revision, const QImage& image);
    void ThumbEndTimer_Action(quint64 generation);
    void applySizes(const ThumbNailSizes& sizes);
    void scheduleRefresh();
    std::vector<ThumbRequest> snapshot() const;
    QImage unrenderable(PageId id) const;

    ProgramState& state_;
    QPointer<DocumentModel> model_;
    ThumbNailSizes sizes_;
    bool sizesApplied_ = false;
    bool refreshQueued_ = false;
    QSlider* slider_ = nullptr;
    ::LB* list_ = nullptr;
    QProgressBar* progress_ = nullptr;
    ThreadThumbBuild* thread_ = nullptr;
};
