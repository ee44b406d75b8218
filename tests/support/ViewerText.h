#pragma once

// The text a viewer reads from a written PDF's page: pdftotext's.

#include <QProcess>
#include <QString>

namespace fixtures {

// The text of page `page` (from 1) of `path`; empty when pdftotext fails.
inline QString ViewerText(const QString& path, int page = 1) {
    QProcess pdftotext;
    const QString number = QString::number(page);
    pdftotext.start(QStringLiteral("pdftotext"), {"-f", number, "-l", number, path, "-"});
    if (!pdftotext.waitForFinished(60000))
        return {};
    return QString::fromUtf8(pdftotext.readAllStandardOutput());
}

} // namespace fixtures
