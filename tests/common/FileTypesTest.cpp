// The file-type sets: their values, identity, order and matching.

#include "common/FileTypes.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

namespace {

// The sets before anything initialized them. Once a test of this program
// has initialized them they stay so for the rest of the process, so the
// checks run in a fresh one: the program started again for this test alone.
TEST(FileTypesBeforeStart, AccessorsGiveNoObject) {
    // The threadsafe style starts the program again and runs only this test up to the statement
    // below. The fast style merely forks, and the child would inherit sets that an earlier test
    // had already initialized.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The child gathers each deviation before it exits, so one failed run names them all on
    // stderr. Exit code 0 means that nothing was wrong; any other code fails the test in the
    // parent.
    EXPECT_EXIT(
        {
            QStringList wrong;
            if (FileTypesOffice::ApplicationMsword() != nullptr)
                wrong << "ApplicationMsword is made";
            if (!FileTypesText1::AllFileTypes().isEmpty())
                wrong << "FileTypesText1 holds types";
            if (FileTypesPic::All() !=
                "image/jpeg;image/png;image/All") // a constant from the start
                wrong << "FileTypesPic::All is " + FileTypesPic::All();
            std::fputs(qPrintable(wrong.join('\n')), stderr);
            std::exit(wrong.isEmpty() ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

class FileTypesTest : public ::testing::Test {
protected:
    // Runs once, before the first test of this suite. The accessors give null until then, and the
    // tests below mostly use their pointers without a check.
    static void SetUpTestSuite() { FileTypeSets::InitializeAll(); }
};

TEST_F(FileTypesTest, TwoCallsGiveTheSameObject) {
    EXPECT_EQ(FileTypesPdf::Pdf(), FileTypesPdf::Pdf());
    // The pointer is kept across the second initialization. Were the objects made anew, pointers
    // held elsewhere would dangle or no longer compare equal.
    const FileType* before = FileTypesPic::Image();
    FileTypesPic::Initialize(); // a second initialization keeps handed-out objects valid
    EXPECT_EQ(FileTypesPic::Image(), before);
}

TEST_F(FileTypesTest, DocumentAndPdfDiffer) {
    const FileType* doc = FileTypesDocument::CorvelleDoc();
    const FileType* pdf = FileTypesPdf::Pdf();
    // Stops the test here when either is null, since the lines below dereference both.
    ASSERT_TRUE(doc && pdf);
    // Both types carry the same extension, so a path cannot tell them apart; the name, the creator
    // and the UTI do.
    EXPECT_EQ(doc->Extensions, ".pdf");
    EXPECT_EQ(pdf->Extensions, ".pdf");
    // The trailing space belongs to the value: Mac type codes are four characters long, as with
    // "XLS " further down.
    EXPECT_EQ(doc->MacType, "PDF ");
    EXPECT_EQ(pdf->MacType.size(), 4);
    EXPECT_EQ(doc->Name, "CorvelleDoc");
    EXPECT_EQ(pdf->Name, "application/pdf");
    EXPECT_EQ(doc->MacCreator, "MQbd");
    EXPECT_EQ(pdf->MacCreator, "prvw");
    EXPECT_TRUE(doc->UTI.isEmpty());
    EXPECT_EQ(pdf->UTI, "com.adobe.pdf");
    EXPECT_TRUE(doc->Imported);
    EXPECT_TRUE(doc->MimeType.isEmpty());
}

TEST_F(FileTypesTest, SparseTypes) {
    const FileType* image = FileTypesPic::Image();
    EXPECT_EQ(image->Extensions, ".jfif;.jpe;.jpeg;.jpg;.png");
    EXPECT_TRUE(image->MacType.isEmpty() && image->MacCreator.isEmpty() && image->UTI.isEmpty());
    EXPECT_TRUE(FileTypesFolder::SpecialFolder()->Extensions.isEmpty());
    const FileType* exe = FileTypesExe::ApplicationExe();
    EXPECT_EQ(exe->Name, "Exe");
    EXPECT_EQ(exe->Extensions, ".exe");
    EXPECT_TRUE(exe->MacType.isEmpty() && exe->MacCreator.isEmpty() && exe->UTI.isEmpty());
    EXPECT_EQ(FileTypesOffice::ApplicationVndMsExcel()->MacType, "XLS ");
}

TEST_F(FileTypesTest, SetsKeepTableOrder) {
    const QList<const FileType*> office = FileTypesOffice::AllFileTypes();
    // An assertion rather than an expectation, because the indexes below need three entries.
    ASSERT_EQ(office.size(), 3);
    EXPECT_EQ(office[0]->Name, "application/vnd.ms-excel");
    EXPECT_EQ(office[1]->Name, "application/msword");
    EXPECT_EQ(office[2]->Name, "application/vnd.ms-powerpoint");
    EXPECT_EQ(FileTypes1::AllFileTypes().size(), 4);
    EXPECT_EQ(FileTypesDrop::AllFileTypes().size(), 4);
}

TEST_F(FileTypesTest, AllTexts) {
    EXPECT_EQ(FileTypesPic::All(), "image/jpeg;image/png;image/All");
    EXPECT_EQ(FileTypePNG::All(), "image/png");
    EXPECT_EQ(FileTypesFolder::All(), "special/folder");
    EXPECT_EQ(FileTypesExe::All(), "Exe");
    EXPECT_EQ(FileTypesDrop::All(), "image/jpeg;image/png;image/tiff;image/x-bmp");
    // The way back from text to objects: the text is split at its semicolons and each name gives
    // its type, in the order of the text. Pointers are compared, so these must be the very objects
    // the accessors hand out, not equal copies.
    const QList<const FileType*> pics = FileTypesFor(FileTypesPic::All());
    EXPECT_EQ(pics, (QList<const FileType*>{FileTypesPic::Jpeg(), FileTypesPic::Png(),
                                            FileTypesPic::Image()}));
}

TEST_F(FileTypesTest, MatchesByExtensionIgnoringCase) {
    // The last extension alone decides: "a.pdf.txt" is no PDF. Case is ignored on the side of the
    // path, as "a.PDF" and "scan.TIF" show.
    const struct {
        const FileType* type;
        const char* path;
        bool matches;
    } cases[] = {
        {FileTypesPdf::Pdf(), "/x/a.pdf", true},
        {FileTypesPdf::Pdf(), "/x/a.PDF", true},
        {FileTypesPdf::Pdf(), "/x/a.pdf.txt", false},
        {FileTypesDocument::CorvelleDoc(), "/x/a.Pdf", true},
        {FileTypesDrop::ImageTiff(), "/x/scan.TIF", true},
        {FileTypesDrop::ImageXBmp(), "/x/scan.dib", true},
        {FileTypesPic::Image(), "/x/photo.JPEG", true},
        {FileTypesPic::Image(), "/x/photo.tiff", false},
        {FileTypesText::Text(), "/x/notes.txt", true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.type->Matches(c.path), c.matches) << c.path;
    }
}

TEST_F(FileTypesTest, MatchesByContentAndFolders) {
    QTemporaryDir temp;
    const QString noExtension = temp.filePath("document");
    QFile file(noExtension);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The name has no extension, so a match can only come from the content, here the "%PDF-"
    // header. Both types with the extension .pdf accept it, while PNG does not.
    file.write("%PDF-1.4\n%\xe2\xe3\xcf\xd3\n1 0 obj\n<<>>\nendobj\n");
    file.close();
    EXPECT_TRUE(FileTypesPdf::Pdf()->Matches(noExtension));
    EXPECT_TRUE(FileTypesDocument::CorvelleDoc()->Matches(noExtension));
    EXPECT_FALSE(FileTypesPic::Png()->Matches(noExtension));
    // The folder type has no extensions and matches by being a directory. The two kinds stay
    // apart: it refuses a file, and the PDF type refuses a directory.
    EXPECT_TRUE(FileTypesFolder::SpecialFolder()->Matches(temp.path()));
    EXPECT_FALSE(FileTypesFolder::SpecialFolder()->Matches(noExtension));
    EXPECT_FALSE(FileTypesPdf::Pdf()->Matches(temp.path()));
    EXPECT_TRUE(MatchesAny(FileTypesFor(FileTypesFolder::All()), temp.path()));
}

TEST_F(FileTypesTest, DialogFilterIgnoresCase) {
    // Each letter becomes a bracket pair with both cases, so a dialog that matches case exactly
    // still shows "a.PDF": "pdf" turns into "[pP][dD][fF]".
    EXPECT_EQ(FileTypesPdf::Pdf()->Patterns(), QStringList{"*.[pP][dD][fF]"});
    EXPECT_EQ(DialogFilter({FileTypesPdf::Pdf()}), "application/pdf (*.[pP][dD][fF])");
    // One pattern for each of the five extensions.
    EXPECT_EQ(FileTypesPic::Image()->Patterns().size(), 5);
}

} // namespace
