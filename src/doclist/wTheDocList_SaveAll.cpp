// Save-all: every stamped, unsaved row written through its working window,
// over its file or beside it with a suffix; and the close check that offers
// it. Cancel, or a write that failed, keeps the list open.

#include "common/ProgramState.h"
#include "common/SafeFileName.h"
#include "common/Strings.h"
#include "doclist/DocLB.h"
#include "doclist/RunGuard.h"
#include "doclist/wSaveAll.h"
#include "doclist/wTheDocList.h"
#include "docwindow/wMain.h"
#include "platform/Folders.h"
#include "windowkit/WaitScope.h"
#include "windowkit/wWait.h"

#include <QDir>
#include <QFileInfo>

namespace {

// A row made from a converted picture points into the temporary folder: its
// suffixed or replaced file goes beside the picture instead.
QString TargetFor(const QString& source, const QString& suffix, const QString& pictureOf) {
    const QString base = pictureOf.isEmpty() ? source : pictureOf;
    if (suffix.isEmpty() && pictureOf.isEmpty())
        return source;
    const QFileInfo info(base);
    QString stem = info.fileName();
    if (stem.endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive))
        stem.chop(4);
    else if (!pictureOf.isEmpty())
        stem = info.completeBaseName();
    return QDir(info.absolutePath())
        .filePath(SafeFileName::Name(stem + suffix, QStringLiteral(".pdf")));
}

} // namespace

void wTheDocList::CCSave_Action() {
    RunSaveAll();
}

int wTheDocList::RunSaveAll() {
    if (RunInProgress())
        return 0;
    std::optional<QString> suffix;
    if (AskSaveAll) {
        suffix = AskSaveAll();
    } else {
        wSaveAll sheet(this);
        if (sheet.exec() == QDialog::Accepted && sheet.ButtonPushed == 1)
            suffix = sheet.Suffix();
    }
    docLB_->viewport()->update();
    if (!suffix)
        return 0;
    RunGuard guard(*this);
    WaitScope wait;
    wait.SetHeading(Strings::kSavingDocuments());
    wait.Show();
    SaveDocFromDocList(*suffix, wait);
    return 1;
}

bool wTheDocList::SaveDocFromDocList(const QString& suffix, WaitScope& wait) {
    const int n = docLB_->rowCount();
    wait.SetMaximum(n);
    wait.Yield();
    RunTargets written;
    bool allWritten = true;
    for (int row = 0; row < n; ++row) {
        wait.Yield(BatchTiming::Pause::Short);
        if (docLB_->StatusOf(row) != ::DocLB::Stamped)
            continue;
        wMain* window = WorkingWindowOfRow(row);
        if (!window) {
            UpdateStatus(::DocLB::Failed, row);
            allWritten = false;
            continue;
        }
        const QString wanted =
            TargetFor(docLB_->RowTag(row), suffix,
                      docLB_->item(row, ::DocLB::Title)->data(::DocLB::kPictureRole).toString());
        const QString target =
            written.Claim(QFileInfo(wanted).absolutePath(), QFileInfo(wanted).fileName());
        if (target.isEmpty())
            state_.ShowMessage(Strings::kSaveError() + QStringLiteral("\n") + wanted);
        if (target.isEmpty() || !window->SaveFileMac(target)) {
            written.Release(target);
            allWritten = false;
        } else {
            docLB_->item(row, ::DocLB::Title)->setText(QFileInfo(target).fileName());
            docLB_->item(row, ::DocLB::Path)->setText(target);
            UpdateStatus(::DocLB::Saved, row);
        }
        wait.SetValue(row + 1);
        wait.Yield(BatchTiming::Pause::Long);
    }
    wait.Close();
    return allWritten;
}

bool wTheDocList::Event_CancelClose() {
    bool unsaved = false;
    for (int row = 0; row < docLB_->rowCount() && !unsaved; ++row) {
        const int status = docLB_->StatusOf(row);
        unsaved = status == ::DocLB::BeingProcessed || status == ::DocLB::Stamped;
    }
    if (!unsaved)
        return false;
    if (RunSaveAll() == 0)
        return true; // Cancel keeps the list and its unsaved work
    for (int row = 0; row < docLB_->rowCount(); ++row) {
        const int status = docLB_->StatusOf(row);
        if (status == ::DocLB::BeingProcessed || status == ::DocLB::Stamped)
            return true; // a write failed: its row stays visible
    }
    return false;
}
