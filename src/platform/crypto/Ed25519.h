#pragma once

// Ed25519 signatures over OpenSSL: checking that a block of bytes was signed
// by the holder of a key, before anything else reads those bytes.

#include <QByteArray>
#include <QString>

namespace platform {

// True when `signature` (64 raw bytes) is a valid Ed25519 signature of
// `message` by the public key in `publicKeyPem` (a PEM "PUBLIC KEY" block).
// Any failure (a key that is no Ed25519 key, a signature of the wrong size)
// is false.
bool VerifyEd25519(const QByteArray& publicKeyPem, const QByteArray& message,
                   const QByteArray& signature);

// The SHA-256 of the raw public key, in hexadecimal, to name the key in logs;
// empty when the PEM holds no Ed25519 key.
QString Ed25519Fingerprint(const QByteArray& publicKeyPem);

} // namespace platform
