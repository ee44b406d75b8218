// The external link's FTP upload against a local server (tests/tools/ftpd.py
// on 127.0.0.1, started and stopped by each test): files arrive whole over
// explicit and implicit TLS, names with blanks, "#" and "%" included; a
// wrong password, a server without TLS, an untrusted certificate or another
// scheme send nothing; the password never reaches the log.

#include "FtpServerFixture.h"

#include "platform/net/FtpUpload.h"
#include "tools/LinkModule.h"
#include "tools/LinkSteps.h"
#include "tools/UploadManager.h"

#include <QCoreApplication>
#include <QProcessEnvironment>
#include <QSignalSpy>

namespace {

const QString kPassword = kFtpPassword;

class FtpUploadTest : public FtpServerFixture {
protected:
    // Hands `files` to the upload as the link does, and waits for the end.
    void Upload(const QStringList& files) {
        // The pointer is taken before the move, which leaves steps empty. The module then owns the
        // object, and link only serves to watch its upload manager.
        auto steps = std::make_unique<LinkSteps>(app);
        LinkSteps* link = steps.get();
        LinkModule::InstallSteps(std::move(steps));
        // The spy listens before the hand over, so an allDone sent while HandOver is still running
        // is counted too.
        QSignalSpy done(&link->Uploads(), &UploadManager::allDone);
        LinkModule::FileToTransfer = files;
        // "10" gives the upload a turn and the command none, so no command needs to be configured
        // here.
        LinkModule::HandOver("10");
        // QSignalSpy::wait returns true only for a signal that arrives after it is called. An
        // upload already over, such as one refused at once, would otherwise cost the full 60
        // seconds and fail.
        if (link->Uploads().Busy()) {
            EXPECT_TRUE(done.wait(60000));
        }
    }
};

// Put raw into a URL, "#" would begin a fragment and "%" an escape, so these names arrive only if
// they are encoded on the way, as FtpUrl does below.
const QStringList kNames = {"Document No 1 - A#B.pdf", "Documents List.rtf",
                            "Document note - 50%.txt"};

} // namespace

TEST_F(FtpUploadTest, FilesArriveWholeOverExplicitAndImplicitTls) {
    for (const QString& scheme : {QStringLiteral("ftp"), QStringLiteral("ftps")}) {
        // The scheme has to match the server's mode: with ftp the connection begins in clear and
        // is raised to TLS, with ftps it is TLS from the first byte.
        const int port = StartServer(scheme == "ftp" ? "explicit" : "implicit");
        app.Pref_FTPAdress = QString("%1://127.0.0.1:%2/in/").arg(scheme).arg(port);
        QStringList files;
        // Each file has its own letter and length, and the scheme as its ending: the first is
        // 100000 times "a" then "ftp", the second 100001 times "b". Swapped names, a cut end or a
        // file left from the other round would all show.
        for (int i = 0; i < kNames.size(); ++i)
            files << Local(kNames[i], QByteArray(100000 + i, char('a' + i)) + scheme.toUtf8());
        // The count of three results below is for one round, so the log of the round before has to
        // go.
        app.AppCommandLineResult.Clear();
        Upload(files);
        // The fixture has a single QProcess, which must have ended before the next round can start
        // it in the other mode.
        StopServer();
        for (int i = 0; i < kNames.size(); ++i) {
            QFile local(files[i]);
            ASSERT_TRUE(local.open(QIODevice::ReadOnly));
            EXPECT_EQ(Remote(kNames[i]), local.readAll()) << kNames[i].toStdString();
        }
        EXPECT_EQ(Log().count("Corvelle : FtpWorkThread result : 0"), 3) << Log().toStdString();
        EXPECT_FALSE(Log().contains("not encrypted"));
        EXPECT_TRUE(app.messages.isEmpty());
        // With the folder emptied, the second round cannot pass on files the first one delivered.
        QDir(root + "/in").removeRecursively();
        QDir().mkpath(root + "/in");
    }
}

TEST_F(FtpUploadTest, AWrongPasswordSendsNothingAndTheLogNeverHoldsThePassword) {
    const int port = StartServer("explicit");
    app.Pref_FTPAdress = QString("ftp://127.0.0.1:%1/in/").arg(port);
    // The wrong password contains the right one, "wrongs3cr$t", so the searches below for "s3cr$t"
    // would find either of them in the log.
    app.Pref_FTPPass = "wrong" + kPassword;
    Upload({Local("a.pdf", "x")});
    EXPECT_TRUE(Log().contains("Corvelle : FtpWorkThread result : 67")) << Log().toStdString();
    EXPECT_TRUE(Log().contains("PASS ****"));
    EXPECT_FALSE(Log().contains(kPassword));
    // In a URL "$" is written %24, so the encoded spelling has to be looked for separately.
    EXPECT_FALSE(Log().contains("s3cr%24t"));
    // Remote gives empty bytes both for a missing and for an empty file; as one byte was sent,
    // empty here means that the content never arrived.
    EXPECT_TRUE(Remote("a.pdf").isEmpty());
    ASSERT_EQ(app.messages.size(), 1);
    EXPECT_TRUE(app.messages[0].contains("a.pdf"));
}

