/*
 * Runs the thumbnail column: it decides when thumbnails are needed, starts background runs for
 * them and stores the results in the document model. Model changes go through scheduleRefresh() to
 * GetThumbNails(), which takes a snapshot of the pages and hands it to the thread; the results
 * return through ThumbTimer_Action() and ThumbEndTimer_Action(). Both compare the run's generation
 * with the thread's latest, so starting or cancelling a run is enough to make older results
 * harmless. Size changes follow their own path, from the slider through applySizes() to a rebuild
 * of the rows and all thumbnails.
 */
#include "pageview/ThumbNailsPanel.h"

#include "common/ProgramState.h"
#include "document/DocumentModel.h"
#include "platform/pdf/PdfPage.h"

#include <QProgressBar>
#include <QSignalBlocker>
#include <QSlider>

namespace {

constexpr int kSliderHeight = 23;
constexpr int kListTop = 25;
constexpr int kBarHeight = 20;
constexpr int kBarGap = 2;
// A page that cannot be rendered still gets a picture, so that it is not
// tried again at every change and its row shows where it is.
const QColor kUnrenderable(0xdd, 0xdd, 0xdd);

} // namespace

ThumbNailsPanel::ThumbNailsPanel(ProgramState& state, QWidget* parent)
    : QWidget(parent), state_(state) {
    slider_ = new QSlider(Qt::Horizontal, this);
    slider_->setObjectName(QStringLiteral("Slider1"));
    slider_->setRange(ThumbNailSizes::kMinimum, ThumbNailSizes::kMaximum);
    slider_->setSingleStep(1);
    slider_->setPageStep(20);
    slider_->setTickPosition(QSlider::NoTicks);
    slider_->setTracking(false); // the size changes when the slider is let go
    list_ = new ::LB(state_, this);
    list_->setObjectName(QStringLiteral("LB"));
    progress_ = new QProgressBar(this);
    progress_->setObjectName(QStringLiteral("ThumbProgressBar"));
    progress_->setTextVisible(false);
    progress_->hide();
    thread_ = new ThreadThumbBuild(this);

    connect(slider_, &QSlider::valueChanged, this, &ThumbNailsPanel::Slider1_ValueChanged);
    connect(list_, &LB::pageChosen, this, &ThumbNailsPanel::pageChosen);
    connect(thread_, &ThreadThumbBuild::rendered, this, &ThumbNailsPanel::ThumbTimer_Action);
    connect(thread_, &ThreadThumbBuild::finished, this, &ThumbNailsPanel::ThumbEndTimer_Action);
    resize(sizes_.slider, 400);
}

ThumbNailsPanel::~ThumbNailsPanel() {
    // Joining here, before the members go, means no run is still working while the panel is torn
    // down.
    thread_->stop();
}

void ThumbNailsPanel::setDocument(DocumentModel* model) {
    if (model_)
        disconnect(model_, nullptr, this, nullptr);
    // This raises the generation, so results already queued for the previous document fail the
    // check in ThumbTimer_Action() and are not stored in the new one.
    thread_->cancel();
    progress_->hide();
    model_ = model;
    list_->setDocument(model);
    if (!model_)
        return;
    // A page whose look changed, and pages that came in, want thumbnails.
    connect(model_, &DocumentModel::stampsChanged, this, &ThumbNailsPanel::scheduleRefresh);
    connect(model_, &DocumentModel::pageRotated, this, &ThumbNailsPanel::scheduleRefresh);
    connect(model_, &DocumentModel::pagesInserted, this, &ThumbNailsPanel::scheduleRefresh);
    GetThumbNails(1, false);
}

void ThumbNailsPanel::scheduleRefresh() {
    // Many changes in one go (a drag, a command over every page) make one run.
    if (refreshQueued_)
        return;
    refreshQueued_ = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            // Cleared before the run starts, so a change that arrives from here on can queue
            // another refresh.
            refreshQueued_ = false;
            GetThumbNails(0, false);
        },
        Qt::QueuedConnection);
}

