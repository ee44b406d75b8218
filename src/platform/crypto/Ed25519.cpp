/*
 * Checks Ed25519 signatures and fingerprints public keys through OpenSSL. Both entry points parse
 * the PEM with the same reader, which gives null for anything but an Ed25519 public key, and turn
 * that null into false or an empty string. No state is kept between calls, and owning pointers
 * free the OpenSSL objects on early returns too.
 */
#include "platform/crypto/Ed25519.h"

#include <QCryptographicHash>

#include <openssl/bio.h>
#include <openssl/evp.h>
#include <openssl/pem.h>

#include <memory>

namespace platform {

namespace {

struct KeyDeleter {
    void operator()(EVP_PKEY* key) const { EVP_PKEY_free(key); }
};
struct ContextDeleter {
    void operator()(EVP_MD_CTX* context) const { EVP_MD_CTX_free(context); }
};
struct BioDeleter {
    void operator()(BIO* bio) const { BIO_free(bio); }
};

using Key = std::unique_ptr<EVP_PKEY, KeyDeleter>;

Key ReadEd25519Key(const QByteArray& pem) {
    // The BIO reads the bytes of `pem` in place without copying them, so `pem` must outlive it.
    std::unique_ptr<BIO, BioDeleter> bio(
        BIO_new_mem_buf(pem.constData(), static_cast<int>(pem.size())));
    if (!bio)
        return nullptr;
    Key key(PEM_read_bio_PUBKEY(bio.get(), nullptr, nullptr, nullptr));
    // PEM_read_bio_PUBKEY accepts other key types too, such as RSA, so the type is checked here.
    if (!key || EVP_PKEY_get_id(key.get()) != EVP_PKEY_ED25519)
        return nullptr;
    return key;
}

} // namespace

bool VerifyEd25519(const QByteArray& publicKeyPem, const QByteArray& message,
                   const QByteArray& signature) {
    constexpr int kSignatureBytes = 64;
    if (signature.size() != kSignatureBytes)
        return false;
    const Key key = ReadEd25519Key(publicKeyPem);
    if (!key)
        return false;
    std::unique_ptr<EVP_MD_CTX, ContextDeleter> context(EVP_MD_CTX_new());
    // The digest stays null because Ed25519 does its own hashing; naming one makes the init fail.
    if (!context || EVP_DigestVerifyInit(context.get(), nullptr, nullptr, nullptr, key.get()) != 1)
        return false;
    // Compared with 1 because failures may be 0 or negative, and a negative value would convert to
    // true.
    return EVP_DigestVerify(context.get(),
                            reinterpret_cast<const unsigned char*>(signature.constData()),
                            static_cast<size_t>(signature.size()),
                            reinterpret_cast<const unsigned char*>(message.constData()),
                            static_cast<size_t>(message.size())) == 1;
}

QString Ed25519Fingerprint(const QByteArray& publicKeyPem) {
    const Key key = ReadEd25519Key(publicKeyPem);
    if (!key)
        return {};
    unsigned char raw[32];
    size_t length = sizeof raw;
    if (EVP_PKEY_get_raw_public_key(key.get(), raw, &length) != 1)
        return {};
    // Hashing the raw key rather than the PEM text keeps the fingerprint the same when only line
    // breaks differ; 32 hash bytes give 64 hex digits.
    return QString::fromLatin1(
        QCryptographicHash::hash(
            QByteArray(reinterpret_cast<const char*>(raw), static_cast<qsizetype>(length)),
            QCryptographicHash::Sha256)
            .toHex());
}

} // namespace platform
