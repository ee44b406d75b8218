#include "platform/pdf/PdfContentBalances.h"

#include "platform/pdf/PdfContentDecoding.h"
#include "platform/pdf/PdfLibrary.h"
#include "platform/pdf/PdfPage.h"
#include "platform/pdf/PdfSource.h"

#include <qpdf/Pl_Flate.hh>
#include <qpdf/Pl_String.hh>
#include <qpdf/QPDFPageObjectHelper.hh>

#include <QtConcurrent/QtConcurrentMap>

#include <algorithm>
#include <string>
#include <utility>

namespace platform {

namespace {

// One content stream as stored, and whether it is to be inflated.
struct StoredStream {
    std::string bytes;
    bool flate = false;
};
using StoredContent = std::vector<StoredStream>;

// Whether `stream` is stored as is or plainly deflated: the only cases the
// workers decode themselves.
std::optional<bool> isFlate(QPDFObjectHandle stream) {
    QPDFObjectHandle dict = stream.getDict();
    if (dict.hasKey("/F"))
        return std::nullopt; // data in an outside file
    QPDFObjectHandle parms = dict.getKey("/DecodeParms");
    QPDFObjectHandle filter = dict.getKey("/Filter");
    if (filter.isArray() && filter.getArrayNItems() == 1) {
        filter = filter.getArrayItem(0);
        if (parms.isArray() && parms.getArrayNItems() == 1)
            parms = parms.getArrayItem(0);
    }
    if (!parms.isNull())
        return std::nullopt;
    if (filter.isNull())
        return false;
    if (filter.isNameAndEquals("/FlateDecode"))
        return true;
    return std::nullopt;
}

// The page's content streams as stored; nothing when one of them is not
// one the workers can decode.
std::optional<StoredContent> readStored(QPDFObjectHandle contents) {
    std::vector<QPDFObjectHandle> streams;
    if (contents.isStream())
        streams.push_back(contents);
    else if (contents.isArray())
        streams = contents.getArrayAsVector();
    else
        return std::nullopt;
    StoredContent stored;
    for (QPDFObjectHandle& stream : streams) {
        const std::optional<bool> flate = stream.isStream() ? isFlate(stream) : std::nullopt;
        if (!flate)
            return std::nullopt;
        StoredStream& into = stored.emplace_back();
        into.flate = *flate;
        Pl_String bytes("stored content", nullptr, into.bytes);
        bool filtered = false;
        if (!stream.pipeStreamData(&bytes, &filtered, 0, qpdf_dl_none, true))
            return std::nullopt;
    }
    return stored;
}

// Appends `bytes` inflated to `content`; false when zlib had to warn. The
// output goes in small pieces: every worker thread that inflates keeps the
// memory it once took for it.
bool inflateInto(const std::string& bytes, std::string& content) {
    constexpr unsigned kPiece = 4096;
    bool warned = false;
    Pl_String into("content", nullptr, content);
    Pl_Flate inflate("content inflate", &into, Pl_Flate::a_inflate, kPiece);
    inflate.setWarnCallback([&warned](char const*, int) { warned = true; });
    inflate.write(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
    inflate.finish();
    return !warned;
}

// The content as qpdf pipes it: the streams decoded, a newline after each
// but the last whose data does not end with one (an empty one included).
// Nothing when a stream does not inflate cleanly: qpdf decides then what it
// reads.
std::optional<std::string> decode(const StoredContent& stored) {
    std::string content;
    bool newline = false;
    try {
        for (const StoredStream& stream : stored) {
            if (newline)
                content += '\n';
            const size_t start = content.size();
            if (!stream.flate) {
                content += stream.bytes;
            } else if (!inflateInto(stream.bytes, content)) {
                return std::nullopt;
            }
            newline = content.size() == start || content.back() != '\n';
        }
    } catch (const std::exception&) {
        return std::nullopt;
    }
    return content;
}

std::optional<PdfStateBalance> balanceOfStored(const std::optional<StoredContent>& stored) {
    if (!stored)
        return std::nullopt;
    const std::optional<std::string> content = decode(*stored);
    if (!content)
        return std::nullopt;
    return PdfContentStateBalance(*content);
}

QPDFPageObjectHelper pageObject(const PdfPage& page) {
    return page.source()->pageObject(page.sourceIndex());
}

// The balance of the page's content as readers decode it, on this thread:
// the streams that decode, joined as qpdf joins them. Content with a stream
// that does not decode is never clean: the writer keeps that stream apart
// from the others (PdfPageWriter.h).
PdfStateBalance balanceReadHere(const PdfPage& page) {
    std::string content;
    bool whole = true;
    try {
        for (QPDFObjectHandle& stream : pageObject(page).getPageContents())
            whole = PdfAppendDecoded(stream, content) && whole;
    } catch (const std::exception& e) {
        qCDebug(lcPdf) << "Page content could not be read through:" << e.what();
        whole = false;
    }
    PdfStateBalance balance = PdfContentStateBalance(content);
    balance.clean = balance.clean && whole;
    return balance;
}

} // namespace

PdfContentBalances::PdfContentBalances(const std::vector<PdfPage*>& pages) : pages_(pages) {
    // Waking the worker threads costs more than tokenising a few pages: a
    // document of one or two pages (each piece of an extraction) stays here.
    constexpr size_t kWorthWorkers = 8;
    const auto needed = static_cast<size_t>(std::count_if(
        pages_.begin(), pages_.end(), [](const PdfPage* page) { return page != nullptr; }));
    if (needed < kWorthWorkers)
        return;
    QList<std::optional<StoredContent>> stored;
    for (size_t i = 0; i < pages_.size(); ++i) {
        if (!pages_[i])
            continue;
        started_.push_back(i);
        try {
            stored.append(readStored(pageObject(*pages_[i]).getObjectHandle().getKey("/Contents")));
        } catch (const std::exception&) {
            stored.append(std::nullopt); // read again, and reported, when taken
        }
    }
    found_ = QtConcurrent::mapped(std::move(stored), balanceOfStored);
}

// A run left early (the write failed) is let finish before its pages go.
PdfContentBalances::~PdfContentBalances() {
    found_.waitForFinished();
}

std::vector<PdfStateBalance> PdfContentBalances::take() {
    std::vector<PdfStateBalance> balances(pages_.size());
    if (started_.empty()) {
        for (size_t i = 0; i < pages_.size(); ++i) {
            if (pages_[i])
                balances[i] = balanceReadHere(*pages_[i]);
        }
        return balances;
    }
    // Each result in turn, as it is ready: building the list of them all
    // (results()) makes GCC 12 at -O3 warn, wrongly, of a value read before
    // it is set.
    for (size_t k = 0; k < started_.size(); ++k) {
        const size_t i = started_[k];
        std::optional<PdfStateBalance> balance = found_.resultAt(static_cast<int>(k));
        balances[i] = balance ? std::move(*balance) : balanceReadHere(*pages_[i]);
    }
    return balances;
}

} // namespace platform
