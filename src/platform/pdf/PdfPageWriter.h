#pragma once

// Copies pages of one or more opened files into a new document, each page
// with its pictures (stamps) drawn into its content: the common part of a
// save (PdfDocument::write) and of an assembly of several documents
// (PdfAssembly.h).
//
// Three places keep the output sound:
// - every page's existing content is wrapped in q … Q (as many as it needs:
//   content may restore more states than it saved), so that the pictures
//   are drawn in the page's initial graphics state whatever the content
//   leaves on (a transformation, a clip);
// - a page's /Resources (and its /XObject) may be shared with other pages:
//   the page gets its own copy before a name is added, or every page sharing
//   it would reference every picture;
// - a source page used twice is copied twice, as qpdf wants each page object
//   once in the page tree;
// - the document-level structure (outline, names, links, form, information)
//   is copied only after every page, so that its page references find the
//   written pages (PdfDocumentStructure.h).

#include "platform/pdf/PdfContentBalances.h"
#include "platform/pdf/PdfContentDecoding.h"
#include "platform/pdf/PdfContentNames.h"
#include "platform/pdf/PdfDocument.h"
#include "platform/pdf/PdfDocumentStructure.h"
#include "platform/pdf/PdfLibrary.h"
#include "platform/pdf/PdfOutput.h"
#include "platform/pdf/PdfPictureEncoder.h"
#include "platform/pdf/PdfSharedValues.h"
#include "platform/pdf/PdfSource.h"

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFPageObjectHelper.hh>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace platform {

// Content-stream helpers (PdfPageWriter.cpp).
std::string PdfNumberText(double value);
std::string PdfMatrixOperator(const PdfMatrix& m);
QPDFObjectHandle PdfRectangleObject(const PdfRect& r, PdfSharedValues& values);
QPDFObjectHandle PdfOwnXObjects(QPDFObjectHandle page);
// A copy of `resources` (a dictionary or not) with its own /XObject.
QPDFObjectHandle PdfOwnXObjectsOf(QPDFObjectHandle resources);
// Makes `stream` a form XObject covering `box`, drawn with `resources`.
void PdfMakeForm(QPDFObjectHandle stream, const PdfRect& box, QPDFObjectHandle resources,
                 PdfSharedValues& values);
// Whether `resources` give a default colour space (/DefaultRGB, /DefaultGray
// or /DefaultCMYK), which device colours drawn with them would take.
bool PdfHasDefaultColourSpaces(QPDFObjectHandle resources);
// Resources for the pictures' own form: their images (added by the caller)
// and default colour spaces that are the device ones, so that no reader
// looks further for another.
QPDFObjectHandle PdfPictureFormResources();
// Whether the page's content refers to an object that could not be read.
// (A page that stands in for one that could not be read at all shows
// nothing in any reader, and is said so when its document opens.)
bool PdfContentUnread(const PdfPage& page);

// Writes a new document from pages of one or more sources.
class PdfPageWriter {
public:
    PdfPageWriter(const std::vector<std::shared_ptr<PdfPage>>& pages,
                  const PdfPagePictures& pictures, PdfSource& main, bool assembly = false)
        : pages_(pages), pictures_(pictures) {
        out_.emptyPDF();
        out_.setSuppressWarnings(true);
        structure_ = std::make_unique<PdfDocumentStructure>(out_, main, assembly);
    }

    QPDF& output() { return out_; }
    std::string minimumVersion() const { return minimumVersion_; }
    // The pages written (from 0) whose own content could not be read, in
    // whole or in part: they show what could be, and their pictures.
    std::vector<int> lostPages() const {
        std::vector<int> lost = lostPages_;
        std::sort(lost.begin(), lost.end());
        lost.erase(std::unique(lost.begin(), lost.end()), lost.end());
        return lost;
    }

    // Draws with the pictures of `encoder`, made for a longer list of which
    // this writer's pictures are the ones from `firstPicture` on, instead of
    // encoding them again: several outputs cut from one document share one
    // encoding. Before startEncoding().
    void shareEncoder(std::shared_ptr<PdfPictureEncoder> encoder, size_t firstPicture) {
        encoder_ = std::move(encoder);
        firstPicture_ = firstPicture;
    }

    // Starts encoding the pictures on worker threads; the page copies are
    // made meanwhile, and fillImages() puts the data into the image objects.
    void startEncoding() {
        if (encoder_) {
            images_.assign(static_cast<size_t>(encoder_->candidateCount()), QPDFObjectHandle());
            if (encoder_->candidateCount() > 0)
                raiseVersion("1.4"); // soft masks
            return;
        }
        std::vector<const PdfPicture*> all;
        for (const auto& page : pictures_) {
            for (const auto& picture : page)
                all.push_back(&picture);
        }
        if (all.empty())
            return; // nothing to draw: no workers to start and wait for
        encoder_ = std::make_unique<PdfPictureEncoder>(all);
        images_.assign(static_cast<size_t>(encoder_->candidateCount()), QPDFObjectHandle());
        if (encoder_->candidateCount() > 0)
            raiseVersion("1.4"); // soft masks
    }

    // Once encoded, pictures found equal share the first one's object: the
    // names that refer to another one are pointed at it, and the unused
    // objects, which nothing refers to, are not written.
    void fillImages() {
        for (Placement& placement : placements_) {
            const int canonical = encoder_->canonical(placement.candidate);
            if (canonical != placement.candidate)
                placement.xobjects.replaceKey(placement.name, image(canonical));
        }
        for (size_t c = 0; c < images_.size(); ++c) {
            const int candidate = static_cast<int>(c);
            if (images_[c].isInitialized() && encoder_->canonical(candidate) == candidate)
                PdfFillImageObject(out_, images_[c], encoder_->encoded(candidate), values_);
        }
    }

    void copyPages(const std::function<void(int, int)>& progress) {
        noteRepeatedPages();
        QPDFPageDocumentHelper helper(out_);
        const int total = static_cast<int>(pages_.size());
        size_t pictureIndex = 0;
        // Pages go in runs: the contents of the pages of a run that get
        // pictures are inflated and tokenised on worker threads (how their
        // graphics states balance) while the run before is copied here.
        constexpr size_t kRun = 256;
        auto next = std::make_unique<PdfContentBalances>(drawnPages(0, kRun));
        for (size_t start = 0; start < pages_.size(); start += kRun) {
            const size_t end = std::min(pages_.size(), start + kRun);
            const std::vector<PdfStateBalance> balances = next->take();
            next = std::make_unique<PdfContentBalances>(drawnPages(end, end + kRun));
            for (size_t i = start; i < end; ++i) {
                QPDFPageObjectHelper page = copyPage(*pages_[i]);
                helper.addPage(page, false);
                const std::vector<PdfPicture>* list =
                    i < pictures_.size() ? &pictures_[i] : nullptr;
                if (list && !list->empty())
                    drawPictures(page, *pages_[i], *list, pictureIndex, balances[i - start], i);
                if (PdfContentUnread(*pages_[i]) ||
                    drawsWhatItLacks(*pages_[i], balances[i - start]))
                    lostPages_.push_back(static_cast<int>(i));
                if (list)
                    pictureIndex += list->size();
                if (progress)
                    progress(static_cast<int>(i) + 1, total);
            }
        }
        if (pictures_.size() > pages_.size())
            qCWarning(lcPdf) << "Pictures given for" << pictures_.size() - pages_.size()
                             << "pages beyond the last page were not drawn";
    }

    // Once every page is in: links, outline, names, form and information.
    void copyStructure(bool keepInfo) {
        structure_->relinkAnnotations();
        structure_->copyDocumentLevel(keepInfo);
    }

    // Once every page is in, for pages of several documents: the form fields
    // of every source stay fields (their names made distinct), and the links
    // lead to the written copies of their pages or nowhere. No outline, name
    // tree or information of any source is kept.
    void copyPagesStructure() {
        structure_->keepFieldsOfEverySource();
        structure_->relinkAnnotations();
    }

    void writeLabels(const std::vector<PdfPageLabelRange>& ranges) {
        QPDFObjectHandle nums = QPDFObjectHandle::newArray();
        for (const auto& range : ranges) {
            if (range.firstPage < 0 || range.firstPage >= static_cast<int>(pages_.size()))
                continue;
            nums.appendItem(QPDFObjectHandle::newInteger(range.firstPage));
            nums.appendItem(labelDictionary(range));
        }
        if (nums.getArrayNItems() == 0)
            return;
        QPDFObjectHandle tree = QPDFObjectHandle::newDictionary();
        tree.replaceKey("/Nums", nums);
        out_.getRoot().replaceKey("/PageLabels", out_.makeIndirectObject(tree));
    }

private:
    static QPDFObjectHandle labelDictionary(const PdfPageLabelRange& range) {
        static const std::map<PdfPageLabelStyle, const char*> styles = {
            {PdfPageLabelStyle::Decimal, "/D"},
            {PdfPageLabelStyle::UpperRoman, "/R"},
            {PdfPageLabelStyle::LowerRoman, "/r"},
            {PdfPageLabelStyle::UpperLetters, "/A"},
            {PdfPageLabelStyle::LowerLetters, "/a"}};
        QPDFObjectHandle label = QPDFObjectHandle::newDictionary();
        if (const auto style = styles.find(range.style); style != styles.end())
            label.replaceKey("/S", QPDFObjectHandle::newName(style->second));
        if (!range.prefix.isEmpty())
            label.replaceKey("/P", PdfTextString(range.prefix));
        if (range.start != 1)
            label.replaceKey("/St", QPDFObjectHandle::newInteger(range.start));
        return label;
    }

    // "1.7" as {1, 7}; anything unreadable as the oldest version.
    static std::pair<int, int> versionNumbers(const std::string& version) {
        int major = 0, minor = 0;
        if (std::sscanf(version.c_str(), "%d.%d", &major, &minor) != 2 || major < 1 || minor < 0)
            return {1, 3};
        return {major, minor};
    }

    void raiseVersion(const std::string& version) {
        const auto wanted = versionNumbers(version);
        if (wanted > versionNumbers(minimumVersion_))
            minimumVersion_ = std::to_string(wanted.first) + "." + std::to_string(wanted.second);
    }

    QPDFPageObjectHelper copyPage(const PdfPage& source) {
        PdfSource& file = *source.source();
        if (versionsSeen_.insert(&file).second) // a version is read once per source
            raiseVersion(file.pdfVersion());
        const QPDFObjectHandle foreign = file.pageObject(source.sourceIndex()).getObjectHandle();
        QPDFObjectHandle dict = out_.copyForeignObject(foreign);
        // A page written more than once keeps its copy as copied, before
        // drawing, for the next time; others need none.
        bool first = true;
        if (repeated_.count({&file, source.sourceIndex()}) > 0) {
            auto [pristine, added] = pristine_.try_emplace(dict.getObjGen(), dict.shallowCopy());
            first = added;
            if (!first) // the page is used again: a new page object, as it was before drawing
                dict = out_.makeIndirectObject(pristine->second.shallowCopy());
        }
        if (first)
            structure_->notePage(file, foreign, dict);
        QPDFPageObjectHelper page(dict);
        keepBoxes(dict, source);
        if (source.rotation() != 0)
            dict.replaceKey("/Rotate", QPDFObjectHandle::newInteger(source.rotation()));
        else
            dict.removeKey("/Rotate");
        return page;
    }

    // The page keeps every box of its source (inherited ones were moved onto
    // it when the file was read), corners in order; a box that cannot be
    // used (not a rectangle, or a crop box outside the media box) is left
    // out, as it was shown without it.
    void keepBoxes(QPDFObjectHandle dict, const PdfPage& source) {
        dict.replaceKey("/MediaBox", PdfRectangleObject(source.mediaBox(), values_));
        static const std::pair<const char*, PdfBox> kBoxes[] = {{"/CropBox", PdfBox::Crop},
                                                                {"/BleedBox", PdfBox::Bleed},
                                                                {"/TrimBox", PdfBox::Trim},
                                                                {"/ArtBox", PdfBox::Art}};
        for (const auto& [key, which] : kBoxes) {
            if (source.hasBox(which))
                dict.replaceKey(key, PdfRectangleObject(source.box(which), values_));
            else
                dict.removeKey(key);
        }
    }

    void drawPictures(QPDFPageObjectHelper& page, const PdfPage& source,
                      const std::vector<PdfPicture>& list, size_t firstIndex,
                      const PdfStateBalance& balance, size_t pageIndex) {
        QPDFObjectHandle dict = page.getObjectHandle();
        const QPDFObjectHandle ownResources = dict.getKey("/Resources");
        // Content that ends inside an object, cannot be decoded or does not
        // read as operators with their operands is drawn as a form of its
        // own: a reader lexes a form to its own end, so what it leaves open
        // can never take in the pictures' operators, and where it stops
        // drawing the form it goes on with the page.
        QPDFObjectHandle content;
        if (!balance.clean)
            content = contentForm(page, source, ownResources, pageIndex);
        QPDFObjectHandle resources = PdfOwnXObjects(dict);
        QPDFObjectHandle xobjects = resources.getKey("/XObject");
        int suffix = 1;
        std::string contentName;
        if (content.isInitialized()) {
            contentName = resources.getUniqueResourceName("/MqPg", suffix);
            xobjects.replaceKey(contentName, content);
        }
        // The pictures are device RGB (and gray masks): on a page whose
        // resources give default colour spaces, which would recolour them,
        // they are drawn through a form whose resources give none.
        const bool ownColours = PdfHasDefaultColourSpaces(ownResources);
        QPDFObjectHandle pictureResources = ownColours ? PdfPictureFormResources() : resources;
        std::string ops = picturesOperators(source, list, firstIndex, pictureResources, suffix);
        if (ownColours) {
            QPDFObjectHandle form = QPDFObjectHandle::newStream(&out_, ops);
            PdfMakeForm(form, source.mediaBox(), pictureResources, values_);
            const std::string name = resources.getUniqueResourceName("/MqSt", suffix);
            xobjects.replaceKey(name, form);
            ops = "q " + name + " Do Q\n";
        }
        if (content.isInitialized()) {
            dict.replaceKey("/Contents", smallStream("q " + contentName + " Do Q\n" + ops));
            return;
        }
        // As qpdf adds content before and after, in one step: the saves, the
        // page's own content streams, the pictures.
        const auto [before, after] = PdfIsolatingOperators(balance);
        std::vector<QPDFObjectHandle> contents = page.getPageContents();
        // Decode parameters that readers give to no filter are left out, so
        // that qpdf too reads the stream as they do (PdfPipeDecoded).
        for (QPDFObjectHandle& stream : contents) {
            if (PdfHasParmsReadersIgnore(stream))
                stream.getDict().removeKey("/DecodeParms");
        }
        contents.insert(contents.begin(), saveState(before));
        contents.push_back(pictureOperators(after + ops));
        dict.replaceKey("/Contents", QPDFObjectHandle::newArray(contents));
    }

    // "q … cm /Name Do Q" for each part of each picture of `list`, the
    // parts named in `resources`' own /XObject.
    std::string picturesOperators(const PdfPage& source, const std::vector<PdfPicture>& list,
                                  size_t firstIndex, QPDFObjectHandle resources, int& suffix) {
        QPDFObjectHandle xobjects = resources.getKey("/XObject");
        std::string ops;
        for (size_t k = 0; k < list.size(); ++k) {
            const QRectF& rect = list[k].rect;
            if (!(rect.width() > 0) || !(rect.height() > 0))
                continue;
            for (const PdfPicturePart& part : encoder_->partsOf(firstPicture_ + firstIndex + k)) {
                const double rowHeight = rect.height() / list[k].image.height();
                const std::string name = resources.getUniqueResourceName("/MqSt", suffix);
                xobjects.replaceKey(name, image(part.candidate));
                placements_.push_back({xobjects, name, part.candidate});
                const QRectF band(rect.x(), rect.y() + part.firstRow * rowHeight, rect.width(),
                                  part.rows * rowHeight);
                ops += "q " +
                       PdfMatrixOperator(
                           PdfPictureMatrix(band, source.displayBox(), source.rotation())) +
                       " " + name + " Do Q\n";
            }
        }
        return ops;
    }

    // Whether the page's content, as tokenised for its balance, draws a name
    // that the page's resources as read (inherited ones included) do not
    // hold as what it draws.
    static bool drawsWhatItLacks(const PdfPage& source, const PdfStateBalance& balance) {
        if (balance.drawn.empty())
            return false;
        QPDFPageObjectHelper page = source.source()->pageObject(source.sourceIndex());
        return PdfResourcesLack(page.getAttribute("/Resources", false), balance.drawn);
    }

    // The page's content as a form drawn with the page's resources. Content
    // that decodes is kept as it reads. A stream that does not is kept as
    // stored, for readers to decode what they can, as a form of its own:
    // the page's only stream is that form; among others it is drawn in its
    // place, so that nothing its stored bytes leave open (a string) takes in
    // the streams after it, which read as in the source. Either way,
    // content that does not decode whole is named among the pages whose
    // content was not kept whole.
    QPDFObjectHandle contentForm(QPDFPageObjectHelper& page, const PdfPage& source,
                                 QPDFObjectHandle resources, size_t pageIndex) {
        if (!resources.isDictionary())
            resources = QPDFObjectHandle::newDictionary();
        std::vector<QPDFObjectHandle> streams = page.getPageContents();
        std::string text;
        QPDFObjectHandle ownResources; // with a name for each stream kept as stored
        int suffix = 1;
        bool whole = true;
        for (QPDFObjectHandle& stream : streams) {
            if (PdfAppendDecoded(stream, text))
                continue;
            whole = false;
            if (streams.size() == 1)
                break;
            if (!ownResources.isInitialized())
                ownResources = PdfOwnXObjectsOf(resources);
            const std::string name = ownResources.getUniqueResourceName("/MqPg", suffix);
            ownResources.getKey("/XObject").replaceKey(name, storedForm(stream, source, resources));
            if (!text.empty() && text.back() != '\n')
                text += '\n';
            text += name + " Do\n";
        }
        if (!whole)
            lostPages_.push_back(static_cast<int>(pageIndex));
        if (!whole && streams.size() == 1)
            return storedForm(streams.front(), source, resources);
        QPDFObjectHandle form = QPDFObjectHandle::newStream(&out_, text);
        PdfMakeForm(form, source.mediaBox(),
                    ownResources.isInitialized() ? ownResources : resources, values_);
        return form;
    }

    // A content stream made a form of its own: its data as stored, written
    // as stored when it does not decode.
    QPDFObjectHandle storedForm(QPDFObjectHandle stream, const PdfPage& source,
                                QPDFObjectHandle resources) {
        QPDFObjectHandle form = stream.copyStream();
        PdfMakeForm(form, source.mediaBox(), resources, values_);
        return form;
    }

    // The pages from `start` to `end` (within the document) that get
    // pictures; null for the others.
    std::vector<PdfPage*> drawnPages(size_t start, size_t end) const {
        std::vector<PdfPage*> drawn;
        for (size_t i = start; i < std::min(end, pages_.size()); ++i)
            drawn.push_back(i < pictures_.size() && !pictures_[i].empty() ? pages_[i].get()
                                                                          : nullptr);
        return drawn;
    }

    // The source pages that this writer writes more than once.
    void noteRepeatedPages() {
        std::set<std::pair<const PdfSource*, int>> seen;
        for (const auto& page : pages_) {
            const std::pair<const PdfSource*, int> key{page->source().get(), page->sourceIndex()};
            if (!seen.insert(key).second)
                repeated_.insert(key);
        }
    }

    QPDFObjectHandle image(int candidate) {
        QPDFObjectHandle& object = images_[static_cast<size_t>(candidate)];
        if (!object.isInitialized())
            object = QPDFObjectHandle::newStream(&out_); // filled when encoded
        return object;
    }

    // A few operators: compressing them would save nothing and cost a
    // compressor set-up per page.
    QPDFObjectHandle smallStream(const std::string& ops) {
        QPDFObjectHandle stream = QPDFObjectHandle::newStream(&out_, ops);
        stream.setFilterOnWrite(false);
        return stream;
    }

    // The operators that draw a page's pictures. Pages stamped alike (one
    // preset at one place on pages of one size) draw theirs with the same
    // operators, by the same names in their own resources: such pages share
    // one stream, as content streams may. A batch has a few kinds (its
    // counters' bands differ in height), a document at most one per page.
    QPDFObjectHandle pictureOperators(const std::string& ops) {
        auto [at, added] = pictureOperators_.try_emplace(ops);
        if (added)
            at->second = smallStream(ops);
        return at->second;
    }

    QPDFObjectHandle saveState(const std::string& ops) {
        if (ops != "q\n")
            return smallStream(ops);
        if (!saveState_.isInitialized())
            saveState_ = smallStream(ops);
        return saveState_;
    }

    const std::vector<std::shared_ptr<PdfPage>>& pages_;
    const PdfPagePictures& pictures_;
    QPDF out_;
    PdfSharedValues values_; // names and numbers that the objects of out_ share
    std::shared_ptr<PdfPictureEncoder> encoder_;
    size_t firstPicture_ = 0;              // of this writer's pictures in a shared encoder
    std::vector<QPDFObjectHandle> images_; // by encoded picture, made on first use
    struct Placement {
        QPDFObjectHandle xobjects; // a page's own /XObject dictionary
        std::string name;
        int candidate;
    };
    std::vector<Placement> placements_;
    std::set<std::pair<const PdfSource*, int>> repeated_; // source pages written twice or more
    std::map<QPDFObjGen, QPDFObjectHandle> pristine_;     // those pages as copied
    std::set<const PdfSource*> versionsSeen_;             // sources whose version is raised to
    std::unique_ptr<PdfDocumentStructure> structure_;
    QPDFObjectHandle saveState_;
    std::map<std::string, QPDFObjectHandle> pictureOperators_; // by their text
    std::string minimumVersion_ = "1.3";
    std::vector<int> lostPages_; // see lostPages()
};

} // namespace platform
