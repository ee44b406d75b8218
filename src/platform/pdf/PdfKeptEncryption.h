#pragma once

// How a written file keeps the encryption of the file its pages come from:
// the same method, the same passwords and permissions, and the first part of
// the source's ID (part of the key for the older methods).
//
// qpdf copies an encryption as it is (copyEncryptionParameters), except under
// the crypt-filter handler (V4), where it always writes AES-128, also for a
// source that uses RC4 there. Such a source is encrypted again with RC4 from
// its passwords instead, which needs both: qpdf recovers the user password
// from the owner password, never the other way round. A source of that kind
// opened without its owner password is written as qpdf copies it: AES-128
// with the source's /O, /U, /P and ID, hence the same passwords and
// permissions (PdfEncryptionChange says so, for the user). One whose
// encryption mixes RC4 with other methods cannot be written again as it is,
// and a write of it is refused rather than made with another method.

#include <QString>

#include <string>

class QPDF;
class QPDFWriter;

namespace platform {

// Why the encryption of `source`, opened with `password`, cannot be written
// again as it is, in words for the user; empty when it can, or when the file
// is not encrypted. Never throws.
QString PdfEncryptionNotKept(QPDF& source, const std::string& password);

// What a write of `source`, opened with `password`, changes in its
// encryption, in words for the user naming the file `sourcePath`: RC4 under
// a crypt filter written as AES-128 (opened without the owner password).
// Empty when the encryption is kept as it is, is refused, or there is none.
// Never throws.
QString PdfEncryptionChange(QPDF& source, const std::string& password, const QString& sourcePath);

// Sets `writer`, which writes `out`, to encrypt it as `source` (opened with
// `password`) is encrypted. Throws std::runtime_error with the reason of
// PdfEncryptionNotKept when it cannot.
void PdfKeepEncryption(QPDFWriter& writer, QPDF& out, QPDF& source, const std::string& password);

} // namespace platform
