#pragma once

// The source of the page extraction tests: six pages reading "Page 1" to
// "Page 6", a link on page 5 to page 6, a filled form field on page 6, the
// whole encrypted with AES-256 and the user password "user".

#include "PdfOutlineFixtures.h"
#include "ProgramFixture.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

namespace extraction {

inline const QString kPassword = QStringLiteral("user");

inline bool WriteSource(const QString& path) {
    using namespace fixtures;
    PdfFixture fixture = PdfFixtureOfPages(6);
    for (int i = 0; i < 6; ++i)
        fixture.pages[static_cast<size_t>(i)].text = QStringLiteral("Page %1").arg(i + 1);
    const QString plain = path + QStringLiteral(".plain.pdf");
    if (!WritePdfFixture(plain, fixture) || !AddPdfFixtureLink(plain, 4, 5) ||
        !AddPdfFixtureTextField(plain, 5, QStringLiteral("note"), QStringLiteral("kept")))
        return false;
    QProcess qpdf;
    qpdf.start("qpdf", {"--encrypt", kPassword, "owner", "256", "--", plain, path});
    const bool ok = qpdf.waitForFinished(60000) && qpdf.exitCode() == 0;
    QFile::remove(plain);
    return ok;
}

inline QByteArray Sha256(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256);
}

// The text of a PDF as pdftotext reads it.
inline QString PdfText(const QString& path) {
    QProcess text;
    text.start("pdftotext", {path, "-"});
    text.waitForFinished(60000);
    return QString::fromUtf8(text.readAllStandardOutput());
}

inline QStringList FilesIn(const QString& folder) {
    return QDir(folder).entryList(QDir::Files | QDir::NoDotAndDotDot, QDir::Name);
}

} // namespace extraction