TEST_F(FtpUploadTest, APlainServerGetsNoLoginUnlessPlainIsAllowed) {
    const int port = StartServer("plain");
    app.Pref_FTPAdress = QString("ftp://127.0.0.1:%1/in/").arg(port);
    Upload({Local("a.pdf", "plain")});
    EXPECT_TRUE(Log().contains("Corvelle : FtpWorkThread result : 64")) << Log().toStdString();
    // The attempt has to end before the login begins, since even the user name would travel in
    // clear.
    EXPECT_FALSE(Log().contains("USER u1"));
    EXPECT_TRUE(Remote("a.pdf").isEmpty());

    // The same server keeps running, so the variable is all that differs between the two uploads.
    // TearDown unsets it again for the next test.
    qputenv("MARQUILLO_FTP_ALLOW_PLAIN", "1");
    // Without this the failed attempt's lines would still be in the log when the second one is
    // judged.
    app.AppCommandLineResult.Clear();
    Upload({Local("a.pdf", "plain")});
    EXPECT_TRUE(Log().contains("Corvelle : FtpWorkThread : connection not encrypted"));
    EXPECT_TRUE(Log().contains("Corvelle : FtpWorkThread result : 0")) << Log().toStdString();
    EXPECT_EQ(Remote("a.pdf"), QByteArray("plain"));
}

TEST_F(FtpUploadTest, AnUntrustedServerAnotherSchemeOrAFolderSendNothing) {
    const int port = StartServer("explicit");
    // SetUp named the server's own certificate as the trusted one. With the variable gone the
    // server still presents it, but nothing vouches for it.
    qunsetenv("MARQUILLO_FTP_CA_FILE");
    app.Pref_FTPAdress = QString("ftp://127.0.0.1:%1/in/").arg(port);
    Upload({Local("a.pdf", "x")});
    EXPECT_FALSE(Log().contains("result : 0")) << Log().toStdString();
    EXPECT_TRUE(Remote("a.pdf").isEmpty());

    app.AppCommandLineResult.Clear();
    // With a file address an upload would be a plain copy on this machine, so the check below
    // looks for the copy on disk instead of asking the server.
    app.Pref_FTPAdress = "file://" + dir.filePath("stolen") + "/";
    Upload({Local("b.pdf", "x")});
    EXPECT_FALSE(Log().contains("result : 0"));
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("stolen/b.pdf")));

    app.AppCommandLineResult.Clear();
    // The earlier uploads of this test may have left messages, and the count below is for the last
    // one alone.
    app.messages.clear();
    // One entry is a folder and the other, gone.pdf, is never created, so both ways for a local
    // path to be unusable meet in one hand over.
    QDir().mkpath(dir.filePath("out/Documents List.rtfd"));
    Upload({dir.filePath("out/Documents List.rtfd"), dir.filePath("out/gone.pdf")});
    EXPECT_TRUE(Log().contains("Documents List.rtfd is a folder, not sent"));
    EXPECT_TRUE(Log().contains("Corvelle : FtpWorkThread result : 26"));
    // Two entries fail, yet the user gets one message for the whole hand over, not one for each
    // file.
    ASSERT_EQ(app.messages.size(), 1);
    EXPECT_TRUE(app.messages[0].contains("Documents List.rtfd"));
}

TEST(FtpUploadText, UrlsMaskingAndProgress) {
    // An address with no path gets the slash before the name. One that has a path is joined as it
    // stands, which is why "/in" and "x" become "/inx" below, while "/in/" keeps the folder.
    EXPECT_EQ(platform::FtpUrl("ftp://h:2121", "a b#c%.pdf"), "ftp://h:2121/a%20b%23c%25.pdf");
    EXPECT_EQ(platform::FtpUrl("ftp://h/in/", "é.pdf"), "ftp://h/in/%C3%A9.pdf");
    EXPECT_EQ(platform::FtpUrl("ftp://h/in", "x"), "ftp://h/inx");
    // Three places are covered: the argument of PASS, the percent-encoded password in running
    // text, and the user and password of a URL, which are dropped together with the "@".
    EXPECT_EQ(platform::FtpMasked("> PASS s3cr$t\r\nuse s3cr%24t at ftp://u1:s3cr$t@h/", "s3cr$t"),
              "> PASS ****\r\nuse **** at ftp://h/");
    EXPECT_EQ(platform::FtpMasked("> PASS \r\nabc", ""), "> PASS ****\r\nabc");
    // 256000 of 1024000 bytes is a quarter, and divided by 1024 they give 250 and 1000 KB.
    EXPECT_EQ(platform::FtpProgressText(256000, 1024000), "Uploading 25% 250 of 1000 KB");
    EXPECT_EQ(platform::FtpProgressPercent(256000, 1024000), 25);
    // 1023 of 1024 bytes is 99.9 percent. The text rounds it to 100, and the size to 1 KB, while
    // FtpProgressPercent cuts it to 99, so that number stays below 100 until the last byte.
    EXPECT_EQ(platform::FtpProgressText(1023, 1024), "Uploading 100% 1 of 1 KB");
    EXPECT_EQ(platform::FtpProgressPercent(1023, 1024), 99);
    // With a total of 0 there is nothing to divide by, so the text carries no figures.
    EXPECT_EQ(platform::FtpProgressText(5, 0), "Uploading...");
}

