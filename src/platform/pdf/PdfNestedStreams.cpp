#include "platform/pdf/PdfNestedStreams.h"

#include "platform/RegularFile.h"
#include "platform/pdf/PdfLibrary.h"

#include <qpdf/Buffer.hh>
#include <qpdf/BufferInputSource.hh>
#include <qpdf/FileInputSource.hh>
#include <qpdf/QPDFTokenizer.hh>
#include <qpdf/QPDFXRefEntry.hh>

#include <algorithm>
#include <cstdio>
#include <exception>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <unistd.h>
#include <utility>
#include <vector>

namespace platform {

namespace {

// More data than a picture written inside another object is believed to
// hold; a larger one is left as it is.
constexpr long long kMaxData = 64LL * 1024 * 1024;
// More tokens than the object holding a page's resources has.
constexpr int kMaxTokens = 1000000;

using Path = std::vector<std::string>; // the keys from an object to a dictionary in it

// The key qpdf gives a value it found where a key belongs.
bool isMadeUpKey(const std::string& key) {
    return key.rfind("/QPDFFake", 0) == 0;
}

// qpdf's input over the file: its bytes when it was read whole, else a
// descriptor of its own on the opened file (never the file's name).
class FileText {
public:
    explicit FileText(const PdfInput& input) {
        if (input.whole) {
            buffer_ = std::make_unique<Buffer>(
                reinterpret_cast<unsigned char*>(const_cast<char*>(input.bytes.constData())),
                static_cast<size_t>(input.bytes.size()));
            source_ = std::make_shared<BufferInputSource>("file", buffer_.get(), false);
            return;
        }
        const int fd = input.file ? input.file->reopen() : -1;
        FILE* stream = fd >= 0 ? ::fdopen(fd, "rb") : nullptr;
        if (!stream && fd >= 0)
            ::close(fd);
        if (stream)
            source_ = std::make_shared<FileInputSource>("file", stream, true);
    }

    bool ok() const { return source_ != nullptr; }
    const std::shared_ptr<InputSource>& input() { return source_; }

    // At most `count` bytes from `offset`.
    std::string read(qpdf_offset_t offset, size_t count) {
        std::string bytes(count, '\0');
        source_->seek(offset, SEEK_SET);
        size_t done = 0;
        while (done < count) {
            const size_t now = source_->read(bytes.data() + done, count - done);
            if (now == 0)
                break;
            done += now;
        }
        bytes.resize(done);
        return bytes;
    }

    // The offset after the end of line that follows "stream" (read last).
    qpdf_offset_t afterEndOfLine() {
        const qpdf_offset_t at = source_->tell();
        const std::string next = read(at, 2);
        if (next.rfind("\r\n", 0) == 0)
            return at + 2;
        return at + (!next.empty() && (next[0] == '\n' || next[0] == '\r') ? 1 : 0);
    }

    // Moves past the "endstream" that ends the data from `from`; false when
    // there is none within reach.
    bool passData(qpdf_offset_t from) {
        constexpr size_t kChunk = 64 * 1024;
        constexpr size_t kKeyword = 9; // "endstream"
        std::string window;
        qpdf_offset_t start = from; // of the window
        while (start - from < kMaxData) {
            const std::string more =
                read(start + static_cast<qpdf_offset_t>(window.size()), kChunk);
            if (more.empty())
                return false;
            window += more;
            if (const size_t hit = window.find("endstream"); hit != std::string::npos) {
                source_->seek(start + static_cast<qpdf_offset_t>(hit + kKeyword), SEEK_SET);
                return true;
            }
            const size_t keep = std::min(window.size(), kKeyword - 1);
            start += static_cast<qpdf_offset_t>(window.size() - keep);
            window.erase(0, window.size() - keep);
        }
        return false;
    }

private:
    std::unique_ptr<Buffer> buffer_; // over the file's bytes, not owning them
    std::shared_ptr<InputSource> source_;
};

// Reads the object at `offset` token by token, as written, and gives where
// the data of each stream written inside its dictionary at `path` begins,
// by the key it stands under. The data of every stream in the object is
// passed over, never read as tokens.
class NestedData {
public:
    NestedData(FileText& text, const Path& path) : text_(text), path_(path) {}

