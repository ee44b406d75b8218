// The document list window: its one instance, its controls at their design
// places, its size range with the anchored controls, its fields and theme.

#include "doclist/wTheDocList.h"
#include "ProgramFixture.h"
#include "RecordingLink.h"
#include "common/CounterRange.h"
#include "controls/CC1Button.h"
#include "controls/PrefModule.h"
#include "core/App.h"
#include "doclist/CadreCanvas.h"
#include "doclist/DocLB.h"
#include "model/StampyModule_Shared.h"
#include "platform/pdf/PdfDocument.h"
#include "tools/LinkModule.h"

#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QValidator>

#include <gtest/gtest.h>

namespace {

class wTheDocListTest : public ProgramFixture {
protected:
    void TearDown() override {
        // The list belongs to App, not to the test, and a test may already have closed it.
        if (App::instance()->wDocList)
            App::instance()->wDocList->close();
        // No event loop runs between tests, so a deletion that closing has posted must be
        // delivered by hand. It has to happen before the base fixture takes down what the window
        // may still use.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // Drops any link steps a test has installed, so that the next one does not reach them.
        LinkModule::ResetModuleState();
        ProgramFixture::TearDown();
    }
    wTheDocList* Open() {
        App::instance()->OpenDocList();
        return App::instance()->wDocList;
    }
};

// Finds a control by its object name, at any depth under the content; null when there is none of
// that name.
QWidget* Control(wTheDocList* w, const char* name) {
    return w->Content()->findChild<QWidget*>(QString::fromLatin1(name));
}

} // namespace

TEST_F(wTheDocListTest, NewListShowsTitleHeadingsOnlyAddAndNoDocument) {
    wTheDocList* w = Open();
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Marquillo - Documents List"));
    // The order matters as much as the words: each heading is compared with the column at the same
    // index.
    const QStringList headings = {"Title",    "Path",   "Nb pages", "Width", "Height",   "Counter",
                                  "Per page", "Page 1", "x",        "y",     "Position", "Status"};
    ASSERT_EQ(w->DocLB()->columnCount(), 12);
    for (int column = 0; column < 12; ++column)
        EXPECT_EQ(w->DocLB()->horizontalHeaderItem(column)->text(), headings[column]);
    EXPECT_EQ(w->DocLB()->rowCount(), 0);
    // One comparison covers both sides: Add must be enabled and every other bar button disabled,
    // since an empty list gives them nothing to work on.
    for (CC1Button* button : w->BarButtons())
        EXPECT_EQ(button->isEnabled(), button == w->CCAdd()) << button->objectName().toStdString();
    EXPECT_EQ(w->LabelNbDoc()->text(), QStringLiteral("0 Document"));
    EXPECT_TRUE(w->UpdateTheCounter);
    EXPECT_NE(w->menuBar(), nullptr);
}

TEST_F(wTheDocListTest, SecondOpenShowsTheSameWindow) {
    wTheDocList* first = Open();
    // Hidden, not closed: the same window has to come back, whereas a closed one is replaced.
    first->hide();
    wTheDocList* second = Open();
    EXPECT_EQ(first, second);
    EXPECT_TRUE(second->isVisible());
    int lists = 0;
    // Hidden top-level windows are listed too, so a second list that was made but not shown would
    // be found.
    for (QWidget* w : QApplication::topLevelWidgets())
        lists += qobject_cast<wTheDocList*>(w) ? 1 : 0;
    EXPECT_EQ(lists, 1);
}

TEST_F(wTheDocListTest, AClosedListIsMadeAfresh) {
    // A QPointer turns null when its window is deleted, which lets the test tell a closed window
    // from a destroyed one.
    QPointer<wTheDocList> first = Open();
    first->close();
    // Asked for again before the closed one is gone: a new one, never the
    // closing one.
    wTheDocList* second = Open();
    EXPECT_NE(second, first.data());
    // Only now is the first window deleted. Its end must not clear App's pointer, which already
    // names the second one.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(first.isNull());
    EXPECT_EQ(App::instance()->wDocList.data(), second);
}

