#include "platform/pdf/PdfContentDecoding.h"

#include "platform/pdf/PdfLibrary.h"

#include <qpdf/Buffer.hh>
#include <qpdf/Pl_String.hh>
#include <qpdf/QPDF.hh>

#include <exception>
#include <memory>

namespace platform {

namespace {

// The filters of `stream` (one name or an array of them) as an array of
// names of no document (qpdf keeps an object to the document it was read
// from); null when one is no name.
QPDFObjectHandle filterNames(QPDFObjectHandle stream) {
    QPDFObjectHandle filters = stream.getDict().getKey("/Filter");
    if (filters.isName())
        filters = QPDFObjectHandle::newArray({filters});
    QPDFObjectHandle names = QPDFObjectHandle::newArray();
    for (QPDFObjectHandle filter : filters.aitems()) {
        if (!filter.isName())
            return QPDFObjectHandle::newNull();
        names.appendItem(QPDFObjectHandle::newName(filter.getName()));
    }
    return names;
}

// Decodes the stored bytes of `stream` with its filters and their defaults,
// by qpdf's own filters, through a stream of a document of its own: the
// stream's document is only read.
bool pipeWithoutParms(QPDFObjectHandle stream, Pipeline& into) {
    QPDFObjectHandle filters = filterNames(stream);
    if (filters.isNull())
        return false;
    const std::shared_ptr<Buffer> stored = stream.getRawStreamData();
    QPDF scratch;
    scratch.emptyPDF();
    scratch.setSuppressWarnings(true);
    QPDFObjectHandle copy = QPDFObjectHandle::newStream(&scratch);
    copy.replaceStreamData(
        std::string(reinterpret_cast<const char*>(stored->getBuffer()), stored->getSize()), filters,
        QPDFObjectHandle::newNull());
    return copy.pipeStreamData(&into, 0, qpdf_dl_specialized);
}

} // namespace

bool PdfHasParmsReadersIgnore(QPDFObjectHandle stream) {
    if (!stream.isStream())
        return false;
    QPDFObjectHandle dict = stream.getDict();
    QPDFObjectHandle filters = dict.getKey("/Filter");
    QPDFObjectHandle parms = dict.getKey("/DecodeParms");
    if (parms.isNull())
        return false;
    if (filters.isArray())
        return !parms.isArray();
    return filters.isName() && !parms.isDictionary();
}

bool PdfPipeDecoded(QPDFObjectHandle stream, Pipeline& into) {
    if (!stream.isStream())
        return false;
    try {
        if (PdfHasParmsReadersIgnore(stream))
            return pipeWithoutParms(stream, into);
        return stream.pipeStreamData(&into, 0, qpdf_dl_specialized);
    } catch (const std::exception& e) {
        qCDebug(lcPdf) << "Page content could not be decoded:" << e.what();
        return false;
    }
}

bool PdfAppendDecoded(QPDFObjectHandle stream, std::string& content) {
    const size_t start = content.size();
    if (!content.empty() && content.back() != '\n')
        content += '\n';
    Pl_String into("content", nullptr, content);
    if (PdfPipeDecoded(stream, into))
        return true;
    content.resize(start);
    return false;
}

} // namespace platform
