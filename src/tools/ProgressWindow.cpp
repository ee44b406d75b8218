/*
 * Shows the progress of one run of uploads, driven by the upload manager's signals. The
 * constructor keeps the ids still running, Progressed stores what each reports, and Finished takes
 * an id out and lets Follow choose the next one to show. When no id is left, Follow closes the
 * window, which also deletes it. The manager is held by a pointer that turns null if it goes
 * first.
 */
#include "tools/ProgressWindow.h"

#include "common/Strings.h"
#include "tools/LinkStrings.h"
#include "tools/UploadManager.h"

#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

ProgressWindow::ProgressWindow(UploadManager& uploads, const QList<int>& run, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint),
      uploads_(&uploads) {
    setObjectName(QStringLiteral("ProgressWindow"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(LinkStrings::kSendingFTP());
    setModal(false);
    setFixedSize(554, 118);

    auto* caption = new QLabel(Strings::kFile(), this);
    caption->setGeometry(20, 14, 49, 20);
    fileName_ = new QLabel(QStringLiteral("FileName"), this);
    fileName_->setObjectName(QStringLiteral("TffileName"));
    fileName_->setGeometry(81, 14, 453, 20);
    status_ = new QLabel(this);
    status_->setObjectName(QStringLiteral("status"));
    status_->setGeometry(20, 46, 514, 20);
    bar_ = new QProgressBar(this);
    bar_->setObjectName(QStringLiteral("bar"));
    bar_->setGeometry(20, 78, 406, 20);
    bar_->setRange(0, 100);
    bar_->setValue(0);
    bar_->setTextVisible(false);
    cancel_ = new QPushButton(Strings::kCancel(), this);
    cancel_->setObjectName(QStringLiteral("PushButton1"));
    cancel_->setGeometry(454, 78, 80, 20);
    // Otherwise Enter would press Cancel, as push buttons in a dialog are auto-default.
    cancel_->setAutoDefault(false);
    connect(cancel_, &QPushButton::clicked, this, &ProgressWindow::PushButton1_Action);

    // An upload that has already ended sends no further `finished`, and its id would keep the
    // window open for good.
    for (const int id : run) {
        if (uploads.Running(id))
            running_ << id;
    }
    // The manager's signals cover its other uploads too, so both handlers check the id against
    // running_.
    connect(&uploads, &UploadManager::progress, this, &ProgressWindow::Progressed);
    connect(&uploads, &UploadManager::finished, this, &ProgressWindow::Finished);
    // Without the manager no `finished` can come, so nothing else would close the window.
    connect(&uploads, &QObject::destroyed, this, &QWidget::close);
    Follow();
}

// Escape presses Cancel, the window's cancel button; it does not close the
// window, which closes when its uploads have ended.
void ProgressWindow::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        // Left to QDialog, Escape would reject the dialog and the uploads would go on unseen.
        cancel_->click();
        return;
    }
    QDialog::keyPressEvent(event);
}

void ProgressWindow::PushButton1_Action() {
    // The id stays in running_ until Finished comes for it; only then does the window move on.
    if (uploads_ && shown_ != 0)
        uploads_->Cancel(shown_);
}

void ProgressWindow::Follow() {
    if (running_.isEmpty()) {
        shown_ = 0;
        close();
        return;
    }
    // An earlier upload ended while the last goes on: with 4, 5 and 6 running, the end of 4
    // changes nothing shown, and the end of 6 brings up 5.
    if (shown_ == running_.last())
        return;
    shown_ = running_.last();
    // An upload that has reported nothing yet gives 0 percent and an empty text, which clears what
    // the previous one left.
    const Progress progress = progress_.value(shown_);
    fileName_->setText(uploads_ ? uploads_->Name(shown_) : QString());
    status_->setText(progress.status);
    bar_->setValue(progress.percent);
}

void ProgressWindow::Progressed(int id, int percent, const QString& status) {
    if (!running_.contains(id))
        return;
    // Stored for uploads not shown as well, so that Follow can show their latest state at once.
    Progress& progress = progress_[id];
    progress.percent = percent;
    // An empty text leaves the one shown as it was.
    if (!status.isEmpty())
        progress.status = status;
    if (id != shown_)
        return;
    bar_->setValue(percent);
    status_->setText(progress.status);
}

void ProgressWindow::Finished(int id) {
    if (running_.removeOne(id)) {
        progress_.remove(id);
        Follow();
    }
}
