// The external link: the output folder emptied only when it is the folder of
// its own that the preferences name, the ticked names resolved to the files
// this run wrote, the upload and the command at their turns.

#include "ProgramFixture.h"
#include "RecordingLink.h"
#include "TestFiles.h"

#include "platform/Folders.h"
#include "tools/LinkModule.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace {

using testsupport::WriteFile;

using testsupport::EntriesIn;

// Runs the module against a recording link, so dialogs, uploads and commands only leave a trace,
// while the folders and the files deleted in them are real and lie in temporary folders.
class LinkModuleTest : public ProgramFixture {
protected:
    void SetUp() override {
        ProgramFixture::SetUp();
        ASSERT_TRUE(root.isValid());
        // Two levels deep, so that the folder above the home, which one case offers for deletion,
        // still lies inside root.
        homePath = QDir(root.path()).filePath("home/user");
        ASSERT_TRUE(QDir().mkpath(homePath));
        // Kept before it is overwritten, as TearDown has to give the rest of the process its old
        // value back.
        savedHomeVariable = qgetenv("HOME");
        // Every folder of this test lies in a home of its own, in a folder of
        // its own: nothing real is ever offered for deletion.
        qputenv("HOME", QFile::encodeName(homePath));
        // If Qt did not follow the variable, the cases below would name folders of the real home.
        // A fatal failure in SetUp keeps the test body from running.
        ASSERT_EQ(QDir::homePath(), homePath);
        LinkModule::ResetModuleState();
        auto steps = std::make_unique<RecordingLink>();
        // The module takes ownership with the move, and this pointer stays behind to set the
        // answers and read the calls. It is of use only until the module is reset.
        link = steps.get();
        LinkModule::InstallSteps(std::move(steps));
        // Emptying the folder needs both switches on; the table of refusals turns off one at a
        // time.
        app.Pref_ExternalLink = true;
        app.Pref_UseOutputDir = true;
    }
    void TearDown() override {
        // Undone in the reverse order of SetUp: the module's state goes first, then the home
        // variable, then the base fixture.
        LinkModule::ResetModuleState();
        qputenv("HOME", savedHomeVariable);
        ProgramFixture::TearDown();
    }
    // A folder under the fake home holding two files, named as the output
    // folder of the preferences.
    QString outputFolder(const QString& relative) {
        // Cleaning the path turns "." into the home itself and ".." into the folder above it, so
        // the preference holds a plain path in these cases too.
        const QString folder = QDir::cleanPath(QDir(homePath).filePath(relative));
        WriteFile(QDir(folder).filePath("a.pdf"));
        WriteFile(QDir(folder).filePath("b.txt"));
        app.Pref_OutputDirPath = folder;
        return folder;
    }

    // True when `folder` lies in this test's own folders.
    bool IsTestFolder(const QString& folder) const {
        // The canonical path follows links, so a link that leads out of the test's folders does
        // not pass. The added "/" keeps a neighbour such as "/tmp/ab" from passing for "/tmp/a". A
        // missing folder has an empty canonical path and gives false.
        const QString canonical = QDir(folder).canonicalPath();
        return canonical.startsWith(QDir(root.path()).canonicalPath() + '/') ||
               canonical.startsWith(QDir(home.path()).canonicalPath() + '/');
    }

    QTemporaryDir root;
    QString homePath;
    QByteArray savedHomeVariable;
    RecordingLink* link = nullptr;
};

} // namespace

// Of what the folder holds, only the files that runs recorded as written
// there go, and only while they are as written: a file saved over since, the
// user's files and links, and subfolders stay, named once.
TEST_F(LinkModuleTest, TheOutputFolderLosesTheFilesRunsWroteThereButNothingElse) {
    const QString folder = outputFolder("results");
    const auto in = [&folder](const char* name) { return QDir(folder).filePath(name); };
    WriteFile(in(".hidden"));
    WriteFile(in("c.pdf"), "as the run wrote it");
    WriteFile(in("kept/inner.pdf"));
    // The links' targets lie outside the output folder, so a deletion that followed a link would
    // show up there.
    QTemporaryDir elsewhere;
    WriteFile(QDir(elsewhere.path()).filePath("target.pdf"), "target");
    ASSERT_TRUE(QFile::link(QDir(elsewhere.path()).filePath("target.pdf"), in("link.pdf")));
    ASSERT_TRUE(QFile::link(elsewhere.path(), in("linkedFolder")));
    // Recorded while the files are as the run left them. b.txt and the links are not recorded, and
    // inner.pdf is, to show that even a recorded file stays when it lies in a subfolder.
    LinkModule::RecordWritten(app, folder,
                              {in("a.pdf"), in(".hidden"), in("c.pdf"), in("kept/inner.pdf")});
    // Changed after the recording, so c.pdf no longer matches what the run wrote and belongs to
    // the user.
    WriteFile(in("c.pdf"), "the user's own version");
    QStringList staying;
    ASSERT_TRUE(LinkModule::CleanOutputDir(app, folder, {}, &staying));
    // Only a.pdf and .hidden are gone: both were recorded, are unchanged and lie directly in the
    // folder.
    EXPECT_EQ(EntriesIn(folder),
              (QStringList{"b.txt", "c.pdf", "kept", "link.pdf", "linkedFolder"}));
    EXPECT_EQ(testsupport::ReadFile(in("c.pdf")), "the user's own version");
    EXPECT_EQ(EntriesIn(QDir(folder).filePath("kept")), QStringList{"inner.pdf"});
    EXPECT_EQ(EntriesIn(elsewhere.path()), QStringList{"target.pdf"});
    // The subfolder "kept" stays as well but is not listed; the four entries here are the ones the
    // single message names.
    EXPECT_EQ(staying, (QStringList{in("b.txt"), in("c.pdf"), in("link.pdf"), in("linkedFolder")}));
    ASSERT_EQ(app.messages.size(), 1);
    for (const char* name : {"b.txt", "c.pdf", "link.pdf", "linkedFolder"})
        EXPECT_TRUE(app.messages[0].contains(QLatin1String(name))) << name;
    const QString log = app.AppCommandLineResult.Text();
    EXPECT_TRUE(log.contains("Corvelle : Delete files in " + QDir::toNativeSeparators(folder)));
    // Files left in place on purpose do not count as errors of the deletion.
    EXPECT_TRUE(log.contains("Corvelle : Deleting files error : 0"));
}

