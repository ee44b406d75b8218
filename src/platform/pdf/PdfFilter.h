#pragma once

// Output filters that a save may apply to the whole written document: only
// those that can really be applied here, each under a name that says what it
// does. They run Ghostscript's PDF writer as a separate program (an argument
// list, never a shell; -dSAFER; a time limit) and their output is opened and
// checked before anyone uses it. A filter never replaces a file itself: it
// reads one file and writes another, and the caller renames.
//
// An empty list is valid: without Ghostscript there is nothing to offer but
// "None", which is the caller's entry, not a filter.

#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

namespace platform {

enum class PdfFilterKind {
    GrayTone,       // every colour turned to its gray
    ReduceFileSize, // pictures resampled to about 150 dpi and recompressed
};

struct PdfFilterResult {
    bool ok = false;
    QString message; // for the user, when !ok
};

// Where the filters find Ghostscript and how long a run may take.
struct PdfFilterSettings {
    // A program name looked up in PATH, or a path to the program.
    QString ghostscript = QStringLiteral("gs");
    int timeLimitMs = 5 * 60 * 1000;
};

class PdfFilter {
public:
    PdfFilter(PdfFilterKind kind, PdfFilterSettings settings)
        : kind_(kind), settings_(std::move(settings)) {}

    PdfFilterKind kind() const { return kind_; }
    // A stable identifier ("gray-tone"), for settings and logs.
    QString id() const;
    // The name the save panel shows ("Gray Tone"), translated.
    QString displayName() const;

    // Reads the PDF `input` and writes the filtered document to `output`
    // (overwritten). The result is ok only when the program ended well
    // within the time limit and `output` opens as a PDF with as many pages
    // as `input`.
    PdfFilterResult apply(const QString& input, const QString& output) const;

    // The arguments given to Ghostscript, after the program name.
    QStringList arguments(const QString& input, const QString& output) const;

private:
    PdfFilterKind kind_;
    PdfFilterSettings settings_;
};

// The filters that can be applied with `settings`: both when Ghostscript is
// found, none otherwise. In the order a save panel lists them.
std::vector<PdfFilter> PdfAvailableFilters(const PdfFilterSettings& settings = {});

// Writes `target` through `filter`: `write` writes the document into the
// temporary file it is given (beside `target`), the filter reads it and its
// output is renamed over `target`, or handed to `place`, which puts it there
// (a copy protected again). On any failure `target` is left as it was and
// the temporary files go. Every message names `target`, never a temporary
// file.
PdfFilterResult
PdfWriteFiltered(const QString& target, const PdfFilter& filter,
                 const std::function<PdfFilterResult(const QString& file)>& write,
                 const std::function<PdfFilterResult(const QString& filtered)>& place = {});

} // namespace platform
