// The merge-and-index window over a document list: its pieces numbered from
// the list's counter or the typed number, the merged name, the Save button
// only with an output, titles that refuse file-name characters, and Save:
// the names read before any dialog, the run into the chosen folder, the
// external link handed only what the run wrote.

#include "../docwindow/DocWindowTestSupport.h"
#include "KeyInput.h"
#include "OutputBoxes.h"
#include "PdfOutlineFixtures.h"
#include "RecordingLink.h"
#include "TestFiles.h"

#include "common/Sound.h"
#include "common/SoundUtil.h"
#include "controls/BevelButton.h"
#include "doclist/DocLB.h"
#include "doclist/wIndex.h"
#include "doclist/wTheDocList.h"
#include "tools/LinkModule.h"
#include "windowkit/wWait.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QGroupBox>
#include <QLineEdit>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace {

QStringList FilesIn(const QString& folder) {
    return QDir(folder).entryList(QDir::Files | QDir::NoDotAndDotDot, QDir::Name);
}

class wIndexTest : public dwtest::DocWindowTest {
protected:
    void SetUp() override {
        DocWindowTest::SetUp();
        LinkModule::ResetModuleState();
        ASSERT_TRUE(out.isValid());
        list = new wTheDocList(app, app);
        for (const char* name : {"Report.pdf", "Annex: 2.pdf", "Memo.pdf"})
            ASSERT_TRUE(fixtures::WritePdfFixture(dir.filePath(name),
                                                  fixtures::PdfFixtureOfPages(2, 300, 400)));
        list->AddFiles(
            {dir.filePath("Report.pdf"), dir.filePath("Annex: 2.pdf"), dir.filePath("Memo.pdf")});
        ASSERT_EQ(list->DocLB()->rowCount(), 3);
        KeyInput::TypeOver(*list->TFCounter(), QStringLiteral("12"));
        app.Pref_UseStampCounter = true;
    }
    void TearDown() override {
        list->RemoveAllDoc();
        delete list.data();
        LinkModule::ResetModuleState();
        DocWindowTest::TearDown();
    }

    static QStringList Column(const wIndex& window, int column) {
        QStringList cells;
        for (int row = 0; row < window.LBTitle()->topLevelItemCount(); ++row)
            cells << window.LBTitle()->topLevelItem(row)->text(column);
        return cells;
    }

    QTemporaryDir out;
    QPointer<wTheDocList> list;
};

} // namespace

TEST_F(wIndexTest, ThreeDocumentsAreNumberedFromTheCounterAndSaveWaitsForAnOutput) {
    wIndex window(*list);
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Merge and Index"));
    EXPECT_EQ(window.minimumSize(), QSize(635, 700));
    EXPECT_EQ(window.windowModality(), Qt::WindowModal);
    EXPECT_EQ(Column(window, wIndex::ColNumber), (QStringList{"12", "13", "14"}));
    EXPECT_EQ(Column(window, wIndex::ColFrom), (QStringList{"1", "1", "1"}));
    EXPECT_EQ(Column(window, wIndex::ColTo), (QStringList{"2", "2", "2"}));
    EXPECT_EQ(Column(window, wIndex::ColTitle), (QStringList{"Report", "Annex 2", "Memo"}));
    EXPECT_FALSE(window.TFDocNumber()->isEnabled());
    EXPECT_EQ(window.TFDocName()->text(), QStringLiteral("Documents n° 12 à 14"));
    // What the user sees of the list: the first row on light grey, the
    // second on white.
    window.show();
    const QTreeWidget* titles = window.LBTitle();
    const QImage grab = window.grab().toImage();
    const auto cellPixel = [&](int row) {
        const QRect cell = titles->visualItemRect(titles->topLevelItem(row));
        const QPoint inside =
            titles->viewport()->mapTo(&window, QPoint(cell.left() + 2, cell.center().y()));
        return grab.pixel(inside * grab.devicePixelRatio());
    };
    EXPECT_TRUE(dwtest::Near(cellPixel(0), qRgb(240, 240, 240), 6));
    EXPECT_TRUE(dwtest::Near(cellPixel(1), qRgb(255, 255, 255), 6));
    const QByteArray target = qgetenv("MQ_SCREENSHOT");
    if (!target.isEmpty()) {
        EXPECT_TRUE(grab.save(QString::fromLocal8Bit(target)));
    }

    // The fields of the personalised list are open although its box is not
    // ticked.
    EXPECT_TRUE(window.TFAffaire()->isEnabled());
    EXPECT_TRUE(window.CBRTF()->isEnabled());
    // Save waits for an output: the personalisation and the page numbers
    // are not outputs.
    EXPECT_FALSE(window.bSave()->isEnabled());
    window.CBRTF()->setChecked(true);
    window.CBNumberPages()->setChecked(true);
    EXPECT_FALSE(window.bSave()->isEnabled());
    fixtures::ExpectSaveFollowsEachOutput(
        window.bSave(),
        {window.CBGenerateAllFiles(), window.CBGenerateDoc(), window.CBBCP(), window.CBTxt()});
    // The documents list's box enables its fields; the personalisation keeps
    // its tick while disabled.
    window.CBBCP()->setChecked(true);
    EXPECT_TRUE(window.TFAffaire()->isEnabled());
    window.CBBCP()->setChecked(false);
    EXPECT_FALSE(window.TFAffaire()->isEnabled());
    EXPECT_FALSE(window.CBRTF()->isEnabled());
    EXPECT_TRUE(window.CBRTF()->isChecked());

    // Without the counter, the typed number; emptied, 0.
    window.CBUseStampCounter()->setChecked(false);
    EXPECT_TRUE(window.TFDocNumber()->isEnabled());
    EXPECT_EQ(Column(window, wIndex::ColNumber), (QStringList{"1", "2", "3"}));
    window.TFDocNumber()->setText(QStringLiteral("100"));
    EXPECT_EQ(Column(window, wIndex::ColNumber), (QStringList{"100", "101", "102"}));
    EXPECT_EQ(window.TFDocName()->text(), QStringLiteral("Documents n° 100 à 102"));
    window.TFDocNumber()->setText(QString());
    EXPECT_EQ(Column(window, wIndex::ColNumber), (QStringList{"0", "1", "2"}));
    // Back to the counter: its numbers, the typed text kept.
    window.TFDocNumber()->setText(QStringLiteral("7"));
    window.CBUseStampCounter()->setChecked(true);
    EXPECT_EQ(Column(window, wIndex::ColNumber), (QStringList{"12", "13", "14"}));
    EXPECT_EQ(window.TFDocNumber()->text(), QStringLiteral("7"));
}