TEST_F(wTheDocListTest, ControlsSitAtTheirDesignPlaces) {
    wTheDocList* w = Open();
    // Each rectangle is x, y, width and height at the design size of 1220 by 700. GroupBox1 starts
    // at y 756, below the content's bottom edge, so it exists but is out of view.
    const struct {
        const char* name;
        QRect rect;
    } cases[] = {
        {"CCAdd", {20, 16, 86, 55}},
        {"CCRemove", {117, 16, 86, 55}},
        {"CCTampon", {472, 16, 86, 55}},
        {"CCFusion", {550, 16, 86, 55}},
        {"CCExtraire", {640, 16, 86, 55}},
        {"CCFusionIndex", {727, 16, 86, 55}},
        {"CCSave", {834, 16, 86, 55}},
        {"CCApply", {932, 16, 86, 55}},
        {"LCompteur", {215, 20, 70, 20}},
        {"TFPrefix", {276, 18, 40, 20}},
        {"TFCounter", {328, 18, 80, 20}},
        {"TFSuffix", {420, 18, 40, 20}},
        {"RectangleApply", {789, 87, 406, 11}},
        {"DocLB", {20, 98, 1175, 582}},
        {"LabelNbDoc", {1006, 679, 173, 20}},
        {"GroupBox1", {20, 756, 1180, 666}},
        {"bDebugFTP", {1053, 20, 95, 20}},
    };
    EXPECT_EQ(w->ContentSize(), QSize(1220, 700));
    for (const auto& c : cases) {
        QWidget* control = Control(w, c.name);
        ASSERT_NE(control, nullptr) << c.name;
        EXPECT_EQ(control->geometry(), c.rect) << c.name;
    }
    // geometry() would be relative to the canvas's direct parent, so its position is mapped to the
    // content first.
    EXPECT_EQ(w->CadreCanvas1()->mapTo(w->Content(), QPoint(0, 0)), QPoint(775, 780));
    EXPECT_EQ(w->CadreCanvas1()->size(), QSize(387, 14));
    EXPECT_EQ(w->CadreCanvas1()->LargeurCoteHaut, 114);
    EXPECT_FALSE(w->CadreCanvas1()->DrawBottom);
}

TEST_F(wTheDocListTest, BarButtonsCarryTheirCaptions) {
    wTheDocList* w = Open();
    const struct {
        CC1Button* button;
        const char* caption;
        const char* caption2;
        // Only Stamp opens a menu, and only the merge-and-index button has a second caption line.
        bool menu;
    } cases[] = {
        {w->CCAdd(), "Add", "", false},          {w->CCRemove(), "Delete", "", false},
        {w->CCTampon(), "Stamp", "", true},      {w->CCFusion(), "Merge", "", false},
        {w->CCExtraire(), "Extract", "", false}, {w->CCFusionIndex(), "Merge", "and index", false},
        {w->CCSave(), "Save", "", false},        {w->CCApply(), "Apply", "", false}};
    for (const auto& c : cases) {
        EXPECT_EQ(c.button->Caption, QString::fromUtf8(c.caption));
        EXPECT_EQ(c.button->Caption2, QString::fromUtf8(c.caption2));
        EXPECT_EQ(c.button->HasMenu, c.menu);
        EXPECT_FALSE(c.button->Icon.isNull()) << c.caption;
        // Without a focus policy, clicking a bar button leaves the keyboard focus in the field
        // being edited.
        EXPECT_EQ(c.button->focusPolicy(), Qt::NoFocus);
    }
}

TEST_F(wTheDocListTest, UserCannotDragTheWindowToAnotherSize) {
    wTheDocList* w = Open();
    // Dragging is ruled out by equal size limits, while the maximise button stays; the window
    // changes size through its window state instead.
    EXPECT_EQ(w->minimumSize(), w->maximumSize());
    EXPECT_TRUE(w->windowFlags() & Qt::WindowMaximizeButtonHint);
}

