// Every walk here keeps a set of the objects it has visited, so that no
// shape of file (a loop, a node listed twice at every level) can make it run
// long: each object is looked at once. The walks of the page tree keep a
// stack of their own, so that a tree of any depth is read to its end
// without overflowing the program's; the walks of form fields and outlines,
// which qpdf and the outline's reader walk again one call per level, drop a
// tree deeper than any real one instead.

#include "platform/pdf/PdfRepair.h"

#include "platform/pdf/PdfContentNames.h"

#include <qpdf/Buffer.hh>
#include <qpdf/BufferInputSource.hh>
#include <qpdf/FileInputSource.hh>
#include <qpdf/QPDFExc.hh>

#include <QRegularExpression>

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <set>
#include <stdexcept>
#include <string_view>
#include <unistd.h>
#include <utility>
#include <vector>

namespace platform {

namespace {

// Deeper than any form-field tree or outline a program writes; deeper ones
// are hostile.
constexpr int kMaxDepth = 64;
// Deeper than any page tree a program writes: a deeper one, sound as it may
// be, is made flat before qpdf walks it (see PageTreeRepair::flatten()).
constexpr size_t kMaxPlainDepth = 64;
// More fields or outline entries than any real document has.
constexpr int kMaxNodes = 200000;
// More pages than a node lost with them is believed to have held.
constexpr long long kMaxStandIns = 10000;

constexpr const char* kInheritable[] = {"/MediaBox", "/CropBox", "/Resources", "/Rotate"};
constexpr size_t kInheritedResources = 2;
static_assert(std::string_view(kInheritable[kInheritedResources]) == "/Resources");

std::unique_ptr<QPDF> newReader() {
    auto pdf = std::make_unique<QPDF>();
    pdf->setSuppressWarnings(true);
    return pdf;
}

// A file of at most this size is read into memory at once: qpdf then reads
// its objects without a seek and a read of the file for each (on a document
// of a thousand pages those took most of the time of opening and of writing
// it). A larger file is read as it is needed, so that its size is never held
// in memory.
constexpr qint64 kWholeFileLimit = qint64(64) * 1024 * 1024;

// qpdf's input over bytes that a QByteArray holds, sharing them with it:
// the bytes live as long as either the reader or whoever else holds them.
class SharedBytes {
protected:
    explicit SharedBytes(QByteArray bytes)
        : bytes_(std::move(bytes)),
          buffer_(reinterpret_cast<unsigned char*>(const_cast<char*>(bytes_.constData())),
                  static_cast<size_t>(bytes_.size())) {}
    QByteArray bytes_; // read only: constData() never copies shared bytes
    Buffer buffer_;    // not owning: bytes_'s
};

class SharedBytesInput : private SharedBytes, public BufferInputSource {
public:
    SharedBytesInput(const std::string& name, QByteArray bytes)
        : SharedBytes(std::move(bytes)), BufferInputSource(name, &buffer_, false) {}
};

// qpdf's input over `input`, under the name qpdf gives a file it reads
// itself: its bytes when it was read whole, else a descriptor of its own on
// the opened file (never the file's name, which may lead elsewhere now).
std::shared_ptr<InputSource> inputSource(const PdfInput& input) {
    const std::string name = input.path.toLocal8Bit().toStdString();
    if (input.whole)
        return std::make_shared<SharedBytesInput>(name, input.bytes);
    const int fd = input.file ? input.file->reopen() : -1;
    FILE* stream = fd >= 0 ? ::fdopen(fd, "rb") : nullptr;
    if (!stream) {
        if (fd >= 0)
            ::close(fd);
        throw std::runtime_error("the opened file cannot be read");
    }
    return std::make_shared<FileInputSource>(name.c_str(), stream, true);
}

// The whole file's bytes: those read at opening, or read now through the
// opened file's descriptor, as far as the size it had when it was opened.
QByteArray wholeBytes(const PdfInput& input) {
    if (input.whole)
        return input.bytes;
    if (!input.file)
        return {};
    const FileRead read = ReadOpenedFile(*input.file, input.file->size());
    return read.ok() ? read.bytes : QByteArray();
}

// An indirect object's header, "N G obj".
const QRegularExpression& objectHeader() {
    static const QRegularExpression header(QStringLiteral("(\\d+)\\s+(\\d+)\\s+obj\\b"));
    return header;
}

// "N G R" for the last object that holds "/Catalog" (the newest catalogue
// of a file updated in place), or empty when there is none.
std::string catalogReference(const QByteArray& bytes) {
    const qsizetype catalog = bytes.lastIndexOf("/Catalog");
    if (catalog < 0)
        return {};
    const QRegularExpression& header = objectHeader();
    const QString text = QString::fromLatin1(bytes.left(catalog));
    QString reference;
    for (auto it = header.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        reference = match.captured(1) + ' ' + match.captured(2) + QStringLiteral(" R");
    }
    return reference.toStdString();
}

// The numbers of the object streams of a file, in the order they stand in
// it: found by their "/ObjStm" type, each the object whose header comes last
// before it.
std::vector<QPDFObjGen> objectStreamsIn(const QByteArray& bytes) {
    const QRegularExpression& header = objectHeader();
    std::vector<QPDFObjGen> streams;
    qsizetype from = 0;
    for (qsizetype at = bytes.indexOf("/ObjStm"); at >= 0; at = bytes.indexOf("/ObjStm", at + 1)) {
        // Headers are looked for in the bytes since the last stream found, so
        // that the file is read once.
        const QString text = QString::fromLatin1(bytes.mid(from, at - from));
        QRegularExpressionMatch last;
        for (auto it = header.globalMatch(text); it.hasNext();)
            last = it.next();
        if (last.hasMatch()) {
            streams.emplace_back(last.captured(1).toInt(), last.captured(2).toInt());
            from += last.capturedEnd(0);
        }
    }
    return streams;
}

// Reads the objects that `stream` (an object stream) holds and puts those
// that `known` lacks into `pdf`: a cross-reference table rebuilt by scanning
// the file finds only the objects outside object streams, and without the
// others a compressed file loses its page tree or its pages. A later stream
// wins over an earlier one (an update comes after what it replaces); an
// object that cannot be read is left out.
int readObjectStream(QPDF& pdf, QPDFObjectHandle stream, const std::set<int>& known) {
    if (!stream.isStream() || !stream.getDict().getKey("/Type").isNameAndEquals("/ObjStm"))
        return 0;
    QPDFObjectHandle count = stream.getDict().getKey("/N");
    QPDFObjectHandle first = stream.getDict().getKey("/First");
    if (!count.isInteger() || !first.isInteger())
        return 0;
    const std::shared_ptr<Buffer> data = stream.getStreamData(qpdf_dl_generalized);
    const std::string text(reinterpret_cast<const char*>(data->getBuffer()), data->getSize());
    const long long start = first.getIntValue();
    if (start < 0 || start > static_cast<long long>(text.size()))
        return 0;
    // The header: pairs of object number and offset from /First.
    std::vector<std::pair<int, size_t>> objects;
    const QList<QByteArray> numbers =
        QByteArray::fromStdString(text.substr(0, static_cast<size_t>(start)))
            .simplified()
            .split(' ');
    const long long n = std::min<long long>(count.getIntValue(), numbers.size() / 2);
    for (long long i = 0; i < n; ++i) {
        bool numberOk = false, offsetOk = false;
        const int number = numbers[int(2 * i)].toInt(&numberOk);
        const qulonglong offset = numbers[int(2 * i + 1)].toULongLong(&offsetOk);
        if (numberOk && offsetOk && number > 0 && offset <= text.size() - size_t(start))
            objects.emplace_back(number, size_t(start) + offset);
    }
    std::vector<size_t> ends;
    for (const auto& object : objects)
        ends.push_back(object.second);
    ends.push_back(text.size());
    std::sort(ends.begin(), ends.end());
    int read = 0;
    for (const auto& [number, at] : objects) {
        if (known.count(number))
            continue;
        const size_t end = *std::upper_bound(ends.begin(), ends.end(), at);
        try {
            QPDFObjectHandle object = QPDFObjectHandle::parse(&pdf, text.substr(at, end - at),
                                                              "object " + std::to_string(number));
            if (object.isIndirect() || object.isStream())
                continue;
            pdf.replaceObject(QPDFObjGen(number, 0), object);
            ++read;
        } catch (const std::exception&) {
            // Left out: a reference to it reads as null, as any lost object.
        }
    }
    return read;
}

// The objects of every object stream of `bytes` that the rebuilt table
// lacks; how many were read.
int readObjectStreams(QPDF& pdf, const QByteArray& bytes) {
    std::set<int> known;
    for (const auto& entry : pdf.getXRefTable())
        known.insert(entry.first.getObj());
    int read = 0;
    for (const QPDFObjGen& og : objectStreamsIn(bytes)) {
        try {
            read += readObjectStream(pdf, pdf.getObject(og), known);
        } catch (const std::exception&) {
            // A stream that cannot be decoded holds nothing to read.
        }
    }
    return read;
}

// The document catalogue: the one the trailer names when it is one, else
// the last catalogue among the objects (read from object streams too).
bool findCatalogue(QPDF& pdf) {
    QPDFObjectHandle trailer = pdf.getTrailer();
    QPDFObjectHandle named = trailer.getKey("/Root");
    if (named.isDictionary() && named.getKey("/Type").isNameAndEquals("/Catalog"))
        return true;
    QPDFObjectHandle catalogue;
    for (QPDFObjectHandle& object : pdf.getAllObjects()) {
        if (object.isDictionary() && object.getKey("/Type").isNameAndEquals("/Catalog"))
            catalogue = object;
    }
    if (!catalogue.isInitialized())
        return named.isDictionary();
    trailer.replaceKey("/Root", catalogue);
    return true;
}

// A reader of the file with a trailer added that names the catalogue, with
// the objects of its object streams read; null when no catalogue is to be
// found, or `readObjects` says how many objects came from object streams.
std::unique_ptr<QPDF> openWithTrailer(const PdfInput& input, const std::string& password,
                                      int& readObjects) {
    QByteArray bytes = wholeBytes(input);
    if (bytes.isEmpty())
        return nullptr;
    const std::string root = catalogReference(bytes);
    const bool compressed = bytes.contains("/ObjStm");
    if (root.empty() && !compressed)
        return nullptr;
    const QByteArray original = bytes;
    bytes += "\ntrailer\n<< " +
             (root.empty() ? QByteArray() : "/Root " + QByteArray::fromStdString(root)) +
             " >>\n%%EOF\n";
    auto* buffer = new Buffer(static_cast<size_t>(bytes.size()));
    std::memcpy(buffer->getBuffer(), bytes.constData(), static_cast<size_t>(bytes.size()));
    auto source = std::make_shared<BufferInputSource>(input.path.toStdString(), buffer, true);
    auto pdf = newReader();
    pdf->processInputSource(source, password.c_str());
    readObjects = compressed ? readObjectStreams(*pdf, original) : 0;
    if (!findCatalogue(*pdf))
        return nullptr;
    return pdf;
}

// `object` as a dictionary: a stream becomes its own dictionary, everywhere
// it is referred to.
QPDFObjectHandle plainDictionary(QPDF& pdf, QPDFObjectHandle object, QStringList& repairs) {
    if (!object.isStream())
        return object;
    const QPDFObjGen og = object.getObjGen();
    pdf.replaceObject(og, object.getDict().shallowCopy());
    repairs << QStringLiteral("object %1 is a stream where a dictionary belongs; its dictionary "
                              "is kept")
                   .arg(og.getObj());
    return pdf.getObject(og);
}

class PageTreeRepair {
public:
    PageTreeRepair(QPDF& pdf, QStringList& repairs, PdfPageTreeCount& count)
        : pdf_(pdf), repairs_(repairs), count_(count) {}

