#pragma once

// `qpdf --check`, an outside judge of whether a written PDF is sound, and
// the qpdf command line's other reports and encryption.

#include <QProcess>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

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

// `plain` encrypted by `qpdf --encrypt` with RC4 under the crypt-filter
// handler (V4), 128-bit, with `options` (permissions, cleartext metadata);
// false (with a test failure) when qpdf refuses.
inline bool QpdfEncryptRc4UnderV4(const QString& plain, const QString& out, const QString& user,
                                  const QString& owner, const QStringList& options = {}) {
    QProcess qpdf;
    qpdf.start("qpdf", QStringList{"--allow-weak-crypto", "--encrypt", user, owner, "128",
                                   "--force-V4", "--use-aes=n"} +
                           options + QStringList{"--", plain, out});
    const bool done = qpdf.waitForFinished(60000) && qpdf.exitStatus() == QProcess::NormalExit &&
                      qpdf.exitCode() == 0;
    EXPECT_TRUE(done) << qpdf.readAllStandardError().toStdString();
    return done;
}

} // namespace fixtures
