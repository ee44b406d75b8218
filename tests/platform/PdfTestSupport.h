#pragma once

// Helpers shared by the PDF layer's tests.

#include "QpdfCheck.h"

#include "platform/pdf/PdfDocument.h"

#include <QColor>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QString>

#include <gtest/gtest.h>

#include <memory>

namespace pdftest {

using fixtures::QpdfCheckFailure;

// A message of `qpdf --check` reduced to its kind: what went wrong, not
// where. A message reads "WARNING: <file><place>: <what>"; the file and the
// place ("(object 12 0, offset 345)", a page's content stream) are left out,
// object and stream numbers in what remains too, and every other number
// reads "#", so that a fault of the input that the output carries over,
// renumbered or reached through a page's content array, reads alike in both.
inline QString QpdfCheckMessageKind(QString line, const QString& path) {
    static const QRegularExpression object(QStringLiteral("\\b(object|stream) \\d+( \\d+)?"));
    static const QRegularExpression number(QStringLiteral("\\d+"));
    const qsizetype severity = line.indexOf(QLatin1Char(':'));
    QString what = line.mid(severity + 1);
    what.replace(path, QString());
    const qsizetype place = what.indexOf(QStringLiteral(": "));
    if (place >= 0)
        what = what.mid(place + 2);
    what.replace(object, QStringLiteral("\\1"));
    what.replace(number, QStringLiteral("#"));
    return line.left(severity + 1) + QLatin1Char(' ') + what.simplified();
}

// The kinds of the messages of `qpdf --check` on a file, opened with
// `password` when it has one.
inline QStringList QpdfCheckMessageKinds(const QString& path, const QString& password = {}) {
    QProcess qpdf;
    qpdf.start("qpdf", {"--check", "--password=" + password, path});
    if (!qpdf.waitForFinished(60000))
        return {"qpdf --check did not finish"};
    const QString text =
        QString::fromUtf8(qpdf.readAllStandardOutput() + qpdf.readAllStandardError());
    QStringList kinds;
    for (const QString& line : text.split('\n')) {
        if (!line.startsWith("WARNING:") && !line.startsWith("ERROR:"))
            continue;
        kinds << QpdfCheckMessageKind(line, path);
    }
    if (qpdf.exitCode() == 2 && kinds.isEmpty())
        kinds << text.trimmed();
    return kinds;
}

// What `qpdf --check` reports on `output` and not on `input`: empty when a
// write added no error. A page content stream qpdf cannot decode is no new
// fault when the input already had streams it could not decode: qpdf names
// it only once the stream is reachable as a page's content.
inline QString QpdfCheckNewMessages(const QString& input, const QString& output,
                                    const QString& password = {}) {
    const QStringList before = QpdfCheckMessageKinds(input, password);
    const bool brokenStreams = before.join('\n').contains("error decoding stream data");
    QStringList added;
    for (const QString& kind : QpdfCheckMessageKinds(output, password)) {
        const bool brokenContent = kind.contains("errors while decoding content stream");
        if (!before.contains(kind) && !(brokenContent && brokenStreams))
            added << kind;
    }
    return added.join('\n');
}

// Opens a file that must open.
inline std::unique_ptr<platform::PdfDocument> OpenOk(const QString& path,
                                                     const QString& password = {}) {
    platform::PdfOpenResult result = platform::PdfDocument::open(path, password);
    EXPECT_TRUE(result.ok()) << result.message.toStdString();
    return std::move(result.document);
}

// True when the two colours are within `tolerance` per channel.
inline bool Near(QRgb pixel, const QColor& expected, int tolerance = 40) {
    return std::abs(qRed(pixel) - expected.red()) <= tolerance &&
           std::abs(qGreen(pixel) - expected.green()) <= tolerance &&
           std::abs(qBlue(pixel) - expected.blue()) <= tolerance;
}

inline std::string Describe(QRgb pixel) {
    return QColor(pixel).name().toStdString();
}

// A picture of `size` pixels: its top-left quadrant `corner`, the rest `body`,
// so that a render shows where the picture landed and which way it reads.
inline QImage QuadrantPicture(QSize size, const QColor& corner, const QColor& body) {
    QImage image(size, QImage::Format_ARGB32);
    image.fill(body);
    for (int y = 0; y < size.height() / 2; ++y) {
        for (int x = 0; x < size.width() / 2; ++x)
            image.setPixelColor(x, y, corner);
    }
    return image;
}

} // namespace pdftest