    void run() {
        QPDFObjectHandle root = pdf_.getRoot().getKey("/Pages");
        walk(root);
        count_.entries = static_cast<int>(pages_.size());
        if (pages_.empty()) {
            findLoosePages();
            damaged_ = damaged_ || !pages_.empty();
        }
        if (damaged_)
            rebuild();
        else if (deepest_ > kMaxPlainDepth)
            flatten();
        for (size_t i = 0; i < pages_.size(); ++i) {
            plainResources(pages_[i].first);
            if (refersToUnread(pages_[i].first.getKey("/Contents")) || namesWhatItLacks(pages_[i]))
                count_.unreadContents.push_back(static_cast<int>(i));
            soundContents(pages_[i].first);
        }
    }

private:
    // By the index of its key in kInheritable, the value of each attribute
    // a page inherits from the nearest node that has it; none where none
    // has.
    using Inherited = std::array<QPDFObjectHandle, std::size(kInheritable)>;

    void note(const QString& what) {
        damaged_ = true;
        if (!notes_.contains(what))
            notes_ << what;
    }

    // Whether `entry`, listed in the page tree, is a page or a node: it says
    // so, or it is a dictionary that says nothing else or has what a page
    // has. Another object listed there (a page's content stream, a font, the
    // catalogue) is no page; made one, it would be lost to whatever uses it.
    static bool pageOrNode(QPDFObjectHandle entry) {
        QPDFObjectHandle dict = entry.isStream() ? entry.getDict() : entry;
        if (!dict.isDictionary())
            return true; // stands in for a page that cannot be read
        QPDFObjectHandle type = dict.getKey("/Type");
        if (type.isNameAndEquals("/Page") || type.isNameAndEquals("/Pages") ||
            dict.getKey("/Kids").isArray())
            return true;
        if (entry.isStream() || type.isName())
            return dict.hasKey("/Parent") || dict.hasKey("/Contents") || dict.hasKey("/MediaBox");
        return true;
    }