TEST_F(wIndexTest, ATitleCellRefusesFileNameCharactersAndTheOtherCellsAreNotEdited) {
    wIndex window(*list);
    window.show();
    QTreeWidget* titles = window.LBTitle();
    QTreeWidgetItem* first = titles->topLevelItem(0);
    titles->editItem(first, wIndex::ColNumber);
    EXPECT_EQ(titles->findChild<QLineEdit*>(), nullptr);
    titles->editItem(first, wIndex::ColTitle);
    auto* editor = titles->findChild<QLineEdit*>();
    ASSERT_NE(editor, nullptr);
    editor->clear();
    KeyInput::TypeText(*editor, QStringLiteral("Annex/3: \"final\" <v2>?"));
    EXPECT_EQ(editor->text(), QStringLiteral("Annex3 final v2"));
}

TEST_F(wIndexTest, SaveRunsTheIndexIntoTheChosenFolderWithTheNameAsTypedAndCloses) {
    auto link = std::make_unique<RecordingLink>();
    RecordingLink& recorded = *link;
    LinkModule::InstallSteps(std::move(link));
    app.Pref_ExternalLink = true;
    app.Pref_LinkOrder = QStringLiteral("10");
    wIndex window(*list);
    window.CBGenerateDoc()->setChecked(true);
    window.CBTxt()->setChecked(true);
    window.TFDocName()->setText(QStringLiteral("../Bundle.pdf"));
    int asked = 0;
    // The dialog comes after the name was read: what it sets off changes
    // nothing.
    window.ChooseDestinationFolder = [&] {
        ++asked;
        window.TFDocName()->setText(QStringLiteral("Other"));
        return out.path();
    };
    window.bSave()->click();

    EXPECT_EQ(asked, 1);
    EXPECT_EQ(window.result(), QDialog::Accepted);
    EXPECT_EQ(window.CallingWindow, nullptr);
    // The personalised list is ticked as the window is built.
    EXPECT_EQ(FilesIn(out.path()),
              (QStringList{"Bundle.pdf", "Document note - Bundle.txt", "Documents List.rtf"}));
    EXPECT_EQ(fixtures::ReadPdfFixtureOutline(QDir(out.path()).filePath("Bundle.pdf")).size(), 3u);
    ASSERT_EQ(recorded.offered.size(), 1u);
    EXPECT_EQ(recorded.offered[0],
              (QStringList{"Documents List.rtf", "Document note - Bundle.txt", "Bundle.pdf"}));
    ASSERT_EQ(recorded.calls.size(), 1u);
    EXPECT_EQ(recorded.calls[0].step, QStringLiteral("ftp"));
    EXPECT_EQ(recorded.calls[0].files,
              (QStringList{QDir(out.path()).filePath("Documents List.rtf"),
                           QDir(out.path()).filePath("Document note - Bundle.txt"),
                           QDir(out.path()).filePath("Bundle.pdf")}));
    EXPECT_TRUE(LinkModule::DocToTransfer.isEmpty());
}

