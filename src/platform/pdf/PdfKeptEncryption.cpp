#include "platform/pdf/PdfKeptEncryption.h"

#include "platform/pdf/PdfLibrary.h"

#include <qpdf/Constants.h>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFWriter.hh>

#include <QCoreApplication>

#include <stdexcept>

namespace platform {

namespace {

QString tr(const char* text) {
    return QCoreApplication::translate("platform::PdfKeptEncryption", text);
}

// The key length qpdf writes under the crypt-filter handler: 128 bits.
constexpr int kKeyBytes = 16;

// What writing a source's encryption again takes.
struct Rewrite {
    bool copied = true;   // qpdf copies it (as it is, or RC4 turned into AES-128)
    bool changed = false; // RC4 written as AES-128, the passwords and permissions kept
    QString refusal;      // why it cannot be written again; empty when it can
    // Encrypted again with RC4 under a crypt filter: from these.
    std::string userPassword;
    std::string id1;
    int permissions = 0;
    bool encryptMetadata = true;
};

std::string stringOf(QPDFObjectHandle value) {
    return value.isString() ? value.getStringValue() : std::string();
}

std::string firstIdOf(QPDF& pdf) {
    QPDFObjectHandle id = pdf.getTrailer().getKey("/ID");
    return id.isArray() && id.getArrayNItems() > 0 ? stringOf(id.getArrayItem(0)) : std::string();
}

bool startsWith(const std::string& value, const std::string& start, size_t length) {
    return start.size() >= length && value.size() >= length &&
           value.compare(0, length, start, 0, length) == 0;
}

// Bit `bit` of the permissions, numbered from 1 as the PDF format numbers them.
bool allows(int permissions, int bit) {
    return (static_cast<unsigned>(permissions) >> (bit - 1)) & 1U;
}

bool isRc4(QPDF::encryption_method_e method) {
    return method == QPDF::e_rc4;
}

Rewrite rewriteOf(QPDF& source, const std::string& password) {
    Rewrite rewrite;
    int R = 0, P = 0, V = 0;
    QPDF::encryption_method_e stream = QPDF::e_none, strings = QPDF::e_none, files = QPDF::e_none;
    if (!source.isEncrypted(R, P, V, stream, strings, files) || V != 4 ||
        !(isRc4(stream) || isRc4(strings) || isRc4(files)))
        return rewrite;
    rewrite.copied = false;
    const QString cannot = tr("the document's encryption, RC4 under a crypt filter, cannot be "
                              "written again by this program");
    // qpdf writes one method for streams, strings and embedded files alike.
    if (R != 4 || !isRc4(stream) || !isRc4(strings) || !isRc4(files)) {
        rewrite.refusal = cannot;
        return rewrite;
    }
    if (!source.ownerPasswordMatched()) {
        // RC4 cannot be made again without the owner password: qpdf's copy
        // keeps /O, /U, /P and the ID, which the AES-128 key is made from as
        // the RC4 one was, so every password and permission stays as it was.
        rewrite.copied = true;
        rewrite.changed = true;
        return rewrite;
    }
    QPDFObjectHandle encrypt = source.getTrailer().getKey("/Encrypt");
    QPDFObjectHandle metadata = encrypt.getKey("/EncryptMetadata");
    rewrite.encryptMetadata = metadata.isBool() ? metadata.getBoolValue() : true;
    rewrite.userPassword = source.getTrimmedUserPassword();
    rewrite.id1 = firstIdOf(source);
    rewrite.permissions = P;
    // The values the copy's passwords are checked against, made as qpdf will
    // make them: unless they are the source's, the copy would not open with
    // the passwords that open the source (another key length, a password
    // qpdf cannot take as it is).
    std::string O, U;
    QPDF::compute_encryption_O_U(rewrite.userPassword.c_str(), password.c_str(), 4, R, kKeyBytes, P,
                                 rewrite.encryptMetadata, rewrite.id1, O, U);
    if (!startsWith(stringOf(encrypt.getKey("/O")), O, 32) ||
        !startsWith(stringOf(encrypt.getKey("/U")), U, 16))
        rewrite.refusal = cannot;
    return rewrite;
}

} // namespace

QString PdfEncryptionNotKept(QPDF& source, const std::string& password) {
    try {
        return rewriteOf(source, password).refusal;
    } catch (const std::exception& e) {
        // An encryption dictionary qpdf cannot read: the write would fail too.
        return QString::fromUtf8(e.what());
    }
}

QString PdfEncryptionChange(QPDF& source, const std::string& password, const QString& sourcePath) {
    try {
        if (!rewriteOf(source, password).changed)
            return {};
    } catch (const std::exception&) {
        return {}; // PdfEncryptionNotKept tells it
    }
    return tr("The encryption of “%1”, RC4 under a crypt filter, is written as AES-128, with the "
              "same passwords and permissions: without the document's owner password this "
              "program cannot write RC4 there.")
        .arg(PdfDisplayName(sourcePath));
}

void PdfKeepEncryption(QPDFWriter& writer, QPDF& out, QPDF& source, const std::string& password) {
    const Rewrite rewrite = rewriteOf(source, password);
    if (!rewrite.refusal.isEmpty())
        throw std::runtime_error(rewrite.refusal.toStdString());
    if (rewrite.copied) {
        writer.copyEncryptionParameters(source);
        return;
    }
    // qpdf takes the first part of the written ID, which the key is made
    // from, from the document it writes.
    if (!rewrite.id1.empty()) {
        const QPDFObjectHandle id = QPDFObjectHandle::newString(rewrite.id1);
        out.getTrailer().replaceKey("/ID", QPDFObjectHandle::newArray({id, id}));
    }
    const int P = rewrite.permissions;
    const qpdf_r3_print_e print = !allows(P, 3)    ? qpdf_r3p_none
                                  : !allows(P, 12) ? qpdf_r3p_low
                                                   : qpdf_r3p_full;
    writer.setR4EncryptionParametersInsecure(
        rewrite.userPassword.c_str(), password.c_str(), allows(P, 10), allows(P, 5), allows(P, 11),
        allows(P, 6), allows(P, 9), allows(P, 4), print, rewrite.encryptMetadata, false);
}

} // namespace platform