    // A value written in /Kids itself (a number, a name, a string, null, a
    // dictionary that says it is no page) refers to no object: it names no
    // page, and no reader counts it as one.
    static bool namesNoPage(QPDFObjectHandle entry) {
        if (entry.isIndirect())
            return false;
        if (!entry.isDictionary())
            return true;
        QPDFObjectHandle type = entry.getKey("/Type");
        return !type.isNameAndEquals("/Page") && !type.isNameAndEquals("/Pages") &&
               !entry.getKey("/Kids").isArray() && !entry.hasKey("/Contents");
    }

    // A node whose entries are being walked, with what they inherit.
    struct Level {
        QPDFObjectHandle node;
        std::vector<QPDFObjectHandle> kids;
        size_t next = 0;     // the entry of `kids` to walk next
        Inherited inherited; // the node's own attributes, else those above it
        int lost = 1;        // the pages an entry that cannot be read stands for
    };

    // Walks the whole tree, however deep, with a stack of its own rather
    // than the program's: a chain of nodes a hundred thousand deep is walked
    // as a flat tree is. Each node is left once all its entries are.
    void walk(QPDFObjectHandle root) {
        std::vector<Level> path; // from the root down to the node walked
        enter(root, Inherited{}, 0, 1, path);
        while (!path.empty()) {
            Level& level = path.back();
            if (level.next == level.kids.size()) {
                if (level.node.isIndirect())
                    ancestors_.erase(level.node.getObjGen());
                path.pop_back();
                continue;
            }
            const QPDFObjectHandle kid = level.kids[level.next++];
            enter(kid, level.inherited, path.size(), level.lost, path);
        }
    }

    // Takes the entry `node`, `depth` levels below the root: a page is kept,
    // a node is put on `path` for its entries to be walked. `inherited` may
    // be held by `path`: it is copied before `path` grows.
    void enter(QPDFObjectHandle node, const Inherited& inherited, size_t depth, int standsFor,
               std::vector<Level>& path) {
        if (depth > 0 && namesNoPage(node))
            return note(QStringLiteral("the page tree lists a value that names no page (%1); it "
                                       "is left out")
                            .arg(QString::fromStdString(node.getTypeName())));
        if (depth > 0 && !pageOrNode(node))
            return note(QStringLiteral("the page tree lists object %1, which is not a page; it "
                                       "is left out")
                            .arg(node.getObjectID()));
        node = plainDictionary(pdf_, node, repairs_);
        // An entry that is no dictionary (lost, or damaged into a number or a
        // name) is a page to every reader. The root lost says nothing of how
        // many pages there were: the pages are then looked for in the file.
        if (!node.isDictionary() && depth > 0)
            return keepUnreadablePage(inherited, standsFor);
        if (!node.isDictionary())
            return note(QStringLiteral("the page tree's root is not a page-tree node"));
        if (node.isIndirect() && ancestors_.count(node.getObjGen()))
            return note(QStringLiteral("the page tree loops"));
        deepest_ = std::max(deepest_, depth);
        // By /Type, not qpdf's isPageObject(), which reads the page tree.
        QPDFObjectHandle type = node.getKey("/Type");
        QPDFObjectHandle kids = node.getKey("/Kids");
        const bool repeated = node.isIndirect() && !met_.insert(node.getObjGen()).second;
        // A tree that lists a node twice at every level lists 2^64 pages.
        if (repeated && ++repeats_ > kMaxNodes) {
            count_.complete = false;
            return note(QStringLiteral("the page tree repeats its entries beyond any document"));
        }
        // An entry without /Kids is a page whatever its /Type says, as every
        // reader takes it, and so is one typed a page; only the root, which
        // no node lists, is not, and the root is a node wherever it has
        // entries, as it is to every reader.
        if (!kids.isArray() || (depth > 0 && type.isNameAndEquals("/Page"))) {
            if (node.hasKey("/Kids"))
                note(QStringLiteral("the page tree lists a page that has /Kids"));
            if (depth > 0 || !type.isNameAndEquals("/Pages"))
                pages_.emplace_back(repeated ? copyOfPage(node) : node, inherited);
            return;
        }
        if (depth == 0 && !type.isNameAndEquals("/Pages"))
            note(QStringLiteral("the page tree's root is not typed as its root"));
        if (depth == 0 && node.hasKey("/Parent"))
            note(QStringLiteral("the page tree's root names a parent"));
        if (repeated)
            note(QStringLiteral("the page tree lists a node twice"));
        Level below{node, kids.getArrayAsVector(), 0, inherited, pagesOfTheUnreadable(node, kids)};
        for (size_t i = 0; i < std::size(kInheritable); ++i) {
            if (node.hasKey(kInheritable[i]))
                below.inherited[i] = node.getKey(kInheritable[i]);
        }
        if (node.isIndirect())
            ancestors_.insert(node.getObjGen());
        path.push_back(std::move(below));
    }

