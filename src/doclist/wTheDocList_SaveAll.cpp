// Save-all: every stamped, unsaved row written through its working window,
// over its file or beside it with a suffix; and the close check that offers
// it. Cancel, or a write that failed, keeps the list open.
//
// The targets are named before anything is written: within the run a name
// goes to one row only, and a file open in a document window (another row's,
// or a window of its own) is never written behind it: that row takes the
// next free name instead. A target that exists already, other than a row's
// own document written over itself, is replaced only once the user has
// agreed, in one question that names them all; Cancel writes nothing.

#include "common/ProgramState.h"
#include "common/SafeFileName.h"
#include "common/Strings.h"
#include "doclist/DocLB.h"
#include "doclist/RunGuard.h"
#include "doclist/wSaveAll.h"
#include "doclist/wTheDocList.h"
#include "docwindow/wMain.h"
#include "platform/Folders.h"
#include "windowkit/ReplaceQuestion.h"
#include "windowkit/WaitScope.h"
#include "windowkit/wWait.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <map>
#include <optional>
#include <set>

#include <sys/stat.h>

namespace {

using FileId = QPair<quint64, quint64>;

// The device and inode of the file at `path`; none when it names none.
std::optional<FileId> IdentityOf(const QString& path) {
    struct stat status = {};
    if (path.isEmpty() || ::stat(QFile::encodeName(path).constData(), &status) != 0)
        return std::nullopt;
    return FileId(status.st_dev, status.st_ino);
}

bool SameFile(const QString& a, const QString& b) {
    const auto first = IdentityOf(a);
    return first && first == IdentityOf(b);
}

// The files held open by document windows, each with who holds it: the rows
// whose document or working window it is, or kOwnWindow for a document
// window of its own.
class OpenFiles {
public:
    static constexpr int kOwnWindow = -1;

    void Add(const QString& path, int holder) {
        if (const auto id = IdentityOf(path))
            holders_[*id].insert(holder);
    }

    // True when writing `path` for `row` would write behind a window other
    // than the row's own.
    bool HeldElsewhere(const QString& path, int row) const {
        const auto id = IdentityOf(path);
        const auto found = id ? holders_.find(*id) : holders_.end();
        if (found == holders_.end())
            return false;
        return found->second.contains(kOwnWindow) || !found->second.contains(row);
    }

private:
    std::map<FileId, std::set<int>> holders_;
};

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
    const std::vector<SaveAllTarget> targets = SaveAllTargets(*suffix);
    if (!ReplaceQuestion::ConfirmReplacing(ReplacedBy(targets, suffix->isEmpty()), this))
        return 0;
    RunGuard guard(*this);
    WaitScope wait;
    wait.SetHeading(Strings::kSavingDocuments());
    wait.Show();
    SaveDocFromDocList(targets, wait);
    return 1;
}

std::vector<wTheDocList::SaveAllTarget> wTheDocList::SaveAllTargets(const QString& suffix) const {
    OpenFiles open;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        const auto* window = qobject_cast<const wMain*>(widget);
        if (window && !window->WorkingWindow && window->isVisible())
            open.Add(window->TheSourceFile(), OpenFiles::kOwnWindow);
    }
    const int n = docLB_->rowCount();
    for (int row = 0; row < n; ++row) {
        open.Add(docLB_->RowTag(row), row);
        if (const wMain* window = WorkingWindowOfRow(row))
            open.Add(window->TheSourceFile(), row);
    }
    RunTargets named;
    std::vector<SaveAllTarget> targets;
    for (int row = 0; row < n; ++row) {
        if (docLB_->StatusOf(row) != ::DocLB::Stamped)
            continue;
        const QString wanted =
            TargetFor(docLB_->RowTag(row), suffix,
                      docLB_->item(row, ::DocLB::Title)->data(::DocLB::kPictureRole).toString());
        const QFileInfo info(wanted);
        // A name held by another window stays claimed: the next claim goes
        // on past it.
        QString path = named.Claim(info.absolutePath(), info.fileName());
        while (!path.isEmpty() && open.HeldElsewhere(path, row))
            path = named.Claim(info.absolutePath(), info.fileName());
        targets.push_back({row, wanted, path, named.Replaceable(path)});
    }
    return targets;
}

QStringList wTheDocList::ReplacedBy(const std::vector<SaveAllTarget>& targets,
                                    bool replacing) const {
    QStringList replaced;
    for (const SaveAllTarget& target : targets) {
        // Only a file the run may replace is named: never one of the
        // program's own.
        if (target.path.isEmpty() || !target.replaceable.file)
            continue;
        // "Replace documents" writes each row over its own file: what the
        // user chose.
        if (replacing && SameFile(target.path, docLB_->RowTag(target.row)))
            continue;
        replaced << target.path;
    }
    return replaced;
}

bool wTheDocList::SaveDocFromDocList(const std::vector<SaveAllTarget>& targets, WaitScope& wait) {
    const int n = docLB_->rowCount();
    wait.SetMaximum(n);
    wait.Yield();
    bool allWritten = true;
    auto next = targets.cbegin();
    for (int row = 0; row < n; ++row) {
        wait.Yield(BatchTiming::Pause::Short);
        if (next == targets.cend() || next->row != row)
            continue;
        const SaveAllTarget& target = *next++;
        if (BeforeSavingRow)
            BeforeSavingRow(row);
        wMain* window = WorkingWindowOfRow(row);
        if (!window) {
            UpdateStatus(::DocLB::Failed, row);
            allWritten = false;
            continue;
        }
        if (target.path.isEmpty())
            state_.ShowMessage(Strings::kSaveError() + QStringLiteral("\n") + target.wanted);
        if (target.path.isEmpty() ||
            !window->SaveFileMac(target.path, std::nullopt, {}, target.replaceable)) {
            allWritten = false;
        } else {
            docLB_->item(row, ::DocLB::Title)->setText(QFileInfo(target.path).fileName());
            docLB_->item(row, ::DocLB::Path)->setText(target.path);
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
