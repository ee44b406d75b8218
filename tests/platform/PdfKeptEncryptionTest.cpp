// The encryption a written file keeps from its source when the source uses
// RC4 under the crypt-filter handler (V4), as `qpdf --force-V4 --use-aes=n`
// makes it: every writer that keeps a source's encryption (save, merge,
// a filter's output protected again) writes RC4 again with the source's
// passwords, permissions and ID where the owner password is known, and
// otherwise AES-128 with the source's /O, /U, /P and ID (the same passwords
// and permissions), which the document says in a note.

#include "PdfFixtures.h"
#include "PdfTestSupport.h"

#include "platform/pdf/PdfAssembly.h"
#include "platform/pdf/PdfDocument.h"

#ifndef POINTERHOLDER_TRANSITION
#define POINTERHOLDER_TRANSITION 4 // qpdf's own pointers, as the program builds them
#endif
#include <qpdf/QPDF.hh>

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>

using namespace platform;
using namespace fixtures;

namespace {

// The values of a file's /Encrypt that make its method, passwords and
// permissions, and the first part of its ID.
struct Encryption {
    long long V = 0, R = 0, P = 0;
    std::string method, streams, strings, O, U, id;
    bool encryptMetadata = true;

    bool operator==(const Encryption&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Encryption& e) {
    return out << "V " << e.V << " R " << e.R << " P " << e.P << " /CFM " << e.method << " /StmF "
               << e.streams << " /StrF " << e.strings << " metadata encrypted "
               << e.encryptMetadata;
}

Encryption EncryptionOf(const QString& path, const QString& password) {
    Encryption e;
    QPDF pdf;
    pdf.setSuppressWarnings(true);
    try {
        pdf.processFile(QFile::encodeName(path).constData(), password.toUtf8().constData());
    } catch (const std::exception& error) {
        ADD_FAILURE() << error.what();
        return e;
    }
    QPDFObjectHandle trailer = pdf.getTrailer();
    QPDFObjectHandle encrypt = trailer.getKey("/Encrypt");
    const auto name = [](QPDFObjectHandle value) {
        return value.isName() ? value.getName() : std::string("none");
    };
    e.V = encrypt.getKey("/V").getIntValue();
    e.R = encrypt.getKey("/R").getIntValue();
    e.P = encrypt.getKey("/P").getIntValue();
    e.method = name(encrypt.getKey("/CF").getKey("/StdCF").getKey("/CFM"));
    e.streams = name(encrypt.getKey("/StmF"));
    e.strings = name(encrypt.getKey("/StrF"));
    e.O = encrypt.getKey("/O").getStringValue();
    e.U = encrypt.getKey("/U").getStringValue().substr(0, 16); // the rest is padding
    e.id = trailer.getKey("/ID").getArrayItem(0).getStringValue();
    QPDFObjectHandle metadata = encrypt.getKey("/EncryptMetadata");
    e.encryptMetadata = !metadata.isBool() || metadata.getBoolValue();
    return e;
}

TEST(PdfKeptEncryption, Rc4UnderACryptFilterIsWrittenAgainOrAsAes128WithTheSamePasswords) {
    struct Case {
        const char* name;
        QString user, owner;
        QStringList options; // of qpdf --encrypt
        QString opening;     // the password the document is opened with
        bool rc4;            // false: AES-128 with the source's /O, /U, /P and ID
    };
    const Case cases[] = {
        {"no user password, opened without the owner's", "", "owner", {}, "", false},
        {"a user password, opened with it", "user", "owner", {}, "user", false},
        {"restricted, opened without the owner's",
         "",
         "owner",
         {"--print=low", "--modify=none", "--extract=n"},
         "",
         false},
        {"no user password, opened with the owner's", "", "owner", {}, "owner", true},
        {"no password at all", "", "", {}, "", true},
        {"restricted, opened with the owner's",
         "user",
         "owner",
         {"--print=low", "--modify=none", "--extract=n"},
         "owner",
         true},
        {"cleartext metadata, opened with the owner's",
         "",
         "owner",
         {"--cleartext-metadata"},
         "owner",
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        const QString plain = dir.filePath("plain.pdf"), in = dir.filePath("in.pdf");
        ASSERT_TRUE(WritePdfFixture(plain, PdfFixtureOfPages(2)));
        ASSERT_TRUE(QpdfEncryptRc4UnderV4(plain, in, c.user, c.owner, c.options));
        auto doc = pdftest::OpenOk(in, c.opening);
        ASSERT_TRUE(doc);
        EXPECT_TRUE(doc->encryptionNotKept().isEmpty()) << doc->encryptionNotKept().toStdString();
        // The note names the user's file, and only for the method changed.
        EXPECT_EQ(doc->encryptionChange().contains("“in.pdf”"), !c.rc4)
            << doc->encryptionChange().toStdString();
        PdfPagePictures pictures(1);
        pictures[0].push_back(
            {pdftest::QuadrantPicture(QSize(8, 8), Qt::blue, Qt::red), QRectF(0, 0, 20, 20)});
        const std::pair<const char*, std::function<bool(const QString&, QString&)>> writers[] = {
            {"save",
             [&](const QString& out, QString& message) {
                 const PdfWriteResult written = doc->write(out, pictures);
                 message = written.message;
                 return written.ok;
             }},
            {"merge",
             [&](const QString& out, QString& message) {
                 const PdfAssemblyResult written = PdfAssemble({{doc.get(), pictures}}, out, {});
                 message = written.message;
                 EXPECT_EQ(written.note, doc->encryptionChange());
                 return written.ok;
             }},
            {"filtered copy protected again",
             [&](const QString& out, QString& message) {
                 const PdfWriteResult written = doc->writeProtectedCopy(plain, out);
                 message = written.message;
                 return written.ok;
             }},
        };
        const Encryption source = EncryptionOf(in, c.opening);
        ASSERT_EQ(source.method, "/V2");
        Encryption expected = source;
        if (!c.rc4)
            expected.method = "/AESV2";
        for (const auto& [writer, write] : writers) {
            SCOPED_TRACE(writer);
            const QString out = dir.filePath(QString("%1.pdf").arg(writer));
            QString message;
            ASSERT_TRUE(write(out, message)) << message.toStdString();
            EXPECT_EQ(EncryptionOf(out, c.opening), expected);
            EXPECT_EQ(pdftest::QpdfCheckFailure(out, false, c.user).toStdString(), "");
            EXPECT_TRUE(PdfDocument::open(out, c.user).ok());
            EXPECT_EQ(QpdfShowEncryption(out, c.opening).remove("RC4").remove("AESv2"),
                      QpdfShowEncryption(in, c.opening).remove("RC4").remove("AESv2"));
        }
    }
}

} // namespace
