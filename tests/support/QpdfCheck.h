#pragma once

// `qpdf --check`, an outside judge of whether a written PDF is sound.

#include <QProcess>
#include <QString>

namespace fixtures {

// Runs `qpdf --check` on a file: empty when it passes, else its output.
// `warningsAllowed` accepts warnings (qpdf's exit status 3), for outputs of
// inputs that carry broken streams qpdf copies unchanged.
inline QString QpdfCheckFailure(const QString& path, bool warningsAllowed = false,
                                const QString& password = {}) {
    QProcess qpdf;
    qpdf.start("qpdf", {"--check", "--password=" + password, path});
    if (!qpdf.waitForFinished(60000))
        return "qpdf --check did not finish";
    // Exit 0: no errors; 3: warnings only.
    if (qpdf.exitStatus() == QProcess::NormalExit &&
        (qpdf.exitCode() == 0 || (warningsAllowed && qpdf.exitCode() == 3)))
        return {};
    return QString::fromUtf8(qpdf.readAllStandardOutput() + qpdf.readAllStandardError());
}

// `qpdf --show-encryption`: the method, which passwords there are and the
// permissions, with the file's name left out so that two files compare.
inline QString QpdfShowEncryption(const QString& path, const QString& password = {}) {
    QProcess qpdf;
    qpdf.start("qpdf", {"--show-encryption", "--password=" + password, path});
    qpdf.waitForFinished(60000);
    return QString::fromUtf8(qpdf.readAllStandardOutput() + qpdf.readAllStandardError())
        .replace(path, QString());
}

} // namespace fixtures