TEST_F(LinkModuleTest, AFolderThatIsNotAnOutputFolderOfItsOwnIsRefusedAndKeepsEverything) {
    // Asked for after SetUp has moved the home, so the answer is expected below the test's own
    // home; the desktop case checks that before it uses the path.
    const QString desktop = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
    const QString data = platform::DataFolderLocation();
    struct Case {
        const char* name;
        std::function<QString()> folder; // made and named in the preferences
        QStringList runDocuments;
        std::function<void()> settings;
    };
    const QString sourceFolder = QDir(homePath).filePath("case");
    // The functions run only when the loop reaches their case, so each folder is made, and named
    // in the preferences, just before it is tried.
    const Case cases[] = {
        {"home", [&] { return outputFolder("."); }, {}, {}},
        {"above home", [&] { return outputFolder(".."); }, {}, {}},
        {"a link to home",
         [&] {
             outputFolder(".");
             // The files are made in the home itself and the preference then names the link, so
             // the refusal has to come from where the link leads, not from its own path.
             const QString link = QDir(root.path()).filePath("results-link");
             QFile::link(homePath, link);
             app.Pref_OutputDirPath = link;
             return link;
         },
         {},
         {}},
        {"desktop",
         [&] {
             // The desktop of the fake home; never a real one.
             if (!desktop.startsWith(homePath + '/')) {
                 // ADD_FAILURE lets the function go on, which it must, as it has to return a
                 // folder; the one returned lies in the test's home.
                 ADD_FAILURE() << "desktop outside the test's home: " << desktop.toStdString();
                 return outputFolder("Desktop");
             }
             return outputFolder(QDir(homePath).relativeFilePath(desktop));
         },
         {},
         {}},
        {"data folder",
         [&] {
             WriteFile(QDir(data).filePath("a.pdf"));
             app.Pref_OutputDirPath = data;
             return data;
         },
         {},
         {}},
        {"holds the document split",
         [&] { return outputFolder("case"); },
         {QDir(sourceFolder).filePath("a.pdf")},
         {}},
        {"another folder than the preferences'",
         [&] {
             // The second call leaves the preference on "other", so the case's settings put it
             // back to "results". The folder asked for and the one in the preferences then differ.
             outputFolder("results");
             return outputFolder("other");
         },
         {},
         [&] { app.Pref_OutputDirPath = QDir(homePath).filePath("results"); }},
        {"link switched off",
         [&] { return outputFolder("results"); },
         {},
         [&] { app.Pref_ExternalLink = false; }},
        {"fixed folder switched off",
         [&] { return outputFolder("results"); },
         {},
         [&] { app.Pref_UseOutputDir = false; }},
    };
    for (const Case& c : cases) {
        // The last two cases switch these off, so each round begins with both on and a refusal can
        // be put down to its own case.
        app.Pref_ExternalLink = true;
        app.Pref_UseOutputDir = true;
        app.messages.clear();
        const QString folder = c.folder();
        // Has to follow folder(), which writes the preference that some settings change again.
        if (c.settings)
            c.settings();
        // The last barrier before the call that deletes: a folder outside the test's own ends the
        // test here.
        ASSERT_TRUE(IsTestFolder(folder)) << c.name;
        const QStringList before = EntriesIn(folder);
        // Without a file in it, the folder would look unchanged even if it had been emptied.
        ASSERT_TRUE(before.contains("a.pdf")) << c.name;
        EXPECT_FALSE(LinkModule::CleanOutputDir(app, folder, c.runDocuments)) << c.name;
        EXPECT_EQ(EntriesIn(folder), before) << c.name;
        // Every refusal tells the user once, whatever its reason.
        EXPECT_EQ(app.messages.size(), 1) << c.name;
        // The log is not cleared between the cases, so a deletion begun in any earlier case would
        // show here too.
        EXPECT_FALSE(app.AppCommandLineResult.Text().contains("Corvelle : Delete files in"))
            << c.name;
    }
}