    std::map<std::string, qpdf_offset_t> find(qpdf_offset_t offset) {
        std::map<std::string, qpdf_offset_t> found;
        text_.input()->seek(offset, SEEK_SET);
        tokenizer_.allowEOF();
        if (next().getType() != QPDFTokenizer::tt_integer ||
            next().getType() != QPDFTokenizer::tt_integer || !isWord(next(), "obj"))
            return found;
        std::string closedUnder; // the key of the target dictionary just closed
        for (int n = 0; n < kMaxTokens; ++n) {
            const QPDFTokenizer::Token token = next();
            if (token.getType() == QPDFTokenizer::tt_eof)
                break;
            if (isWord(token, "stream")) {
                const qpdf_offset_t data = text_.afterEndOfLine();
                if (!closedUnder.empty())
                    found.emplace(closedUnder, data);
                closedUnder.clear();
                if (!text_.passData(data))
                    break;
                continue;
            }
            closedUnder.clear();
            if (!step(token, closedUnder))
                break; // the object's end
        }
        return found;
    }

private:
    struct Frame {
        bool dict;
        Path path;         // of the frame from the object
        bool atKey = true; // a dictionary's next token is a key
        std::string key;   // the key last read
    };

    QPDFTokenizer::Token next() {
        return tokenizer_.readToken(text_.input(), "nested stream", true);
    }

    static bool isWord(const QPDFTokenizer::Token& token, const char* word) {
        return token.getType() == QPDFTokenizer::tt_word && token.getValue() == word;
    }

    // Follows one token; sets `closedUnder` when it closes a dictionary that
    // is a value of the one at the path. False at the object's end.
    bool step(const QPDFTokenizer::Token& token, std::string& closedUnder) {
        switch (token.getType()) {
        case QPDFTokenizer::tt_dict_open:
        case QPDFTokenizer::tt_array_open: {
            Path path;
            if (!frames_.empty()) {
                const Frame& parent = frames_.back();
                path = parent.path;
                path.push_back(parent.dict && !parent.atKey ? parent.key : std::string("[]"));
            }
            frames_.push_back(
                {token.getType() == QPDFTokenizer::tt_dict_open, std::move(path), true, {}});
            return true;
        }
        case QPDFTokenizer::tt_dict_close:
        case QPDFTokenizer::tt_array_close: {
            if (frames_.empty())
                return true; // a stray one
            const bool dict = frames_.back().dict;
            frames_.pop_back();
            if (frames_.empty())
                return false;
            Frame& parent = frames_.back();
            if (dict && parent.dict && !parent.atKey && parent.path == path_)
                closedUnder = parent.key;
            parent.atKey = true;
            return true;
        }
        case QPDFTokenizer::tt_name:
            if (!frames_.empty() && frames_.back().dict && frames_.back().atKey) {
                frames_.back().key = token.getValue();
                frames_.back().atKey = false;
                return true;
            }
            break;
        default:
            break;
        }
        // A value (the parts of a reference each count as one), or a token
        // where a key belongs, which readers pass over.
        if (!frames_.empty())
            frames_.back().atKey = true;
        return true;
    }

    FileText& text_;
    const Path& path_;
    QPDFTokenizer tokenizer_;
    std::vector<Frame> frames_;
};

class NestedStreams {
public:
    NestedStreams(QPDF& pdf, const PdfInput& input) : pdf_(pdf), input_(input) {}

    // What was repaired, so far when a run throws.
    const QStringList& repairs() const { return repairs_; }

    void run() {
        // Up each page's /Parent chain to its end, however long: each node
        // is looked at once, so that the chains of all the pages together
        // (or one that loops) cost no more than the nodes there are.
        for (QPDFObjectHandle page : pdf_.getAllPages()) {
            for (QPDFObjectHandle node = page; node.isDictionary(); node = node.getKey("/Parent")) {
                if (node.isIndirect() && !visited_.insert(node.getObjGen()).second)
                    break; // its nodes above were looked at with another page
                keepStreamsOf(node);
            }
        }
    }

private:
    // The /XObject resources of a page or a page-tree node, and the object
    // written in the file that holds them, with their path in it.
    void keepStreamsOf(QPDFObjectHandle holder) {
        QPDFObjectHandle owner = holder;
        Path path = {"/Resources", "/XObject"};
        QPDFObjectHandle resources = holder.getKey("/Resources");
        if (resources.isIndirect()) {
            if (!visited_.insert(resources.getObjGen()).second)
                return;
            owner = resources;
            path = {"/XObject"};
        }
        if (!resources.isDictionary())
            return;
        QPDFObjectHandle xobjects = resources.getKey("/XObject");
        if (xobjects.isIndirect()) {
            if (!visited_.insert(xobjects.getObjGen()).second)
                return;
            owner = xobjects;
            path = {};
        }
        if (xobjects.isDictionary())
            keepStreamsIn(xobjects, owner, path);
    }

