#include "tools/StampSplitRun.h"

#include "common/General_Utilities.h"
#include "common/MarquilloUtil.h"
#include "common/ProgramState.h"
#include "common/RtfdPackage.h"
#include "common/SafeFileName.h"
#include "common/Strings.h"
#include "common/TextNumbers.h"
#include "common/UT.h"
#include "document/DocumentModel.h"
#include "engine/Marquillo.h"
#include "model/CustomPic.h"
#include "platform/WriteTarget.h"
#include "platform/pdf/PdfAssembly.h"
#include "platform/pdf/PdfResourceTrim.h"
#include "tools/LinkModule.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryFile>

#include <algorithm>
#include <map>
#include <set>

namespace StampSplitRun {

namespace {

const QString kPdf = QStringLiteral(".pdf");

QString WithoutPdf(const QString& name) {
    return name.endsWith(kPdf, Qt::CaseInsensitive) ? name.chopped(4) : name;
}

// A 0-based page index read from a page number, within the document.
int PageIndex(const QString& pageNumber, int pageCount) {
    const qint64 index = WholeVal(pageNumber) - 1;
    return static_cast<int>(std::clamp<qint64>(index, 0, std::max(pageCount - 1, 0)));
}

// The piece's label for its page numbers and its file: the piece label of
// the N° with " - ", then the title.
QString PieceName(const Prefs& prefs, const Row& row) {
    return Marquillo::ComputeDocName(prefs, row.number, row.title);
}

platform::PdfDocumentInfo InfoFor(const QString& path) {
    platform::PdfDocumentInfo info;
    info.title = QFileInfo(path).fileName();
    info.author = Marquillo::ProductCredit();
    info.creator = Marquillo::ProductCredit();
    return info;
}

// Page numbers on every page of every piece: "<piece> - page i/ n", made
// together on worker threads, then placed piece by piece, page by page.
bool AddPageNumbers(const ProgramState& state, DocumentModel& doc, const Choices& choices) {
    const int pages = doc.pageCount();
    std::vector<Marquillo::PageNumberRequest> requests;
    std::vector<int> indexes;
    for (const Row& row : choices.rows) {
        // Only pages that exist are numbered.
        const qint64 first = std::max<qint64>(WholeVal(row.from), 1);
        const qint64 last = std::min<qint64>(WholeVal(row.to), pages);
        const qint64 count = last - first + 1;
        const QString name = PieceName(state, row);
        for (qint64 i = 0; i < count; ++i) {
            const int index = static_cast<int>(first - 1 + i);
            const auto page = doc.page(index);
            if (!page)
                continue;
            requests.push_back(Marquillo::PageNumberRequestFor(name, i + 1, count, *page));
            indexes.push_back(index);
        }
    }
    const std::vector<std::shared_ptr<CustomPic>> made = Marquillo::PageNumberPics(state, requests);
    for (size_t k = 0; k < made.size(); ++k) {
        // Appended, drawn over the stamps already there.
        doc.editStamps(indexes[k],
                       [&](PicturesToDraw& list) { list.ThePictures.push_back(made[k]); });
    }
    return !made.empty();
}

void TellFailure(ProgramState& state, const QString& detail) {
    state.WriteCommandLineDebugLog(QStringLiteral("Corvelle : Split : ") + detail);
    state.ShowMessage(Strings::kSaveError() + QStringLiteral("\n") + detail);
}

// What keeps every output of a run into `folder` from being written, in
// words for the user; empty when nothing does. Said once for the run, not
// once per output: the folder is the program's own (through whatever link)
// or cannot be written into, or the document's protection, which every PDF
// of the run keeps, cannot be written again.
QString RunRefusal(const DocumentModel& doc, const Choices& choices, const QString& folder,
                   const RunTargets& targets) {
    const QString probe = QDir(folder).filePath(QStringLiteral("piece.pdf"));
    if (platform::WriteTargetRefusal(probe, targets.Replaceable(probe)) ==
        platform::FileRefusal::ProgramFile)
        return platform::FileRefusalText(platform::FileRefusal::ProgramFile);
    QTemporaryFile written(QDir(folder).filePath(QStringLiteral(".split-XXXXXX")));
    if (!written.open())
        return QCoreApplication::translate("StampSplitRun", "the folder cannot be written to");
    if (choices.generateAllFiles || choices.generateDoc)
        return doc.pdf().encryptionNotKept();
    return {};
}

// What the PDFs written changed in the document's protection, said once for
// the run (every piece keeps the same one).
void TellEncryptionChange(ProgramState& state, const DocumentModel& doc, const Result& result) {
    const bool pdfWritten = std::any_of(result.written.begin(), result.written.end(),
                                        [](const QString& path) { return path.endsWith(kPdf); });
    if (!pdfWritten)
        return;
    if (const QString note = doc.pdf().encryptionChange(); !note.isEmpty()) {
        state.WriteCommandLineDebugLog(QStringLiteral("Corvelle : Split : ") + note);
        state.ShowMessage(note);
    }
}

// Runs the writing of one output: whatever it meets, the run goes on with
// the next output.
template <typename Write>
void Guarded(ProgramState& state, Result& result, const QString& name, Write write) {
    try {
        write();
    } catch (const std::exception& e) {
        ++result.failures;
        TellFailure(state, name + QStringLiteral(": ") + QString::fromLocal8Bit(e.what()));
    }
}

// The part of `doc` of pages [first, last], with the pictures of those pages
// only (a part's pictures are indexed like the document's pages).
platform::PdfAssemblyPart PartOf(const DocumentModel& doc,
                                 const platform::PdfPagePictures& pictures, int first, int last) {
    platform::PdfAssemblyPart part{&doc.pdf(), {}, first, last};
    if (first > last)
        return part;
    part.pictures.resize(static_cast<size_t>(last) + 1);
    for (int i = first; i <= last && static_cast<size_t>(i) < pictures.size(); ++i)
        part.pictures[static_cast<size_t>(i)] = pictures[static_cast<size_t>(i)];
    return part;
}

// One piece of `doc`: pages [start, end]; nothing written when the range is
// empty.
bool WritePiece(ProgramState& state, const DocumentModel& doc,
                const platform::PdfSharedPictures& shared, const Row& row, const QString& path,
                const platform::Replaceable& replaceable, Result& result) {
    const platform::PdfPagePictures& pictures = shared.pictures();
    // Ranges within the document's pages as they should be: a page missing
    // from the model fails the piece's read-back instead of being left out.
    const int pages = doc.pdf().expectedPageCount();
    const platform::PdfAssemblyPart part =
        PartOf(doc, pictures, PageIndex(row.from, pages), PageIndex(row.to, pages));
    platform::PdfAssemblyOptions options;
    options.info = InfoFor(path);
    options.shared = &shared;
    options.resourcesTrimmed = true;
    options.replaceable = replaceable;
    const platform::PdfAssemblyResult written = platform::PdfAssemble({part}, path, options);
    if (!written.ok)
        TellFailure(state, written.message);
    else
        result.written << path;
    return written.ok;
}

// The combined document: every page, one outline entry per piece at its
// first page. The document is cut into parts where pieces start, so that
// each entry leads to the first page of its part.
void WriteCombined(ProgramState& state, const DocumentModel& doc,
                   const platform::PdfSharedPictures& shared, const Choices& choices,
                   const QStringList& names, const QString& path,
                   const platform::Replaceable& replaceable, Result& result) {
    const platform::PdfPagePictures& pictures = shared.pictures();
    const int pages = doc.pdf().expectedPageCount(); // as in WritePiece
    std::set<int> starts{0};
    for (const Row& row : choices.rows)
        starts.insert(PageIndex(row.from, pages));
    std::vector<platform::PdfAssemblyPart> parts;
    std::map<int, int> partAt;
    for (auto it = starts.begin(); it != starts.end(); ++it) {
        const auto next = std::next(it);
        partAt[*it] = static_cast<int>(parts.size());
        parts.push_back(PartOf(doc, pictures, *it, next == starts.end() ? pages - 1 : *next - 1));
    }
    platform::PdfAssemblyOptions options;
    options.info = InfoFor(path);
    options.shared = &shared;
    options.resourcesTrimmed = true;
    options.outlineRoot = true;
    options.replaceable = replaceable;
    const qint64 first = WholeVal(choices.firstNumber);
    for (size_t j = 0; j < choices.rows.size(); ++j) {
        const Row& row = choices.rows[j];
        const QString number =
            choices.useStampCounter ? row.number : QString::number(first + static_cast<qint64>(j));
        const QString label = Marquillo::GetPieceName(state, number, QStringLiteral(" : ")) +
                              WithoutPdf(names[static_cast<int>(j)]);
        options.outline.push_back({label, partAt[PageIndex(row.from, pages)]});
    }
    const platform::PdfAssemblyResult written = platform::PdfAssemble(parts, path, options);
    if (!written.ok) {
        TellFailure(state, written.message);
        ++result.failures;
    } else {
        result.written << path;
    }
}

} // namespace

QString CleanTitle(const QString& title) {
    return UT::WithoutFileNameCharacters(title);
}

QString PieceFileName(const Prefs& prefs, const Row& row) {
    return SafeFileName::Name(WithoutPdf(PieceName(prefs, row)), kPdf);
}

QString NumberedName(const QString& sourceFile) {
    return sourceFile.isEmpty() ? QString()
                                : General_Utilities::UniqueNameFromFolderItemName(
                                      sourceFile, QStringLiteral("Numbered"), QString());
}

QString CombinedFileName(const Choices& choices) {
    return SafeFileName::Name(WithoutPdf(choices.docName), kPdf, WithoutPdf(choices.numberedName));
}

QString TextListFileName(const Choices& choices) {
    // The document name as typed stands where a merged document's name would
    // (with its ".pdf"), so that nothing of the typed name is cut.
    return DocumentsList::TextFileName(choices.docName + kPdf);
}

QStringList OutputNames(const ProgramState& state, const Choices& choices) {
    QStringList names;
    if (choices.generateAllFiles) {
        for (const Row& row : choices.rows)
            names << PieceFileName(state, row);
    }
    if (choices.lists.bcp || choices.lists.rtf)
        names << DocumentsList::TemplateFileName(state.messages());
    if (choices.lists.txt)
        names << TextListFileName(choices);
    if (choices.generateDoc)
        names << CombinedFileName(choices);
    return LinkModule::DistinctNames(names);
}

RunTargets BeginRun(const QString& folder, const QStringList& kept) {
    RunTargets targets;
    targets.Begin(folder);
    for (const QString& file : kept)
        targets.Keep(file);
    return targets;
}

QStringList ReplacedFiles(ProgramState& state, const Choices& choices, const QString& folder,
                          const RunTargets& begun) {
    // The names claimed in the run's order, on a copy: the run claims them
    // again as it writes.
    RunTargets targets = begun;
    QStringList replaced;
    const auto claim = [&](const QString& name) {
        const QString path = targets.Claim(folder, name);
        if (!path.isEmpty() && targets.Replaceable(path).file)
            replaced << path;
    };
    if (choices.generateAllFiles) {
        for (const Row& row : choices.rows)
            claim(PieceFileName(state, row));
    }
    if (choices.lists.txt)
        claim(TextListFileName(choices));
    if (choices.lists.bcp || choices.lists.rtf) {
        if (DocumentsList::TemplateFileName(state.messages()) ==
            Strings::kSplitDocResultFileRTF()) {
            claim(Strings::kSplitDocResultFileRTF());
        } else {
            const QString package = QDir(folder).filePath(RTFD::DocumentsListName());
            if (targets.ReplaceableFolder(package).file)
                replaced << package;
        }
    }
    if (choices.generateDoc)
        claim(CombinedFileName(choices));
    return replaced;
}

QStringList SaveBordereauFile(ProgramState& state, const Choices& choices, const QString& folder,
                              const QStringList& names, const QString& dataFolder,
                              RunTargets& targets) {
    // Without the counters the list counts from the first number, never
    // below 1.
    const qint64 first = std::max<qint64>(WholeVal(choices.firstNumber), 1);
    std::vector<DocumentsList::Entry> entries;
    for (size_t k = 0; k < choices.rows.size() && k < static_cast<size_t>(names.size()); ++k) {
        const QString number = choices.useStampCounter
                                   ? choices.rows[k].number
                                   : QString::number(first + static_cast<qint64>(k));
        entries.push_back({number, WithoutPdf(names[static_cast<int>(k)])});
    }
    QStringList lines = DocumentsList::Lines(state, entries, DocumentsList::Numbers::AsWritten);
    // A line that reads as a system file's name is not listed.
    lines.removeIf([](const QString& line) {
        return line.compare(QLatin1String(".DS_Store"), Qt::CaseInsensitive) == 0;
    });
    return DocumentsList::Write(folder, TextListFileName(choices), DocumentsList::Text(lines),
                                choices.lists, choices.header, dataFolder, targets,
                                state.messages());
}

Result SplitDoc(ProgramState& state, DocumentModel& doc, const Choices& choices,
                const QString& folder, const QString& dataFolder,
                const std::function<void()>& step) {
    QStringList kept;
    for (const SourceDoc& source : doc.sources())
        kept << source.path;
    return SplitDoc(state, doc, choices, folder, dataFolder, BeginRun(folder, kept), step);
}

Result SplitDoc(ProgramState& state, DocumentModel& doc, const Choices& choices,
                const QString& folder, const QString& dataFolder, RunTargets targets,
                const std::function<void()>& step) {
    Result result;
    if (folder.isEmpty() || !QFileInfo(folder).isDir()) {
        state.WriteCommandLineDebugLog(QStringLiteral("Corvelle : SplitDoc DestiFolder is nil"));
        return result;
    }
    if (const QString why = RunRefusal(doc, choices, folder, targets); !why.isEmpty()) {
        TellFailure(state, QCoreApplication::translate("StampSplitRun",
                                                       "Nothing was written into “%1”: %2.")
                               .arg(QDir::toNativeSeparators(folder), why));
        result.failures = static_cast<int>(OutputNames(state, choices).size());
        return result;
    }
    if (choices.numberPages)
        result.pageNumbersAdded = AddPageNumbers(state, doc, choices);
    // The stamped document in memory: each page's stamps drawn into it as
    // it is written. Its unused resources go once, before any cut.
    const platform::PdfPagePictures pictures = doc.picturesForOutput();
    platform::PdfTrimUnusedResources(doc.pdf());
    // Every picture encoded once, at once, for all the outputs.
    const platform::PdfSharedPictures shared(pictures);

    QStringList names;
    for (const Row& row : choices.rows) {
        const QString title = CleanTitle(row.title);
        result.titles << title;
        names << MarquilloUtil::CheckExtension(title);
        if (choices.generateAllFiles) {
            const QString path = targets.Claim(folder, PieceFileName(state, row));
            Guarded(state, result, path, [&] {
                if (path.isEmpty())
                    TellFailure(state, PieceFileName(state, row));
                if (path.isEmpty() ||
                    !WritePiece(state, doc, shared, row, path, targets.Replaceable(path), result)) {
                    targets.Release(path);
                    ++result.failures;
                }
            });
        }
        if (step)
            step();
    }
    Guarded(state, result, Strings::kBordereau(), [&] {
        const QStringList lists =
            SaveBordereauFile(state, choices, folder, names, dataFolder, targets);
        result.written << lists;
        // A form that could not be written (told already) is a failure of
        // the run.
        const int asked =
            (choices.lists.txt ? 1 : 0) + (choices.lists.bcp || choices.lists.rtf ? 1 : 0);
        result.failures += std::max(0, asked - static_cast<int>(lists.size()));
    });
    if (choices.generateDoc) {
        const QString path = targets.Claim(folder, CombinedFileName(choices));
        Guarded(state, result, path, [&] {
            if (!path.isEmpty()) {
                WriteCombined(state, doc, shared, choices, names, path, targets.Replaceable(path),
                              result);
            } else { // the folder went during the run
                TellFailure(state, CombinedFileName(choices));
                ++result.failures;
            }
        });
    }
    TellEncryptionChange(state, doc, result);
    return result;
}

} // namespace StampSplitRun