    // A page object the tree lists again: every reader shows it once per
    // entry, so the entry becomes a page of its own, sharing the content and
    // resources of the first. Its annotations are copies pointing at it; a
    // form field's widget stays on the first page only, since a field has
    // one place per widget.
    QPDFObjectHandle copyOfPage(QPDFObjectHandle page) {
        note(QStringLiteral("the page tree lists a page twice; each entry is kept as a page"));
        QPDFObjectHandle copy = pdf_.makeIndirectObject(page.shallowCopy());
        QPDFObjectHandle annotations = copy.getKey("/Annots");
        if (!annotations.isArray())
            return copy;
        std::vector<QPDFObjectHandle> copied;
        for (QPDFObjectHandle& annotation : annotations.getArrayAsVector()) {
            if (!annotation.isDictionary() ||
                annotation.getKey("/Subtype").isNameAndEquals("/Widget"))
                continue;
            QPDFObjectHandle own = pdf_.makeIndirectObject(annotation.shallowCopy());
            if (own.hasKey("/P"))
                own.replaceKey("/P", copy);
            copied.push_back(own);
        }
        if (copied.empty())
            copy.removeKey("/Annots");
        else
            copy.replaceKey("/Annots", QPDFObjectHandle::newArray(copied));
        return copy;
    }

    // A page the tree lists whose object cannot be read (missing, damaged,
    // lost with its object stream, not a dictionary): every reader counts it, so an empty page
    // of the inherited size stands in its place, and the pages after it keep
    // their numbers.
    void keepUnreadablePage(const Inherited& inherited, int pages) {
        for (int i = 0; i < pages; ++i) {
            QPDFObjectHandle blank = QPDFObjectHandle::newDictionary();
            blank.replaceKey("/Type", QPDFObjectHandle::newName("/Page"));
            count_.standIns.push_back(static_cast<int>(pages_.size()));
            pages_.emplace_back(pdf_.makeIndirectObject(blank), inherited);
            note(QStringLiteral("page %1 could not be read; an empty page stands in its place")
                     .arg(pages_.size()));
        }
    }

    // How many pages the one entry of `kids` that cannot be read held, as
    // the counts of `node` and of the entries read tell it: a node lost
    // with its pages leaves an empty page for each of them, so that every
    // page lost is named and the pages after keep their numbers. 1 when
    // the counts tell nothing sure (none, or several entries unread).
    static int pagesOfTheUnreadable(QPDFObjectHandle node, QPDFObjectHandle kids) {
        QPDFObjectHandle count = node.getKey("/Count");
        if (!count.isInteger())
            return 1;
        long long known = 0;
        int unreadable = 0;
        for (QPDFObjectHandle& kid : kids.getArrayAsVector()) {
            if (namesNoPage(kid))
                continue;
            QPDFObjectHandle dict = kid.isStream() ? kid.getDict() : kid;
            if (!dict.isDictionary()) {
                ++unreadable;
                continue;
            }
            if (dict.getKey("/Type").isNameAndEquals("/Page") || !dict.getKey("/Kids").isArray()) {
                ++known;
                continue;
            }
            QPDFObjectHandle below = dict.getKey("/Count");
            if (!below.isInteger() || below.getIntValue() < 0 || below.getIntValue() > kMaxNodes)
                return 1;
            known += below.getIntValue();
        }
        const long long lost = count.getIntValue() - known;
        return unreadable == 1 && lost > 1 && lost <= kMaxStandIns ? static_cast<int>(lost) : 1;
    }

    // Every page object of the file, in object order, for a tree that leads
    // to none.
    void findLoosePages() {
        for (QPDFObjectHandle& object : pdf_.getAllObjects()) {
            QPDFObjectHandle dict = object.isStream() ? object.getDict() : object;
            if (dict.isDictionary() && dict.getKey("/Type").isNameAndEquals("/Page"))
                pages_.emplace_back(plainDictionary(pdf_, object, repairs_), Inherited{});
        }
        if (!pages_.empty())
            note(QStringLiteral("the page tree leads to no page; pages found in the file"));
    }

    void rebuild() {
        setFlatTree();
        repairs_ << QStringLiteral("page tree rebuilt with %1 pages (%2)")
                        .arg(pages_.size())
                        .arg(notes_.join(QStringLiteral("; ")));
    }

    // A sound tree deeper than kMaxPlainDepth is made flat too, in memory:
    // qpdf's own walks of the tree (its list of pages, its moving of
    // inherited attributes onto them) go down one call per level, and a
    // tree deep enough overflows their stack. The pages stay what they are,
    // so this is no repair, and the file is no less sound.
    void flatten() { setFlatTree(); }

    // Makes the pages found the only entries of the root, each with what it
    // inherited set on it, so that every reader of the tree, qpdf's
    // included, reads those pages and no other, at one level.
    void setFlatTree() {
        QPDFObjectHandle root = pdf_.getRoot().getKey("/Pages");
        if (!root.isDictionary() || !root.isIndirect()) {
            root = pdf_.makeIndirectObject(QPDFObjectHandle::newDictionary());
            pdf_.getRoot().replaceKey("/Pages", root);
        }
        std::vector<QPDFObjectHandle> kids;
        for (auto& [page, inherited] : pages_) {
            for (size_t i = 0; i < inherited.size(); ++i) {
                if (inherited[i].isInitialized() && !page.hasKey(kInheritable[i]))
                    page.replaceKey(kInheritable[i], inherited[i]);
            }
            if (!page.isIndirect())
                page = pdf_.makeIndirectObject(page);
            page.replaceKey("/Type", QPDFObjectHandle::newName("/Page"));
            page.replaceKey("/Parent", root);
            // A page's entries are none to the walk above, and are to be
            // none to qpdf's, which takes whatever has /Kids for a node.
            page.removeKey("/Kids");
            kids.push_back(page);
        }
        root.removeKey("/Parent");
        root.replaceKey("/Type", QPDFObjectHandle::newName("/Pages"));
        root.replaceKey("/Kids", QPDFObjectHandle::newArray(kids));
        root.replaceKey("/Count",
                        QPDFObjectHandle::newInteger(static_cast<long long>(kids.size())));
        pdf_.updateAllPagesCache();
    }