TEST_F(wTheDocListTest, AnchoredControlsFollowTheEdges) {
    wTheDocList* w = Open();
    // Measured before any resizing: the Path column's width is checked as a difference from this.
    const int pathAtDesign = w->DocLB()->horizontalHeader()->sectionSize(DocLB::Path);
    // Asked size, then the size obtained. Width is held between 1220 and 2000 and height between
    // 400 and 1000, each on its own, so 3000 by 50 becomes 2000 by 400.
    const struct {
        QSize size;
        QSize content;
    } sizes[] = {{{2000, 1000}, {2000, 1000}},
                 {{1220, 400}, {1220, 400}},
                 {{1500, 800}, {1500, 800}},
                 {{3000, 50}, {2000, 400}}};
    for (const auto& s : sizes) {
        w->SetContentSize(s.size);
        ASSERT_EQ(w->ContentSize(), s.content);
        // The change from the design size, negative when smaller. At 1500 by 800, dx is 280 and dy
        // is 100: DocLB grows to 1455 by 682, CCApply moves to x 1212, and CCAdd stays where it
        // is.
        const int dx = s.content.width() - 1220;
        const int dy = s.content.height() - 700;
        const struct {
            const char* name;
            QRect rect;
        } cases[] = {
            {"DocLB", {20, 98, 1175 + dx, 582 + dy}},
            {"CCApply", {932 + dx, 16, 86, 55}},
            {"RectangleApply", {789 + dx, 87, 406, 11}},
            {"LabelNbDoc", {1006 + dx, 679 + dy, 173, 20}},
            {"GroupBox1", {20, 756 + dy, 1180, 666}},
            {"CCAdd", {20, 16, 86, 55}},
            {"CCSave", {834, 16, 86, 55}},
            {"TFCounter", {328, 18, 80, 20}},
        };
        for (const auto& c : cases)
            EXPECT_EQ(Control(w, c.name)->geometry(), c.rect)
                << c.name << " at " << dx << "," << dy;
        // The hidden group stays below the bottom edge; the Path column takes
        // the width gained or lost.
        EXPECT_GT(w->GroupBox1()->y(), s.content.height());
        EXPECT_EQ(w->DocLB()->horizontalHeader()->sectionSize(DocLB::Path), pathAtDesign + dx);
        // StatutWidth has to be worked out again at each resize: at a content width of 2000 the
        // list is 1955 wide, which gives 1885.
        EXPECT_EQ(w->StatutWidth, w->DocLB()->width() - 70);
        // The backdrop picture is remade to cover the new content, or the gained area would have
        // none.
        EXPECT_EQ(w->BackDropPic.size(), s.content);
    }
}

TEST(wTheDocListZoom, ZoomSizeStaysWithinTheRange) {
    // Each side is limited separately. An 800 by 570 area still gives a width of 1220, wider than
    // what is available, because the minimum wins, while the height of 570 is within range and
    // kept.
    const struct {
        QSize available;
        QSize zoom;
    } cases[] = {{{2560, 1400}, {2000, 1000}},
                 {{1600, 860}, {1600, 860}},
                 {{800, 570}, {1220, 570}},
                 {{1920, 300}, {1920, 400}}};
    // ZoomSize is static, so no window or fixture is needed.
    for (const auto& c : cases)
        EXPECT_EQ(wTheDocList::ZoomSize(c.available), c.zoom);
}

TEST_F(wTheDocListTest, MaximisingZoomsAndRestoringReturnsToTheDesignSize) {
    wTheDocList* w = Open();
    w->setWindowState(Qt::WindowMaximized);
    const QSize zoomed = w->ContentSize();
    // The size of the screen is not known here, so only the limits are checked, and the controls
    // below are measured against the size obtained.
    EXPECT_GE(zoomed.width(), 1220);
    EXPECT_GE(zoomed.height(), 400);
    EXPECT_LE(zoomed.width(), 2000);
    EXPECT_LE(zoomed.height(), 1000);
    // The margins are those of the design: 1220 - 45 is 1175 and 700 - 118 is 582.
    EXPECT_EQ(w->DocLB()->geometry(), QRect(20, 98, zoomed.width() - 45, zoomed.height() - 118));
    // QRect's bottom right corner is one pixel inside its far edges: at the design size, 1006 +
    // 173 - 1 is 1178, or 1220 - 42, and 679 + 20 - 1 is 698, or 700 - 2.
    EXPECT_EQ(w->LabelNbDoc()->geometry().bottomRight(),
              QPoint(zoomed.width() - 42, zoomed.height() - 2));
    w->setWindowState(Qt::WindowNoState);
    EXPECT_EQ(w->ContentSize(), QSize(1220, 700));
    EXPECT_EQ(w->DocLB()->geometry(), QRect(20, 98, 1175, 582));
}

