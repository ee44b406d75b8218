#pragma once

// A written PDF's page as a viewer shows it: pdftoppm with -cropbox, at 72
// dpi, so that one pixel is one point of the displayed page, origin at its
// displayed top-left corner.

#include <QImage>
#include <QProcess>
#include <QString>
#include <QStringList>

namespace fixtures {

// Page `index` (0-based) of `path`; a null image when pdftoppm fails.
inline QImage ViewerRender(const QString& path, int index, const QString& password = {}) {
    const QString stem = path + QStringLiteral("-view");
    const QString page = QString::number(index + 1);
    QProcess pdftoppm;
    QStringList args{"-cropbox", "-r", "72", "-png", "-singlefile", "-f", page, "-l", page};
    if (!password.isEmpty())
        args << "-upw" << password;
    pdftoppm.start("pdftoppm", args << path << stem);
    if (!pdftoppm.waitForFinished(60000) || pdftoppm.exitCode() != 0)
        return {};
    return QImage(stem + ".png");
}

} // namespace fixtures