    void plainResources(QPDFObjectHandle page) {
        QPDFObjectHandle resources = plainDictionary(pdf_, page.getKey("/Resources"), repairs_);
        if (resources.isDictionary())
            plainDictionary(pdf_, resources.getKey("/XObject"), repairs_);
    }

    // The resources of a page: its own, else the nearest node's.
    static QPDFObjectHandle resourcesOf(const std::pair<QPDFObjectHandle, Inherited>& page) {
        QPDFObjectHandle own = page.first;
        if (own.hasKey("/Resources"))
            return own.getKey("/Resources");
        const QPDFObjectHandle& inherited = page.second[kInheritedResources];
        return inherited.isInitialized() ? inherited : QPDFObjectHandle::newNull();
    }

    // Whether the resources of `page`, as read, may lack what its content
    // draws: they are lost, or hold fonts or pictures none of which could
    // be read (qpdf shows no entry whose object it cannot read). Only then
    // is the content parsed to see whether it draws one of them, so that
    // sound pages cost nothing more to open.
    static bool resourcesInDoubt(QPDFObjectHandle resources) {
        if (!resources.isDictionary() || resources.getKeys().empty())
            return true;
        for (const char* kind : {"/Font", "/XObject"}) {
            QPDFObjectHandle named = resources.getKey(kind);
            if (named.isDictionary() && named.getKeys().empty())
                return true;
        }
        return false;
    }

    static bool namesWhatItLacks(const std::pair<QPDFObjectHandle, Inherited>& page) {
        const QPDFObjectHandle resources = resourcesOf(page);
        return resourcesInDoubt(resources) && PdfContentNamesWhatItLacks(page.first, resources);
    }

    // A reference to an object that the file does not hold where its table
    // says (or at all) reads as null.
    static bool unread(QPDFObjectHandle object) { return object.isIndirect() && object.isNull(); }

    static bool refersToUnread(QPDFObjectHandle contents) {
        if (unread(contents))
            return true;
        if (!contents.isArray())
            return false;
        for (QPDFObjectHandle& part : contents.getArrayAsVector()) {
            if (unread(part))
                return true;
        }
        return false;
    }

    // A page's content is a stream or an array of streams; anything else
    // (a number, a name, a dictionary) cannot be drawn or copied, and the
    // page is kept with what can be: its content parts that are streams, or
    // none.
    void soundContents(QPDFObjectHandle page) {
        QPDFObjectHandle contents = page.getKey("/Contents");
        if (contents.isNull() || contents.isStream())
            return;
        std::vector<QPDFObjectHandle> parts;
        if (contents.isArray()) {
            for (QPDFObjectHandle& part : contents.getArrayAsVector()) {
                if (part.isStream())
                    parts.push_back(part);
            }
            if (parts.size() == static_cast<size_t>(contents.getArrayNItems()))
                return;
        }
        if (parts.empty())
            parts.push_back(QPDFObjectHandle::newStream(&pdf_, std::string()));
        page.replaceKey("/Contents",
                        parts.size() == 1 ? parts.front() : QPDFObjectHandle::newArray(parts));
        repairs_ << QStringLiteral("page object %1: its content is not a stream; %2")
                        .arg(page.getObjectID())
                        .arg(contents.isArray()
                                 ? QStringLiteral("the parts that are not are dropped")
                                 : QStringLiteral("the page is written empty"));
    }

    QPDF& pdf_;
    QStringList& repairs_;
    PdfPageTreeCount& count_;
    std::set<QPDFObjGen> ancestors_; // the nodes above the one walked
    std::set<QPDFObjGen> met_;       // every node and page met so far
    int repeats_ = 0;                // entries of nodes or pages met before
    size_t deepest_ = 0;             // the levels below the root of the deepest entry walked
    std::vector<std::pair<QPDFObjectHandle, Inherited>> pages_;
    QStringList notes_;
    bool damaged_ = false;
};

class FieldTreeRepair {
public:
    FieldTreeRepair(QPDF& pdf, QStringList& repairs) : pdf_(pdf), repairs_(repairs) {}

    void run() {
        QPDFObjectHandle form = pdf_.getRoot().getKey("/AcroForm");
        if (!form.isDictionary())
            return;
        QPDFObjectHandle fields = form.getKey("/Fields");
        if (!fields.isArray())
            return;
        if (!keepOnce(fields, 0)) {
            pdf_.getRoot().removeKey("/AcroForm");
            repairs_ << QStringLiteral("form fields dropped: the field tree is too deep or large");
            return;
        }
        if (dropped_ > 0)
            repairs_
                << QStringLiteral("form-field tree: %1 repeated entries removed").arg(dropped_);
    }

private:
    // Keeps each field of `kids` that was not met before; false when the
    // tree is beyond the limits.
    bool keepOnce(QPDFObjectHandle kids, int depth) {
        if (depth > kMaxDepth)
            return false;
        std::vector<QPDFObjectHandle> kept;
        for (QPDFObjectHandle& kid : kids.getArrayAsVector()) {
            if (kid.isIndirect() && !seen_.insert(kid.getObjGen()).second) {
                ++dropped_;
                continue;
            }
            if (static_cast<int>(seen_.size()) > kMaxNodes)
                return false;
            kid = plainDictionary(pdf_, kid, repairs_);
            kept.push_back(kid);
            QPDFObjectHandle grandKids = kid.isDictionary() ? kid.getKey("/Kids") : kid;
            if (grandKids.isArray() && !keepOnce(grandKids, depth + 1))
                return false;
        }
        if (kept.size() != static_cast<size_t>(kids.getArrayNItems()))
            kids.setArrayFromVector(kept);
        return true;
    }

    QPDF& pdf_;
    QStringList& repairs_;
    std::set<QPDFObjGen> seen_;
    int dropped_ = 0;
};

class OutlineRepair {
public:
    OutlineRepair(QPDF& pdf, QStringList& repairs) : pdf_(pdf), repairs_(repairs) {}

