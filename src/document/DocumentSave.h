#pragma once

// Saving a document: its pages in their current order, each with its stamps
// drawn into its content, written as a new PDF that keeps what stamping does
// not change (outline, links, annotations, form fields, information, labels
// as shown), optionally through an output filter.
//
// A save is atomic: the new file is complete (written, filtered, checked)
// before it replaces the target, in one rename within the target's folder.
// A save that fails changes nothing: not the target, not the document's
// modified flag. Saving over the file the document was opened from is safe:
// the document keeps reading its pages from the file as opened, never from
// the saved one, so a later save draws every stamp once.
//
// The window (or the command line) owns what follows a save: the title, the
// file the window names, the Window menu. A silent save passes no filter.

#include "platform/WriteTarget.h"
#include "platform/pdf/PdfFilter.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <vector>

class DocumentModel;

struct DocumentSaveResult {
    bool ok = false;
    QString path;         // the file written, when ok
    QString message;      // for the user, when !ok
    QStringList warnings; // what the libraries reported on the way
    // What the saved file changed in the document's protection, for the user
    // (PdfDocument::encryptionChange); empty when it is kept as it is.
    QString note;
    // The pages saved (from 0) whose own content could not be read, in whole
    // or in part: each holds what could be read, and its stamps.
    std::vector<int> lostPages;
    // The pages of the document's file (from 0, as other readers number
    // them) that other readers show and that could not be read: the file
    // saved lacks what they show.
    std::vector<int> missingPages;
    // Whether other readers show the document's pages as saved could not be
    // checked (its file needed repair, and the check failed or ran out of
    // time).
    bool pagesUnchecked = false;
};

// The user's words for those pages; empty when there are none.
QString DocumentLostPagesMessage(const std::vector<int>& pages);
QString DocumentMissingPagesMessage(const std::vector<int>& pages);
QString DocumentUncheckedPagesMessage(bool unchecked);

// Progress of a save: `percent` from 0 to 100 and what is being done, for
// the progress window. Called on the thread that runs the save.
using DocumentSaveProgress = std::function<void(int percent, const QString& step)>;

class DocumentSave {
public:
    DocumentSave(DocumentModel& model, QString target,
                 std::optional<platform::PdfFilter> filter = std::nullopt);

    void setProgress(DocumentSaveProgress progress) { progress_ = std::move(progress); }
    // A fixed document ID, so that tests get the same bytes on every run.
    void setStaticId(bool staticId) { staticId_ = staticId; }
    // What the saved file may replace; by default the file the target leads
    // to when the save begins (a run that names its outputs fixes it to what
    // the target held when the run began).
    void replaceOnly(const platform::Replaceable& replaceable) { replaceable_ = replaceable; }

    // Writes the document; on success the model is marked as not modified,
    // and the result's note, when there is one, is a line of the run log.
    DocumentSaveResult run();

private:
    DocumentSaveResult writeTo(const QString& path, bool keepEncryption = true,
                               const platform::Replaceable& replaceable = {});
    DocumentSaveResult writeFiltered();
    DocumentSaveResult protectedFromFiltered(const QString& filtered);
    void report(int percent, const QString& step) const;

    DocumentModel& model_;
    QString target_;
    std::optional<platform::PdfFilter> filter_;
    DocumentSaveProgress progress_;
    bool staticId_ = false;
    platform::Replaceable replaceable_;
};

// One row of the save panel's filter pop-up: "None" (tag -2), a separator
// (tag -1), then each filter that can be applied, tagged with its index in
// the list the rows were made from.
struct DocumentSaveFilterChoice {
    int tag = -2;
    QString title; // empty for the separator
};
inline constexpr int kSaveFilterNone = -2;
inline constexpr int kSaveFilterSeparator = -1;

// The rows for `filters` (PdfAvailableFilters(), read afresh for each panel).
std::vector<DocumentSaveFilterChoice>
DocumentSaveFilterChoices(const std::vector<platform::PdfFilter>& filters);
// The filter that the row tagged `tag` names; none for "None", the separator
// or a tag that names no filter of `filters`.
std::optional<platform::PdfFilter>
DocumentSaveFilterForTag(const std::vector<platform::PdfFilter>& filters, int tag);

// Writes `model`'s pages with their stamps to `path` (atomically), without
// touching the model: what a save, a print copy or a merge writes. The file
// keeps the source's encryption unless `keepEncryption` is false (the print
// copy, which only the program reads); it replaces only what `replaceable`
// allows.
DocumentSaveResult
DocumentWriteStamped(const DocumentModel& model, const QString& path, bool staticId = false,
                     const std::function<void(int done, int total)>& progress = {},
                     bool keepEncryption = true, const platform::Replaceable& replaceable = {});
