#include "document/DocumentSave.h"

#include "document/DocumentModel.h"
#include "platform/WriteTarget.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryFile>

namespace {

QString tr(const char* text) {
    return QCoreApplication::translate("DocumentSave", text);
}

QString unableToSave(const QString& path, const QString& why) {
    return tr("Unable to save the file “%1”: %2").arg(QFileInfo(path).fileName(), why);
}

// Why `target` cannot be written at all; empty when it may be.
QString targetProblem(const QString& target, const platform::Replaceable& replaceable) {
    const QFileInfo info(target);
    if (target.isEmpty() || info.fileName().isEmpty())
        return tr("no file name was given.");
    const platform::FileRefusal refusal = platform::WriteTargetRefusal(target, replaceable);
    if (refusal == platform::FileRefusal::Folder)
        return tr("a folder has that name.");
    if (refusal != platform::FileRefusal::None)
        return platform::FileRefusalText(refusal) + QLatin1Char('.');
    if (!info.absoluteDir().exists())
        return tr("the folder “%1” does not exist.").arg(info.absolutePath());
    return {};
}

// Why the save cannot be made at all, told before anything is written: its
// target, or the encryption of the document's file, which every save keeps.
QString saveProblem(const DocumentModel& model, const QString& target,
                    const platform::Replaceable& replaceable) {
    if (QString problem = targetProblem(target, replaceable); !problem.isEmpty())
        return problem;
    if (const QString why = model.pdf().encryptionNotKept(); !why.isEmpty())
        return why + QLatin1Char('.');
    return {};
}

// A new empty file beside the file `target` leads to, for a step before the
// rename; the file goes away with the object unless it was renamed.
std::unique_ptr<QTemporaryFile> siblingTemporary(const QString& target, const char* role) {
    const QFileInfo info(platform::WriteTargetPath(target));
    auto file = std::make_unique<QTemporaryFile>(info.absoluteDir().filePath(
        QStringLiteral(".%1.%2-XXXXXX.pdf").arg(info.completeBaseName(), QLatin1String(role))));
    if (!file->open())
        return nullptr;
    file->close();
    return file;
}

// A save's result from the write that made `path`.
DocumentSaveResult savedAs(const platform::PdfWriteResult& written, const QString& path) {
    DocumentSaveResult result;
    result.ok = written.ok;
    result.path = written.ok ? path : QString();
    result.message = written.message;
    result.warnings = written.warnings;
    result.lostPages = written.lostPages;
    result.missingPages = written.missingPages;
    result.pagesUnchecked = written.pagesUnchecked;
    return result;
}

} // namespace

QString DocumentLostPagesMessage(const std::vector<int>& pages) {
    const QStringList numbers = PageNumbersShown(pages);
    if (numbers.isEmpty())
        return {};
    if (numbers.size() == 1)
        return tr("The content of page %1 could not be read whole; the page was "
                  "saved with what could be read, and its stamps.")
            .arg(numbers[0]);
    return tr("The content of pages %1 could not be read whole; the pages were "
              "saved with what could be read, and their stamps.")
        .arg(numbers.join(QStringLiteral(", ")));
}

QString DocumentMissingPagesMessage(const std::vector<int>& pages) {
    const QStringList numbers = PageNumbersShown(pages);
    if (numbers.isEmpty())
        return {};
    if (numbers.size() == 1)
        return tr("Page %1 of the document, as other readers show it, could not be read; the "
                  "file was saved without what it shows.")
            .arg(numbers[0]);
    return tr("Pages %1 of the document, as other readers show them, could not be read; the "
              "file was saved without what they show.")
        .arg(numbers.join(QStringLiteral(", ")));
}

QString DocumentUncheckedPagesMessage(bool unchecked) {
    if (!unchecked)
        return {};
    return tr("The document needed repair, and its pages could not be checked against what "
              "other readers show; the file saved may lack what a page shows.");
}

DocumentSaveResult DocumentWriteStamped(const DocumentModel& model, const QString& path,
                                        bool staticId,
                                        const std::function<void(int, int)>& progress,
                                        bool keepEncryption,
                                        const platform::Replaceable& replaceable) {
    platform::PdfWriteOptions options;
    options.staticId = staticId;
    options.keepEncryption = keepEncryption;
    options.replaceable = replaceable;
    options.shownLabels = model.pageLabels();
    options.progress = progress;
    return savedAs(model.pdf().write(path, model.picturesForOutput(), options), path);
}

DocumentSave::DocumentSave(DocumentModel& model, QString target,
                           std::optional<platform::PdfFilter> filter)
    : model_(model), target_(std::move(target)), filter_(std::move(filter)) {}

