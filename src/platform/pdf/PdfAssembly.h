#pragma once

// An assembly: pages of several documents (each a page range of an opened
// document, with its pictures drawn into the page content) written as one new
// PDF, with an outline of our own and our own document information, in one
// atomic write. It serves every output made of other documents' pages: the
// merge of a document list (each document whole, one outline entry per
// exhibit) and the pieces of a split (one range of one document per output).
//
// What the output keeps of its sources: the pages with their annotations;
// links between pages that are both in the output (a link to a page left out
// becomes inert); form fields, with their values, names made distinct when
// two sources use the same one. It keeps no outline, name tree, page labels,
// metadata or information of any source: those belong to documents, not to
// assemblies. It keeps the encryption of the first encrypted source (unless
// asked not to), so that no protection is lifted by merging or cutting a
// document. A page taken without the rest of its document carries only the
// resources its own content uses, never those of the pages left out.
//
// Nothing is written when no page is taken: a PDF without pages is refused.
// The file written must hold every page of the ranges taken as their
// documents should have them (PdfDocument::expectedPages), or the write
// fails. Never throws.

#include "platform/WriteTarget.h"
#include "platform/pdf/PdfDocument.h"

#include <QString>

#include <functional>
#include <memory>
#include <vector>

namespace platform {

// Pages [firstPage, lastPage] (0-based, clamped to the document; lastPage -1
// for the last page) of `document`, with `pictures` indexed like the
// document's pages. A range that holds no page contributes nothing.
struct PdfAssemblyPart {
    const PdfDocument* document = nullptr;
    PdfPagePictures pictures;
    int firstPage = 0;
    int lastPage = -1;
};

// One top-level outline entry, leading to the first page the part `part`
// contributed, at the left edge 10 points below the top of its displayed
// box.
struct PdfAssemblyEntry {
    QString title;
    int part = 0;
};

class PdfPictureEncoder;

// The pictures of one document encoded once, on worker threads, for every
// assembly cut from it (the pieces of a split and their combined document),
// instead of once per assembly. `pictures` must outlive it.
class PdfSharedPictures {
public:
    explicit PdfSharedPictures(const PdfPagePictures& pictures);
    ~PdfSharedPictures();
    PdfSharedPictures(const PdfSharedPictures&) = delete;
    PdfSharedPictures& operator=(const PdfSharedPictures&) = delete;

    const PdfPagePictures& pictures() const { return pictures_; }
    std::shared_ptr<PdfPictureEncoder> encoder() const { return encoder_; }
    // The index of page `page`'s first picture in the encoder's list.
    size_t firstPictureOf(int page) const;

private:
    const PdfPagePictures& pictures_;
    std::vector<size_t> firstOfPage_;
    std::shared_ptr<PdfPictureEncoder> encoder_;
};

struct PdfAssemblyOptions {
    // The outline: written when not empty, under a root titled `outlineTitle`
    // (viewers show the entries, not the root). An entry whose part gave no
    // page is left out.
    std::vector<PdfAssemblyEntry> outline;
    QString outlineTitle = QStringLiteral("Table of Contents");
    // The root is written even when no entry remains (a combined document
    // without pieces, a merge whose exhibits gave no page): the document
    // has an outline of its own, if an empty one.
    bool outlineRoot = false;
    PdfDocumentInfo info;
    bool staticId = false;
    // When set, and the parts are consecutive ranges of one document whose
    // pictures these are (each part's pictures those of `shared`), its
    // encoding is used instead of one of the assembly's own.
    const PdfSharedPictures* shared = nullptr;
    // The parts' documents were trimmed of the resources their pages share
    // (PdfTrimUnusedResources, once for several assemblies): the pages
    // written are not trimmed again.
    bool resourcesTrimmed = false;
    // Told of the pages copied so far (done of total).
    std::function<void(int done, int total)> progress;
    // Whether the output keeps the first encrypted source's protection. Page
    // extraction hands its pieces on unprotected, opened with the password
    // the user gave for the source.
    bool keepProtection = true;
    // What the output may replace: a run that names its outputs fixes it to
    // what the target held when the run began, and to nothing inside the
    // program's own folder, which it names (RunTargets::Replaceable).
    Replaceable replaceable;
};

struct PdfAssemblyResult {
    bool ok = false;
    QString message;      // for the user, when !ok
    QStringList warnings; // what the libraries reported
    int pageCount = 0;    // pages written
    // Per part: the output index (0-based) of its first page, -1 when it
    // gave none.
    std::vector<int> firstPages;
    // Per outline entry: the output index of its page, -1 when left out.
    std::vector<int> outlinePages;
    // What the output changed in the protection it kept, for the user
    // (PdfEncryptionChange); empty when it is kept as it is.
    QString note;
};

PdfAssemblyResult PdfAssemble(const std::vector<PdfAssemblyPart>& parts, const QString& path,
                              const PdfAssemblyOptions& options);

class PdfFilter;

// PdfAssemble through an output filter (Ghostscript, which neither reads a
// protected file nor keeps a protection): the assembly is written
// unprotected into a private temporary file beside `path`, the filter reads
// it, and its checked output is written to `path` protected again as the
// first encrypted source is, as PdfAssemble protects it (plainly renamed
// when no source is encrypted). A protection that cannot be kept is refused
// before anything is written; nothing is ever left in clear at `path`. The
// files made on the way are never made inside the program's own folder.
PdfAssemblyResult PdfAssembleFiltered(const std::vector<PdfAssemblyPart>& parts,
                                      const QString& path, const PdfAssemblyOptions& options,
                                      const PdfFilter& filter);

class PdfWrittenFile;

// PdfAssemble without its last step, for a run of many outputs that checks
// and places one while it assembles the next: the output is written to a
// temporary file beside `path`, which `written` gets when the result is ok
// (its pageCount then that of the file once in place). Its finish() (on any
// one thread, PdfWrittenFile.h) checks it and renames it over `path`; a file
// never finished is removed.
PdfAssemblyResult PdfAssembleUnfinished(const std::vector<PdfAssemblyPart>& parts,
                                        const QString& path, const PdfAssemblyOptions& options,
                                        std::unique_ptr<PdfWrittenFile>& written);

} // namespace platform