std::vector<ThumbRequest> ThumbNailsPanel::snapshot() const {
    std::vector<ThumbRequest> requests;
    for (const int index : model_->pagesWantingThumbnails()) {
        const PageEntry* entry = model_->entry(index);
        if (!entry || !entry->page)
            continue;
        // Revision, page copy and stamps are taken in one go on the interface thread. The finished
        // image is later stored under the revision it really shows, even if the page changed
        // during the run.
        requests.push_back(
            {entry->id, entry->revision, entry->page->copy(), ThumbStampsOf(entry->stamps)});
    }
    return requests;
}

void ThumbNailsPanel::GetThumbNails(int option, bool clear) {
    thread_->PicOption = option;
    // Clearing comes before the visibility test, so a hidden column also forgets its old
    // thumbnails and has them made when it is next shown.
    if (clear && model_)
        model_->clearThumbnails();
    if (!model_ || !isVisible())
        return; // made when the column is shown
    std::vector<ThumbRequest> requests = snapshot();
    if (requests.empty()) {
        // No page wants a picture, so a run still under way is superseded. Its finished signal
        // will then be ignored, which is why the bar has to be hidden here.
        thread_->cancel();
        progress_->hide();
        return;
    }
    // One step per request: with 12 pages the bar runs from 0 to 12, and ThumbTimer_Action() adds
    // one for each result.
    progress_->setRange(0, static_cast<int>(requests.size()));
    progress_->setValue(0);
    progress_->show();
    thread_->start(std::move(requests), sizes_);
}

QImage ThumbNailsPanel::unrenderable(PageId id) const {
    const int index = model_->indexOf(id);
    const auto page = index < 0 ? nullptr : model_->entry(index)->page;
    // If the page has gone, a single pixel stands in, since there is no page size to work from.
    QImage image(page ? ThumbPageImageSize(page->displayedSize(), sizes_) : QSize(1, 1),
                 QImage::Format_ARGB32_Premultiplied);
    image.fill(kUnrenderable);
    return image;
}

void ThumbNailsPanel::ThumbTimer_Action(quint64 generation, PageId id, quint64 revision,
                                        const QImage& image) {
    if (generation != thread_->generation() || !model_)
        return; // a superseded run
    if (image.isNull())
        model_->log(
            QStringLiteral("Thumbnails: page %1 cannot be rendered").arg(model_->indexOf(id) + 1));
    // False when the page went meanwhile: the result is dropped.
    model_->setThumbnail(id, image.isNull() ? unrenderable(id) : image, revision);
    // The step counts even when the page has gone, because its request was included in the range.
    progress_->setValue(progress_->value() + 1);
}

void ThumbNailsPanel::ThumbEndTimer_Action(quint64 generation) {
    // A newer run may be using the progress bar, so the end of an older one must not hide it.
    if (generation != thread_->generation())
        return;
    progress_->hide();
    list_->viewport()->update();
    // A page whose stamps changed while its picture was made still wants
    // one that shows them.
    if (model_ && !model_->pagesWantingThumbnails().empty())
        scheduleRefresh();
}

void ThumbNailsPanel::ThumbNailsShow() {
    show();
    const ThumbNailSizes wanted = ThumbNailSizes::fromSlider(state_.Pref_ThumbNailSliderValue);
    if (sizesApplied_ && wanted.slider == sizes_.slider) {
        emit thumbnailSizeChanged(sizes_.slider);
        GetThumbNails(0, false); // the ones missing, if any
        return;
    }
    // Applied whether or not the slider moves: a new slider sits at its
    // minimum, which may be the stored size.
    const QSignalBlocker quiet(slider_);
    // With the slider's signals blocked, setValue() does not reach Slider1_ValueChanged(); the
    // direct call below then does the work exactly once, whether or not the value changed.
    slider_->setValue(wanted.slider);
    Slider1_ValueChanged(wanted.slider);
}

void ThumbNailsPanel::Slider1_ValueChanged(int value) {
    const ThumbNailSizes sizes = ThumbNailSizes::fromSlider(value);
    // The clamped size is stored, not the raw value, so the preference stays within the slider's
    // range.
    state_.Pref_ThumbNailSliderValue = sizes.slider;
    // The sizes must be in place before the update, because the new run and the rebuilt rows use
    // them.
    applySizes(sizes);
    ThumbNailsUpdateAll();
}