    // Each dictionary of `xobjects` that stands where a stream belongs, and
    // that the file has as a stream.
    void keepStreamsIn(QPDFObjectHandle xobjects, QPDFObjectHandle owner, const Path& path) {
        std::vector<std::string> keys;
        for (auto& [key, value] : xobjects.ditems()) {
            if (value.isDictionary() && !value.isIndirect() && !isMadeUpKey(key))
                keys.push_back(key);
        }
        const qpdf_offset_t offset = keys.empty() ? -1 : offsetInFile(owner);
        if (offset < 0 || !text())
            return;
        const std::map<std::string, qpdf_offset_t> data = NestedData(*text_, path).find(offset);
        bool kept = false;
        for (const std::string& key : keys) {
            const auto at = data.find(key);
            if (at == data.end() || !keepStream(xobjects, key, at->second))
                continue;
            kept = true;
            repairs_ << QStringLiteral("object %1: the picture %2 written inside it is read as a "
                                       "stream of its own")
                            .arg(owner.getObjectID())
                            .arg(QString::fromStdString(key.substr(1)));
        }
        if (!kept)
            return;
        // What qpdf made of the keyword and the data goes.
        for (const std::string& key : xobjects.getKeys()) {
            if (isMadeUpKey(key))
                xobjects.removeKey(key);
        }
    }

    // Where the file has `owner` as written: where the cross-reference
    // table puts it, not in an object stream; -1 for none.
    qpdf_offset_t offsetInFile(QPDFObjectHandle owner) {
        if (!owner.isIndirect())
            return -1;
        if (xref_.empty())
            xref_ = pdf_.getXRefTable();
        const auto entry = xref_.find(owner.getObjGen());
        return entry != xref_.end() && entry->second.getType() == 1 ? entry->second.getOffset()
                                                                    : -1;
    }

    FileText* text() {
        if (!text_)
            text_ = std::make_unique<FileText>(input_);
        return text_->ok() ? text_.get() : nullptr;
    }

    // Replaces the dictionary under `key` with a stream of it and the data
    // from `start`: /Length bytes, then "endstream", as poppler reads them.
    // False when the file does not hold that.
    bool keepStream(QPDFObjectHandle xobjects, const std::string& key, qpdf_offset_t start) {
        QPDFObjectHandle dict = xobjects.getKey(key);
        QPDFObjectHandle length = dict.getKey("/Length");
        if (!length.isInteger() || length.getIntValue() < 0 || length.getIntValue() > kMaxData)
            return false;
        const auto count = static_cast<size_t>(length.getIntValue());
        constexpr size_t kEnd = 64; // room for an end of line and "endstream"
        const std::string bytes = text_->read(start, count + kEnd);
        if (bytes.size() < count)
            return false;
        const size_t after = bytes.find_first_not_of(" \t\r\n\f", count);
        if (after == std::string::npos || bytes.compare(after, 9, "endstream") != 0)
            return false;
        QPDFObjectHandle stream = QPDFObjectHandle::newStream(&pdf_);
        QPDFObjectHandle streamDict = dict.shallowCopy();
        streamDict.removeKey("/Length");
        stream.replaceDict(streamDict);
        stream.replaceStreamData(bytes.substr(0, count), streamDict.getKey("/Filter"),
                                 streamDict.getKey("/DecodeParms"));
        xobjects.replaceKey(key, stream);
        return true;
    }

    QPDF& pdf_;
    const PdfInput& input_;
    std::unique_ptr<FileText> text_; // opened when first needed
    std::set<QPDFObjGen> visited_;   // pages, nodes and resource objects looked at
    std::map<QPDFObjGen, QPDFXRefEntry> xref_;
    QStringList repairs_;
};

} // namespace

QStringList PdfKeepNestedStreams(QPDF& pdf, const PdfInput& input) {
    // A file that qpdf read without a warning holds no stream inside another
    // object, and costs nothing here.
    if (!pdf.anyWarnings() || pdf.isEncrypted())
        return {};
    NestedStreams streams(pdf, input);
    try {
        streams.run();
    } catch (const std::exception& e) {
        qCWarning(lcPdf) << "Streams written inside other objects were not all read:" << e.what();
    }
    return streams.repairs();
}

} // namespace platform