TEST_F(wTheDocListTest, PrefixAndSuffixFollowThePreferenceAtActivation) {
    wTheDocList* w = Open();
    // Off, on and off again, so that both showing and hiding are seen to happen on a window that
    // stays open.
    for (const bool shown : {false, true, false}) {
        app.Pref_DisplayCounterPrefixAndSuffix = shown;
        // The preference takes effect at activation, called directly here so that the test does
        // not depend on the window system making the window active.
        w->Event_Activate();
        EXPECT_EQ(w->TFPrefix()->isVisible(), shown);
        EXPECT_EQ(w->TFSuffix()->isVisible(), shown);
        EXPECT_TRUE(w->TFCounter()->isVisible());
        EXPECT_TRUE(w->LCompteur()->isVisible());
    }
}

TEST_F(wTheDocListTest, ActivationShowsTheCurrentPresetsCounter) {
    auto stamp = std::make_shared<Stampy>();
    stamp->Counter = 42;
    stamp->CounterPrefix = QStringLiteral("PJ-");
    stamp->CounterSuffix = QStringLiteral("/b");
    // The current preset is shared by the program. Activation copies its number and both affixes
    // into the three fields.
    StampyModule_Shared::TheCurrentStamp = stamp;
    wTheDocList* w = Open();
    w->Event_Activate();
    EXPECT_EQ(w->TFCounter()->text(), QStringLiteral("42"));
    EXPECT_EQ(w->TFPrefix()->text(), QStringLiteral("PJ-"));
    EXPECT_EQ(w->TFSuffix()->text(), QStringLiteral("/b"));
}

// Digits only, as many as the highest counter has.
TEST_F(wTheDocListTest, CounterFieldTakesTheDigitsOfTheHighestCounterAtMost) {
    // Set before opening, because the field is filled from the preference as the window opens.
    app.Pref_Counter = 17;
    wTheDocList* w = Open();
    EXPECT_EQ(w->TFCounter()->text(), QStringLiteral("17"));
    const QByteArray highest = QByteArray::number(CounterRange::kHighest);
    // One digit more than the highest counter has, whatever that value is. Both arrays are named
    // variables because the table keeps pointers into them.
    const QByteArray longer = highest + "0";
    const struct {
        const char* text;
        bool accepted;
    } cases[] = {{highest.constData(), true},
                 {longer.constData(), false},
                 {"12a", false},
                 {"", true},
                 {"-3", false},
                 {"007", true}};
    const QValidator* validator = w->TFCounter()->validator();
    ASSERT_NE(validator, nullptr);
    for (const auto& c : cases) {
        QString text = QString::fromLatin1(c.text);
        int pos = 0;
        // Anything short of Acceptable counts as refused, including Qt's Intermediate state. An
        // empty field and leading zeros are accepted, a minus sign is not.
        EXPECT_EQ(validator->validate(text, pos) == QValidator::Acceptable, c.accepted) << c.text;
    }
    EXPECT_EQ(w->TFPrefix()->validator(), nullptr);
    EXPECT_EQ(w->TFSuffix()->validator(), nullptr);
}