// The end of a run: the external link (with the progress window still
// there to close), then the progress window gone, then the sound.
TEST_F(wIndexTest, TheExternalLinkRunsBeforeTheProgressWindowClosesAndTheSoundPlays) {
    struct OrderedLink : RecordingLink {
        explicit OrderedLink(QStringList& events) : events(events) {}
        void SendFtpNew(const QStringList& files) override {
            RecordingLink::SendFtpNew(files);
            events << QStringLiteral("link");
        }
        QStringList& events;
    };
    QStringList events;
    const auto progressShown = [] {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (qobject_cast<wWait*>(widget) && widget->isVisible())
                return true;
        }
        return false;
    };
    LinkModule::InstallSteps(std::make_unique<OrderedLink>(events));
    SoundUtil::InitTabSound();
    Sound::SetPlayer([&](const Sound&) {
        events << (progressShown() ? QStringLiteral("sound, progress shown")
                                   : QStringLiteral("sound"));
    });
    app.Pref_SoundsOn = true;
    app.Pref_SoundForOne = 0;
    app.Pref_ExternalLink = true;
    app.Pref_LinkOrder = QStringLiteral("10");
    wIndex window(*list);
    window.CBTxt()->setChecked(true);
    window.TFDocName()->setText(QStringLiteral("Bundle"));
    window.ChooseDestinationFolder = [&] { return out.path(); };
    window.bSave()->click();
    Sound::SetPlayer({});
    EXPECT_EQ(events, (QStringList{"link", "sound"}));
}

TEST_F(wIndexTest, ACancelledFolderOrAMissingOutputFolderLeavesTheWindowAsItWas) {
    wIndex window(*list);
    window.show();
    window.CBGenerateDoc()->setChecked(true);
    window.ChooseDestinationFolder = [] { return QString(); };
    window.bSave()->click();
    EXPECT_TRUE(window.isVisible());
    EXPECT_NE(window.CallingWindow, nullptr);

    app.Pref_ExternalLink = true;
    app.Pref_UseOutputDir = true;
    app.Pref_OutputDirPath = QDir(out.path()).filePath(QStringLiteral("missing"));
    window.bSave()->click();
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(app.messages, QStringList{"Output Directory don't exist !"});
    EXPECT_TRUE(FilesIn(out.path()).isEmpty());

    window.BtnCancel()->click();
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(window.result(), QDialog::Rejected);
    EXPECT_EQ(window.CallingWindow, nullptr);
}

// With the fixed output folder, a run removes only what an earlier run wrote
// there, as it wrote it: the user's note and the user's own version of an
// earlier run's file stay, are named, and are never written over (the run
// takes the next free name). While a document of that folder is open in a
// window, the folder is refused whole.
TEST_F(wIndexTest, TheOutputFolderLosesOnlyWhatRunsWroteAndNoneWhileADocumentThereIsOpen) {
    app.Pref_ExternalLink = true;
    app.Pref_UseOutputDir = true;
    app.Pref_LinkOrder = QStringLiteral("00");
    const QString results = QDir(out.path()).filePath(QStringLiteral("results"));
    ASSERT_TRUE(QDir().mkpath(results));
    app.Pref_OutputDirPath = results;
    const auto inResults = [&results](const char* name) { return QDir(results).filePath(name); };
    const auto save = [&] {
        app.messages.clear();
        wIndex window(*list);
        window.CBTxt()->setChecked(true);
        window.TFDocName()->setText(QStringLiteral("Bundle"));
        window.bSave()->click();
        return window.result() == QDialog::Accepted;
    };
    ASSERT_TRUE(save());
    ASSERT_EQ(FilesIn(results), (QStringList{"Document note - Bundle.txt", "Documents List.rtf"}));

    testsupport::WriteFile(inResults("note.txt"), "the user's note");
    testsupport::WriteFile(inResults("Document note - Bundle.txt"), "the user's own list");
    ASSERT_TRUE(
        fixtures::WritePdfFixture(inResults("Open.pdf"), fixtures::PdfFixtureOfPages(1, 300, 400)));
    wMain& shown = open(inResults("Open.pdf"));
    const QStringList before = FilesIn(results);
    EXPECT_FALSE(save());
    EXPECT_EQ(FilesIn(results), before);
    ASSERT_EQ(app.messages.size(), 1);
    EXPECT_TRUE(app.messages[0].contains(QStringLiteral("“Open.pdf”")))
        << app.messages[0].toStdString();

    delete &shown;
    ASSERT_TRUE(save());
    EXPECT_EQ(FilesIn(results),
              (QStringList{"Document note - Bundle (2).txt", "Document note - Bundle.txt",
                           "Documents List.rtf", "Open.pdf", "note.txt"}));
    EXPECT_EQ(testsupport::ReadFile(inResults("note.txt")), "the user's note");
    EXPECT_EQ(testsupport::ReadFile(inResults("Document note - Bundle.txt")),
              "the user's own list");
    ASSERT_EQ(app.messages.size(), 1);
    for (const char* name : {"note.txt", "Document note - Bundle.txt", "Open.pdf"})
        EXPECT_TRUE(app.messages[0].contains(QLatin1String(name))) << name;
    EXPECT_FALSE(app.messages[0].contains(QStringLiteral("Documents List.rtf")));
}