    void run() {
        QPDFObjectHandle outlines = pdf_.getRoot().getKey("/Outlines");
        if (!outlines.isDictionary())
            return;
        // The root counts as met: an entry that leads back to it is a loop to
        // cut there, not a way to reach the root and cut the root's own link.
        visit(outlines);
        if (!children(outlines, 0)) {
            pdf_.getRoot().removeKey("/Outlines");
            repairs_ << QStringLiteral("outline dropped: it is too deep or large");
        } else if (cut_ > 0) {
            repairs_ << QStringLiteral("outline: %1 loops cut").arg(cut_);
        }
    }

private:
    bool visit(QPDFObjectHandle item) {
        return !item.isIndirect() || seen_.insert(item.getObjGen()).second;
    }

    // Walks the children of `parent` (/First, then /Next); cuts a link that
    // leads back to an item already met.
    bool children(QPDFObjectHandle parent, int depth) {
        if (depth > kMaxDepth)
            return false;
        QPDFObjectHandle item = parent.getKey("/First");
        QPDFObjectHandle previous = parent;
        const char* link = "/First";
        while (item.isDictionary()) {
            if (!visit(item)) {
                previous.removeKey(link);
                ++cut_;
                break;
            }
            if (static_cast<int>(seen_.size()) > kMaxNodes || !children(item, depth + 1))
                return false;
            previous = item;
            link = "/Next";
            item = item.getKey("/Next");
        }
        return true;
    }

    QPDF& pdf_;
    QStringList& repairs_;
    std::set<QPDFObjGen> seen_;
    int cut_ = 0;
};

} // namespace

namespace {

// The objects that the cross-reference table puts at offset 0, where no
// object can be: qpdf reads each as null, while other readers look for it
// in the file.
std::vector<QPDFObjGen> objectsAtOffsetZero(QPDF& pdf) {
    std::vector<QPDFObjGen> misplaced;
    for (const auto& [og, entry] : pdf.getXRefTable()) {
        if (entry.getType() == 1 && entry.getOffset() == 0)
            misplaced.push_back(og);
    }
    return misplaced;
}

// The objects that the pages are made of (the page tree's nodes, the pages,
// their content and the fonts and pictures their resources name) that qpdf
// reads as null though other readers find them:
// - unlisted: the cross-reference table does not list them (marked free, or
//   past its end). Poppler, asked for such an object, rebuilds the table by
//   scanning the file, and finds it when its body is still there.
// - damaged: the table gives their place in the file, but qpdf gives up on
//   reading them (a stream written inside a dictionary, say).
// - misread: qpdf holds a cross-reference stream under their number. It
//   reads each such stream where a /Prev or startxref says and keeps it under
//   the number its header gives; an offset that points into the header of
//   another object ("17 0 obj" read from its second digit, "7 0 obj") makes
//   the stream pass for an object the table places elsewhere, and no page,
//   node, content or resource is ever a cross-reference stream. Other readers
//   read the object where the table places it.
class UnreadPageObjects {
public:
    static bool isCrossReference(QPDFObjectHandle object) {
        return object.isStream() && object.getDict().getKey("/Type").isNameAndEquals("/XRef");
    }

    explicit UnreadPageObjects(QPDF& pdf) {
        for (const auto& [og, entry] : pdf.getXRefTable()) {
            if (entry.getType() == 1 && entry.getOffset() > 0)
                offsets_[og] = entry.getOffset();
            else
                listed_.insert(og);
        }
        look(pdf.getRoot().getKey("/Pages"));
    }

    const std::vector<QPDFObjGen>& unlisted() const { return unlisted_; }
    // By object, its offset in the file.
    const std::vector<std::pair<QPDFObjGen, qint64>>& damaged() const { return damaged_; }
    const std::vector<std::pair<QPDFObjGen, qint64>>& misread() const { return misread_; }

private:
    // Whether `object` is one to read further: not met before, and read (an
    // unlisted one is noted).
    bool readable(QPDFObjectHandle object) {
        if (static_cast<int>(met_.size()) > kMaxNodes)
            return false;
        if (!object.isIndirect())
            return true;
        if (!met_.insert(object.getObjGen()).second)
            return false;
        const QPDFObjGen og = object.getObjGen();
        if (isCrossReference(object)) {
            if (const auto at = offsets_.find(og); at != offsets_.end())
                misread_.emplace_back(og, at->second);
            return false;
        }
        if (!object.isNull())
            return true;
        if (const auto at = offsets_.find(og); at != offsets_.end())
            damaged_.emplace_back(og, at->second);
        else if (!listed_.count(og))
            unlisted_.push_back(og);
        return false;
    }

    // Looks at every node and page of the tree below `root`, however deep,
    // with a stack of its own: each entry is looked at once, its own
    // content and resources before the entries below it.
    void look(QPDFObjectHandle root) {
        std::vector<QPDFObjectHandle> ahead{root};
        while (!ahead.empty()) {
            QPDFObjectHandle node = ahead.back();
            ahead.pop_back();
            if (!readable(node))
                continue;
            QPDFObjectHandle dict = node.isStream() ? node.getDict() : node;
            if (!dict.isDictionary())
                continue;
            lookAtWhatItDraws(dict);
            QPDFObjectHandle kids = dict.getKey("/Kids");
            if (kids.isArray()) {
                const std::vector<QPDFObjectHandle> entries = kids.getArrayAsVector();
                ahead.insert(ahead.end(), entries.rbegin(), entries.rend());
            }
        }
    }

    // The content and the fonts and pictures of the page or node `dict`.
    void lookAtWhatItDraws(QPDFObjectHandle dict) {
        QPDFObjectHandle contents = dict.getKey("/Contents");
        if (readable(contents) && contents.isArray()) {
            for (QPDFObjectHandle& part : contents.getArrayAsVector())
                readable(part);
        }
        QPDFObjectHandle resources = dict.getKey("/Resources");
        if (readable(resources) && resources.isDictionary()) {
            for (const char* kind : {"/Font", "/XObject"}) {
                QPDFObjectHandle named = resources.getKey(kind);
                if (readable(named) && named.isDictionary()) {
                    for (auto entry : named.ditems())
                        readable(entry.second);
                }
            }
        }
    }