void ThumbNailsPanel::applySizes(const ThumbNailSizes& sizes) {
    sizes_ = sizes;
    sizesApplied_ = true;
    list_->setSizes(sizes);
    // Only the width changes; the resize event that follows lays out the slider, list and bar
    // again through SetLBHeight().
    resize(sizes.slider, height());
    emit thumbnailSizeChanged(sizes.slider);
}

void ThumbNailsPanel::ThumbNailsUpdateAll() {
    list_->rebuildRows();
    GetThumbNails(1, true);
}

void ThumbNailsPanel::ThumbNailUpdate(int index, const QImage& pageRender) {
    if (!model_)
        return;
    // In a document of 5 pages, index 5 becomes 4.
    if (index == model_->pageCount())
        index = index - 1; // one past the last index names the last page
    const PageEntry* entry = model_->entry(index);
    if (!entry || pageRender.isNull())
        return;
    const QSizeF points = entry->page->displayedSize();
    // This works at once on the calling thread, outside any run, so no generation is involved and
    // the progress bar does not move.
    const QImage image = ThumbPageImage(pageRender, points, ThumbStampsOf(entry->stamps),
                                        ThumbPageImageSize(points, sizes_));
    model_->setThumbnail(entry->id, image, entry->revision);
}

void ThumbNailsPanel::MacThumbNailUpdate(int index) {
    if (!model_)
        return;
    const PageEntry* entry = model_->entry(index);
    if (!entry)
        return;
    const QSizeF points = entry->page->displayedSize();
    const QSize size = ThumbPageImageSize(points, sizes_);
    // The callback may come after the document has closed or its pages have moved. It therefore
    // holds a guarded model pointer, the page's id and copies of the values, and not the entry
    // pointer.
    QPointer<DocumentModel> model = model_;
    const PageId id = entry->id;
    const quint64 revision = entry->revision;
    const std::vector<ThumbStamp> stamps = ThumbStampsOf(entry->stamps);
    entry->page->renderAsync(
        ThumbRenderResolution(points, size), this,
        [model, id, revision, stamps, points, size](const platform::PdfRenderResult& result) {
            // A failed render leaves the thumbnail there is.
            if (model && result.outcome == platform::PdfRenderOutcome::Rendered)
                model->setThumbnail(id, ThumbPageImage(result.image, points, stamps, size),
                                    revision);
        });
}

void ThumbNailsPanel::ThumbNailUpdateNumber(int index) {
    if (model_ && model_->isValidIndex(index))
        list_->updateRow(index);
}

QImage ThumbNailsPanel::ThumbPic(int index) const {
    if (!model_ || !model_->isValidIndex(index))
        return {};
    const QImage& image = model_->entry(index)->thumbnail;
    return image.isNull() ? QImage() : ThumbNailBuild(image, ThumbNailLabel(index), sizes_);
}

void ThumbNailsPanel::SetLBHeight() {
    const int w = width(), h = height();
    slider_->setGeometry(0, 0, w - 1, kSliderHeight);
    // At a height of 400 the list gets 400 - 25 - 20 - 2 = 353 pixels and ends at 378, and the bar
    // starts at 380. Below 47 pixels the difference would be negative, so the list's height is
    // held at 0.
    list_->setGeometry(0, kListTop, w, std::max(0, h - kListTop - kBarHeight - kBarGap));
    progress_->setGeometry(0, h - kBarHeight, w, kBarHeight);
}

void ThumbNailsPanel::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // The first appearance has no size yet and takes the stored one, which makes every thumbnail;
    // later ones only queue a refresh for those missing or stale.
    if (!sizesApplied_)
        ThumbNailsShow();
    else
        scheduleRefresh();
}

void ThumbNailsPanel::hideEvent(QHideEvent* event) {
    // Nothing is built while the column is hidden; showing it goes on.
    thread_->cancel();
    progress_->hide();
    QWidget::hideEvent(event);
}

void ThumbNailsPanel::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    SetLBHeight();
}