TEST_F(LinkModuleTest, AMissingOutputFolderIsToldAsMissing) {
    app.Pref_OutputDirPath = QDir(homePath).filePath("gone");
    // The preferences do name this folder and both switches are on, so its absence is the only
    // reason left to refuse.
    EXPECT_FALSE(LinkModule::CleanOutputDir(app, app.Pref_OutputDirPath, {}));
    EXPECT_EQ(app.messages, QStringList{"Output Directory don't exist !"});
}

TEST_F(LinkModuleTest, OnlyTheTickedFilesThisRunWroteAreHandedOver) {
    const QString folder = QDir(homePath).filePath("out");
    WriteFile(QDir(folder).filePath("Document No 1 - A.pdf"));
    WriteFile(QDir(folder).filePath("Stale from before.pdf"));
    WriteFile(QDir(folder).filePath("Bundle.pdf"));
    // The link's answer is left unset, and the count below shows that all four offered names then
    // come back as ticked.
    LinkModule::SelectDoc(
        nullptr, nullptr,
        {"Document No 1 - A.pdf", "Stale from before.pdf", "Bundle.pdf", "Never written.pdf"});
    ASSERT_EQ(LinkModule::DocToTransfer.size(), 4);
    // The second argument lists what this run wrote. "Stale from before.pdf" is on disk but not in
    // that list, so it is dropped and logged in the same words as the file that was never written.
    LinkModule::GetFileToLink(
        folder,
        {QDir(folder).filePath("Document No 1 - A.pdf"), QDir(folder).filePath("Bundle.pdf")}, app);
    EXPECT_EQ(LinkModule::FileToTransfer,
              (QStringList{QDir(folder).filePath("Document No 1 - A.pdf"),
                           QDir(folder).filePath("Bundle.pdf")}));
    const QString log = app.AppCommandLineResult.Text();
    EXPECT_TRUE(log.contains("Corvelle : External Link :Stale from before.pdf don't exist"));
    EXPECT_TRUE(log.contains("Corvelle : External Link :Never written.pdf don't exist"));
}

TEST_F(LinkModuleTest, TheSelectionKeepsOnlyOfferedNamesAndCancelKeepsNone) {
    // The answer holds a name that was never offered and leads out of the folder. Only names from
    // the offered list are taken over, so the path goes no further.
    link->ticked = QStringList{"b.pdf", "../../etc/passwd"};
    LinkModule::SelectDoc(nullptr, nullptr, {"a.pdf", "b.pdf"});
    EXPECT_EQ(LinkModule::DocToTransfer, QStringList{"b.pdf"});
    // An empty answer stands for cancel, and it has to clear the earlier choice of b.pdf as well.
    link->ticked = QStringList{};
    LinkModule::SelectDoc(nullptr, nullptr, {"a.pdf", "b.pdf"});
    EXPECT_TRUE(LinkModule::DocToTransfer.isEmpty());
    LinkModule::CloseLink(app);
    EXPECT_TRUE(app.AppCommandLineResult.Text().contains("Corvelle : External Link : Close"));
}

TEST_F(LinkModuleTest, TheUploadAndTheCommandRunAtTheirTurns) {
    // The first character is the upload's turn and the second the command's, and 0 means no turn:
    // "21" runs the command first, "02" the command alone. When both ask for the same turn, as in
    // "11" or "22", the upload goes first. "1" alone still runs both, and "3x" runs neither.
    const struct {
        const char* order;
        QStringList steps;
    } cases[] = {
        {"12", {"ftp", "command"}},
        {"21", {"command", "ftp"}},
        {"11", {"ftp", "command"}},
        {"22", {"ftp", "command"}},
        {"10", {"ftp"}},
        {"02", {"command"}},
        {"00", {}},
        {"", {}},
        {"1", {"ftp", "command"}},
        {"3x", {}},
    };
    // Set directly, without a selection before it. The list has to outlast each hand over, as all
    // the cases share it.
    LinkModule::FileToTransfer = QStringList{"/out/a.pdf"};
    for (const auto& c : cases) {
        // The recorder gathers calls across hand overs, so each case starts from none.
        link->calls.clear();
        LinkModule::HandOver(QString::fromLatin1(c.order));
        QStringList steps;
        for (const auto& call : link->calls) {
            steps << call.step;
            // Both steps receive the whole list, so the one that runs first takes nothing away
            // from the other.
            EXPECT_EQ(call.files, QStringList{"/out/a.pdf"}) << c.order;
        }
        EXPECT_EQ(steps, c.steps) << c.order;
    }
}