    std::set<QPDFObjGen> listed_;
    std::map<QPDFObjGen, qint64> offsets_;
    std::set<QPDFObjGen> met_;
    std::vector<QPDFObjGen> unlisted_;
    std::vector<std::pair<QPDFObjGen, qint64>> damaged_;
    std::vector<std::pair<QPDFObjGen, qint64>> misread_;
};

// The object at `offset` of `bytes` read again as other readers read it: a
// stream written inside a dictionary (which no writer may do) is passed
// over, keyword, data and all, and the keys after it are kept. Null when
// that reads nothing either.
QPDFObjectHandle readLeniently(QPDF& pdf, const QByteArray& bytes, const QPDFObjGen& og,
                               qint64 offset) {
    const qsizetype end = bytes.indexOf("endobj", offset);
    if (offset >= bytes.size() || end < 0)
        return QPDFObjectHandle::newNull();
    QByteArray body = bytes.mid(offset, end - offset);
    const qsizetype header = body.indexOf("obj");
    if (header < 0)
        return QPDFObjectHandle::newNull();
    body.remove(0, header + 3);
    static const QRegularExpression inner(QStringLiteral("\\bstream\\r?\\n.*?\\bendstream\\b"),
                                          QRegularExpression::DotMatchesEverythingOption);
    const QString text = QString::fromLatin1(body).remove(inner);
    try {
        QPDFObjectHandle object = QPDFObjectHandle::parse(&pdf, text.toLatin1().toStdString(),
                                                          "object " + std::to_string(og.getObj()));
        return object.isDictionary() ? object : QPDFObjectHandle::newNull();
    } catch (const std::exception&) {
        return QPDFObjectHandle::newNull();
    }
}

// The dictionary that `bytes` hold at `offset` under the header of `og`, as
// the cross-reference table places it; null when another object, a stream
// or nothing readable is there.
QPDFObjectHandle readAtItsPlace(QPDF& pdf, const QByteArray& bytes, const QPDFObjGen& og,
                                qint64 offset) {
    while (offset < bytes.size() && std::isspace(static_cast<unsigned char>(bytes[offset])))
        ++offset;
    const QRegularExpressionMatch header = objectHeader().match(
        QString::fromLatin1(bytes.mid(offset, 40)), 0, QRegularExpression::NormalMatch,
        QRegularExpression::AnchorAtOffsetMatchOption);
    if (!header.hasMatch() || header.captured(1).toInt() != og.getObj() ||
        header.captured(2).toInt() != og.getGen())
        return QPDFObjectHandle::newNull();
    const qsizetype start = offset + header.capturedEnd(0);
    const qsizetype end = bytes.indexOf("endobj", start);
    if (end < 0)
        return QPDFObjectHandle::newNull();
    try {
        QPDFObjectHandle object =
            QPDFObjectHandle::parse(&pdf, bytes.mid(start, end - start).toStdString(),
                                    "object " + std::to_string(og.getObj()));
        return object.isDictionary() ? object : QPDFObjectHandle::newNull();
    } catch (const std::exception&) {
        return QPDFObjectHandle::newNull(); // a stream, or what no reader reads
    }
}

struct ObjectsReadAgain {
    int damaged = 0;
    int misread = 0;
};

// Reads again the damaged and misread objects the pages are made of; how
// many read. Each object read may lead to more (a node read leads to its
// pages), so the pages are looked at again until none is found, a few times
// at most.
ObjectsReadAgain readDamagedObjects(QPDF& pdf, const QByteArray& bytes) {
    ObjectsReadAgain read;
    const auto replace = [&pdf](const QPDFObjGen& og, QPDFObjectHandle object) {
        if (object.isNull())
            return 0;
        pdf.replaceObject(og, object);
        return 1;
    };
    for (int round = 0; round < 8; ++round) {
        ObjectsReadAgain now;
        const UnreadPageObjects unread(pdf);
        for (const auto& [og, offset] : unread.damaged())
            now.damaged += replace(og, readLeniently(pdf, bytes, og, offset));
        for (const auto& [og, offset] : unread.misread())
            now.misread += replace(og, readAtItsPlace(pdf, bytes, og, offset));
        if (now.damaged + now.misread == 0)
            break;
        read.damaged += now.damaged;
        read.misread += now.misread;
    }
    return read;
}

// A reader of `bytes` whose cross-reference table is rebuilt by scanning
// the file for its objects, as qpdf does when it finds no table: the last
// "startxref" is made unreadable in a copy in memory. Null when that does
// not read, when it does not find every object of `every`, or, when `every`
// is empty, any object of `some`.
std::unique_ptr<QPDF> openRebuilt(const QString& path, QByteArray bytes,
                                  const std::string& password, const std::vector<QPDFObjGen>& every,
                                  const std::vector<QPDFObjGen>& some) {
    const qsizetype at = bytes.lastIndexOf("startxref");
    if (at < 0)
        return nullptr;
    bytes[at] = 'S'; // no longer the keyword
    auto pdf = newReader();
    try {
        pdf->processInputSource(
            std::make_shared<SharedBytesInput>(path.toLocal8Bit().toStdString(), bytes),
            password.c_str());
        if (bytes.contains("/ObjStm"))
            readObjectStreams(*pdf, bytes);
        if (!findCatalogue(*pdf))
            return nullptr;
        const auto read = [&pdf](const QPDFObjGen& og) { return !pdf->getObject(og).isNull(); };
        if (!std::all_of(every.begin(), every.end(), read))
            return nullptr;
        if (every.empty() && std::none_of(some.begin(), some.end(), read))
            return nullptr;
    } catch (const std::exception&) {
        return nullptr;
    }
    return pdf;
}

// `pdf` with the damaged objects its pages are made of read again.
std::unique_ptr<QPDF> withDamagedObjectsRead(std::unique_ptr<QPDF> pdf, const QByteArray& bytes,
                                             QStringList& repairs) {
    const ObjectsReadAgain read = readDamagedObjects(*pdf, bytes);
    if (read.damaged > 0)
        repairs << QStringLiteral("%1 objects of the pages that could not be read as written "
                                  "were read again, passing over what no object may hold")
                       .arg(read.damaged);
    if (read.misread > 0)
        repairs << QStringLiteral("%1 objects of the pages that were read as a cross-reference "
                                  "stream were read again where the table places them")
                       .arg(read.misread);
    return pdf;
}

// `pdf`, or a reader of the same file with its table rebuilt when the table
// puts objects at offset 0, or leaves out objects the pages are made of,
// and scanning finds them.
std::unique_ptr<QPDF> withObjectsFound(std::unique_ptr<QPDF> pdf, const PdfInput& input,
                                       const std::string& password, QStringList& repairs) {
    const std::vector<QPDFObjGen> misplaced = objectsAtOffsetZero(*pdf);
    const UnreadPageObjects unread(*pdf);
    const std::vector<QPDFObjGen>& unlisted = unread.unlisted();
    if (misplaced.empty() && unlisted.empty() && unread.damaged().empty() &&
        unread.misread().empty())
        return pdf;
    // A file too large to be read whole is read now through the descriptor
    // opened, as far as the size it had then: never by its name again.
    const QByteArray bytes = input.whole || !input.file
                                 ? input.bytes
                                 : ReadOpenedFile(*input.file, input.file->size()).bytes;
    if (bytes.isEmpty())
        return pdf;
    std::unique_ptr<QPDF> rebuilt =
        misplaced.empty() && unlisted.empty()
            ? nullptr
            : openRebuilt(input.path, bytes, password, misplaced, unlisted);
    if (!rebuilt)
        return withDamagedObjectsRead(std::move(pdf), bytes, repairs);
    if (!misplaced.empty())
        repairs << QStringLiteral("cross-reference table rebuilt by scanning the file: it put %1 "
                                  "objects at offset 0")
                       .arg(misplaced.size());
    if (!unlisted.empty())
        repairs << QStringLiteral("cross-reference table rebuilt by scanning the file: it left "
                                  "out %1 objects of the pages")
                       .arg(unlisted.size());
    return withDamagedObjectsRead(std::move(rebuilt), bytes, repairs);
}

// A reader of `input`, with the trailer rebuilt when qpdf finds none.
std::unique_ptr<QPDF> openRepaired(const PdfInput& input, const std::string& password,
                                   QStringList& repairs) {
    std::exception_ptr failure;
    QString detail;
    try {
        auto pdf = newReader();
        pdf->processInputSource(inputSource(input), password.c_str());
        return withObjectsFound(std::move(pdf), input, password, repairs);
    } catch (const QPDFExc& e) {
        if (e.getErrorCode() == qpdf_e_password)
            throw;
        failure = std::current_exception();
        detail = QString::fromStdString(e.getMessageDetail());
    } catch (const std::exception& e) {
        failure = std::current_exception();
        detail = QString::fromUtf8(e.what());
    }
    // qpdf's own recovery found no trailer: other readers then look for the
    // catalogue, and so does this.
    int readObjects = 0;
    std::unique_ptr<QPDF> repaired = openWithTrailer(input, password, readObjects);
    if (!repaired)
        std::rethrow_exception(failure);
    repairs << QStringLiteral("cross-reference table rebuilt with a new trailer (%1)").arg(detail);
    if (readObjects > 0)
        repairs << QStringLiteral("%1 objects read from the object streams found in the file")
                       .arg(readObjects);
    return repaired;
}

} // namespace

PdfInputRead PdfReadInput(const QString& path, std::shared_ptr<const OpenedFile> file) {
    PdfInputRead read;
    read.input.path = path;
    read.input.file = std::move(file);
    if (read.input.file->size() > kWholeFileLimit)
        return read;
    FileRead bytes = ReadOpenedFile(*read.input.file, kWholeFileLimit);
    read.refusal = bytes.refusal;
    read.input.bytes = std::move(bytes.bytes);
    read.input.whole = bytes.ok();
    return read;
}

std::unique_ptr<QPDF> PdfOpenRepaired(const PdfInput& input, const std::string& password,
                                      QStringList& repairs, QByteArray* bytesRead) {
    const qsizetype repaired = repairs.size();
    std::unique_ptr<QPDF> pdf = openRepaired(input, password, repairs);
    // Read whole and as it is, not with a new trailer.
    if (bytesRead && input.whole && repairs.size() == repaired)
        *bytesRead = input.bytes;
    return pdf;
}

std::unique_ptr<QPDF> PdfOpenRepairedBytes(const QString& path, const QByteArray& bytes,
                                           const std::string& password, QStringList& repairs) {
    PdfInput input;
    input.path = path;
    input.bytes = bytes;
    input.whole = true;
    return openRepaired(input, password, repairs);
}

QStringList PdfRepairStructure(QPDF& pdf, PdfPageTreeCount* count) {
    QStringList repairs;
    PdfPageTreeCount counted;
    PdfPageTreeCount& tree = count ? *count : counted;
    tree = {};
    if (!pdf.getRoot().isDictionary())
        return repairs;
    PageTreeRepair(pdf, repairs, tree).run();
    FieldTreeRepair(pdf, repairs).run();
    OutlineRepair(pdf, repairs).run();
    return repairs;
}

bool PdfPageTreeIsWalkable(QPDF& pdf) {
    QPDFObjectHandle root = pdf.getRoot().getKey("/Pages");
    if (!root.isDictionary())
        return true; // nothing below it to walk
    if (root.hasKey("/Parent"))
        return false; // qpdf looks for the root up that way
    // The entries of each node from the root down to the one looked at,
    // and the next of each to look at.
    std::vector<std::pair<std::vector<QPDFObjectHandle>, size_t>> path;
    std::set<QPDFObjGen> nodes;
    const auto enter = [&](QPDFObjectHandle node) {
        if (node.isIndirect() && !nodes.insert(node.getObjGen()).second)
            return false;
        path.emplace_back(node.getKey("/Kids").getArrayAsVector(), 0);
        return path.size() <= kMaxPlainDepth + 1;
    };
    if (root.getKey("/Kids").isArray() && !enter(root))
        return false;
    while (!path.empty()) {
        auto& [kids, next] = path.back();
        if (next == kids.size()) {
            path.pop_back();
            continue;
        }
        QPDFObjectHandle kid = kids[next++];
        if (kid.isDictionary() && kid.getKey("/Kids").isArray() && !enter(kid))
            return false;
    }
    return true;
}

} // namespace platform