namespace {

// The peak of the process's resident memory so far, in bytes.
qint64 PeakResident() {
    QFile status("/proc/self/status");
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n')) {
        // The line reads like "VmHWM:   1234 kB": the label is cut off, the first word kept, and
        // 1234 times 1024 gives 1263616 bytes.
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').front().toLongLong() * 1024;
    }
    return -1;
}

// Starts the peak over from the memory in use now.
bool ResetPeakResident() {
    QFile refs("/proc/self/clear_refs");
    // The write is buffered and reaches the kernel when refs closes on return, which is before the
    // caller reads the new peak.
    return refs.open(QIODevice::WriteOnly) && refs.write("5") == 1;
}

} // namespace

// Under AddressSanitizer the measure runs in a child process of this test
// without the sanitizer's quarantine, which holds freed memory back: the TLS
// library frees its record buffer after every record, and 200 MB of records
// held back would count as memory in use. True when the child ran it.
bool MeasuredInAChildWithoutQuarantine() {
#if defined(__SANITIZE_ADDRESS__)
    // The child runs this same test, so the variable tells it to measure by itself instead of
    // starting another child.
    if (qEnvironmentVariable("MQ_MEASURE_CHILD") == "1")
        return false;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("MQ_MEASURE_CHILD", "1");
    // Added at the end, so that options already set for the run stay in force.
    env.insert("ASAN_OPTIONS", env.value("ASAN_OPTIONS") + ":quarantine_size_mb=0");
    QProcess child;
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::MergedChannels);
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    child.start(QCoreApplication::applicationFilePath(),
                {QString("--gtest_filter=%1.%2").arg(test->test_suite_name(), test->name())});
    EXPECT_TRUE(child.waitForFinished(240000));
    const QByteArray output = child.readAll();
    EXPECT_EQ(child.exitCode(), 0) << output.toStdString();
    // A filter that matches no test also ends with exit code 0, so the output has to show that one
    // test really ran.
    EXPECT_TRUE(output.contains("[  PASSED  ] 1 test")) << output.toStdString();
    return true;
#else
    return false;
#endif
}

TEST_F(FtpUploadTest, A200MegabyteFileIsSentBlockByBlockNeverHeldWhole) {
    if (MeasuredInAChildWithoutQuarantine())
        return;
    constexpr qint64 kSize = 200LL * 1000 * 1000;
    const int port = StartServer("explicit");
    app.Pref_FTPAdress = QString("ftp://127.0.0.1:%1/in/").arg(port);
    // Sparse but for three marks, so that making it costs nothing.
    const QString path = Local("big.pdf", {});
    // The middle mark starts at byte 100000003, off any round block size, and the tail at
    // 199999996 ends exactly with the file. A lost, repeated or shifted block would move or remove
    // a mark.
    const std::vector<std::pair<qint64, QByteArray>> marks = {
        {0, "head"}, {kSize / 2 + 3, "middle"}, {kSize - 4, "tail"}};
    {
        // The block closes the file, so the marks are written out before the upload opens it.
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite) && file.resize(kSize));
        for (const auto& [offset, mark] : marks)
            ASSERT_TRUE(file.seek(offset) && file.write(mark) == mark.size());
    }
    // Reset as late as possible, so that only the upload counts towards the growth.
    ASSERT_TRUE(ResetPeakResident());
    const qint64 before = PeakResident();
    Upload({path});
    const qint64 growth = PeakResident() - before;
    // The limit is 33554432 bytes, about a sixth of the file, so holding the file whole would go
    // far beyond it.
    EXPECT_LT(growth, 32LL * 1024 * 1024) << "peak resident memory grew by " << growth;
    EXPECT_TRUE(Log().contains("Corvelle : FtpWorkThread result : 0")) << Log().toStdString();
    QFile remote(root + "/in/big.pdf");
    ASSERT_TRUE(remote.open(QIODevice::ReadOnly));
    EXPECT_EQ(remote.size(), kSize);
    // Only the marks are read back: with the size equal as well, they show that the parts sit
    // where they were, without loading 200 MB.
    for (const auto& [offset, mark] : marks) {
        ASSERT_TRUE(remote.seek(offset));
        EXPECT_EQ(remote.read(mark.size()), mark);
    }
}