DocumentSaveResult DocumentSave::run() {
    report(0, tr("Saving Document..."));
    if (const QString problem = saveProblem(model_, target_, replaceable_); !problem.isEmpty()) {
        DocumentSaveResult result;
        result.message = unableToSave(target_, problem);
        model_.log(QStringLiteral("Save refused: ") + result.message);
        return result;
    }
    DocumentSaveResult result = filter_ ? writeFiltered() : writeTo(target_, true, replaceable_);
    if (!result.ok) {
        model_.log(QStringLiteral("Save failed: ") + result.message);
        return result;
    }
    model_.setModified(false);
    result.note = model_.pdf().encryptionChange();
    if (!result.note.isEmpty())
        model_.log(QStringLiteral("Saved: ") + result.note);
    report(100, tr("Saved"));
    return result;
}

DocumentSaveResult DocumentSave::writeTo(const QString& path, bool keepEncryption,
                                         const platform::Replaceable& replaceable) {
    const double share = filter_ ? 60.0 : 95.0; // the filter takes the rest
    return DocumentWriteStamped(
        model_, path, staticId_,
        [this, share](int done, int total) {
            report(static_cast<int>(share * done / std::max(total, 1)), tr("Saving Document..."));
        },
        keepEncryption, replaceable);
}

// Stamped copy and filtered copy are both made beside the target; the
// filtered one, checked by the filter, is renamed over the target. Ghostscript
// neither reads a file locked with a password nor keeps any protection: for
// a protected document both copies are made unprotected (private temporary
// files, gone with the save) and the filtered one is protected again as the
// source is, as it replaces the target.
DocumentSaveResult DocumentSave::writeFiltered() {
    DocumentSaveResult result;
    auto stamped = siblingTemporary(target_, "stamped");
    auto filtered = siblingTemporary(target_, "filtered");
    if (!stamped || !filtered) {
        result.message = unableToSave(target_, tr("its folder cannot be written to."));
        return result;
    }
    const bool protect = model_.pdf().isEncrypted();
    result = writeTo(stamped->fileName(), !protect);
    if (!result.ok)
        return result;
    report(60, filter_->displayName());
    const platform::PdfFilterResult applied =
        filter_->apply(stamped->fileName(), filtered->fileName());
    if (!applied.ok) {
        result.ok = false;
        result.path.clear();
        result.message = unableToSave(target_, applied.message);
        return result;
    }
    report(95, tr("Saving Document..."));
    if (protect) {
        // The pages not read whole are those of the stamped copy.
        DocumentSaveResult placed = protectedFromFiltered(filtered->fileName());
        placed.lostPages = result.lostPages;
        placed.missingPages = result.missingPages;
        placed.pagesUnchecked = result.pagesUnchecked;
        return placed;
    }
    // The file replacing the target keeps the target's permissions, as an
    // unfiltered save does; a new file gets the usual ones.
    const QFileInfo old(target_);
    filtered->setPermissions(old.exists() ? old.permissions()
                                          : QFile::ReadOwner | QFile::WriteOwner |
                                                QFile::ReadGroup | QFile::ReadOther);
    if (const QString why = platform::PlaceFile(filtered->fileName(), target_, replaceable_);
        !why.isEmpty()) {
        result.ok = false;
        result.path.clear();
        result.message = unableToSave(target_, why + QLatin1Char('.'));
        return result;
    }
    filtered->setAutoRemove(false); // it is the target now
    result.path = target_;
    return result;
}

DocumentSaveResult DocumentSave::protectedFromFiltered(const QString& filtered) {
    platform::PdfWriteOptions options;
    options.staticId = staticId_;
    options.replaceable = replaceable_;
    return savedAs(model_.pdf().writeProtectedCopy(filtered, target_, options), target_);
}

void DocumentSave::report(int percent, const QString& step) const {
    if (progress_)
        progress_(percent, step);
}

std::vector<DocumentSaveFilterChoice>
DocumentSaveFilterChoices(const std::vector<platform::PdfFilter>& filters) {
    std::vector<DocumentSaveFilterChoice> rows = {{kSaveFilterNone, tr("None")},
                                                  {kSaveFilterSeparator, {}}};
    for (size_t i = 0; i < filters.size(); ++i)
        rows.push_back({static_cast<int>(i), filters[i].displayName()});
    return rows;
}

std::optional<platform::PdfFilter>
DocumentSaveFilterForTag(const std::vector<platform::PdfFilter>& filters, int tag) {
    if (tag < 0 || tag >= static_cast<int>(filters.size()))
        return std::nullopt;
    return filters[static_cast<size_t>(tag)];
}