TEST_F(wTheDocListTest, OpeningResetsTheThemeAndPaintsTheBackdrop) {
    // Both values are spoilt first, so the checks pass only if opening the list really sets the
    // theme again.
    PrefModule::ButtonTextSize = 20;
    PrefModule::WindowEndColor = QColor(Qt::red);
    wTheDocList* w = Open();
    EXPECT_EQ(PrefModule::ButtonTextSize, 12);
    const QImage img = w->Content()->grab().toImage();
    const auto near = [](QRgb a, QRgb b) {
        // Up to 8 levels per channel are allowed, since the sampled rows lie just inside the
        // gradient's ends: for 0x39, which is 57, anything from 49 to 65 passes.
        return std::abs(qRed(a) - qRed(b)) <= 8 && std::abs(qGreen(a) - qGreen(b)) <= 8 &&
               std::abs(qBlue(a) - qBlue(b)) <= 8;
    };
    // The gradient runs from the theme's end colour at the top to its start
    // colour at the bottom, behind the controls.
    EXPECT_TRUE(near(img.pixel(5, 1), 0x393939u)) << std::hex << img.pixel(5, 1);
    // The last row but one of the 700 pixel high content, left of the controls.
    EXPECT_TRUE(near(img.pixel(5, 698), 0xC8C8C8u)) << std::hex << img.pixel(5, 698);
    // The blue strip over the list's right-hand columns.
    EXPECT_EQ(img.pixel(1000, 92) & 0xFFFFFFu, 0x0000FEu);
    // Labels take the theme's text colour.
    EXPECT_EQ(w->LCompteur()->palette().color(QPalette::WindowText), PrefModule::TextAreaTextColor);
}

TEST_F(wTheDocListTest, TheTestUploadButtonIsHiddenAtEveryOpening) {
    QPointer<wTheDocList> first = Open();
    ASSERT_NE(first->bDebugFTP(), nullptr);
    EXPECT_EQ(first->bDebugFTP()->text(), QStringLiteral("DebugTestFtp"));
    EXPECT_FALSE(first->bDebugFTP()->isVisible());
    // Shown again after being hidden, and made afresh after a close.
    first->hide();
    // Opening a hidden list shows the same window again, a different path from the fresh one made
    // below, and the button must stay hidden on both.
    EXPECT_EQ(Open(), first.data());
    EXPECT_TRUE(first->isVisible());
    EXPECT_FALSE(first->bDebugFTP()->isVisible());
    first->close();
    // Makes sure the old window is gone, so that the next one is built from nothing.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(first.isNull());
    wTheDocList* second = Open();
    EXPECT_TRUE(second->isVisible());
    EXPECT_FALSE(second->bDebugFTP()->isVisible());
}

TEST_F(wTheDocListTest, TheTestUploadSendsAFixedTestFileThroughTheFtpUpload) {
    QTemporaryDir temp;
    ASSERT_TRUE(temp.isValid());
    // Sends the test file into a folder that is removed when the test ends.
    app.TempFolder = temp.path();
    auto link = std::make_unique<RecordingLink>();
    // Taken before the move: ownership passes to LinkModule, but the object stays at its address,
    // so its records can be read while it remains installed.
    const RecordingLink& recorded = *link;
    LinkModule::InstallSteps(std::move(link));
    wTheDocList* w = Open();
    // click() runs the handler even though the button is hidden, and the recorded call is there
    // when it returns.
    w->bDebugFTP()->click();

    ASSERT_EQ(recorded.calls.size(), 1u);
    EXPECT_EQ(recorded.calls[0].step, QStringLiteral("ftp"));
    ASSERT_EQ(recorded.calls[0].files.size(), 1);
    // The expected name below is split in two because a hex escape takes every hex digit that
    // follows, and the c of "ce" would be read as part of it.
    const QFileInfo sent(recorded.calls[0].files[0]);
    // "Pièce n° 1.pdf" with its è decomposed, in the program's temporary
    // folder; a PDF that opens.
    EXPECT_EQ(sent.fileName(), QString::fromUtf8("Pie\xCC\x80"
                                                 "ce n\xC2\xB0 1.pdf"));
    EXPECT_EQ(sent.absolutePath(), QFileInfo(temp.path()).absoluteFilePath());
    // Opening the file shows that a real one-page PDF was written, not just a name handed to the
    // upload.
    const platform::PdfOpenResult opened = platform::PdfDocument::open(sent.filePath());
    ASSERT_TRUE(opened.ok());
    EXPECT_EQ(opened.document->pageCount(), 1);
}
