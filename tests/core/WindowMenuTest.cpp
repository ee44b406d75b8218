// The Window menu over real document windows opened through the
// application's route: one entry per window, in opening order, the last
// activated checked; choosing an entry brings its window forward; entries
// follow retitling, closing and hiding, and never keep a closed window.

#include "MenuTestSupport.h"

#include "windowkit/GestionMenuFenetre.h"
#include "windowkit/WindowMenuItem.h"
#include "windowkit/WindowRegistry.h"

#include <QDir>

using namespace menutest;

namespace {

// The actions are read from the menu at each call, so a list taken before a window opens or closes
// does not follow the change.
QList<QAction*> Entries() {
    return MenuBar1::instance()->Menu(QStringLiteral("WindowMenu"))->actions();
}

QStringList Titles() {
    QStringList titles;
    for (const QAction* entry : Entries())
        titles << entry->text();
    return titles;
}

// The titles of the checked entries.
QStringList Checked() {
    // A list rather than a single title lets a test see both that no entry is checked and that
    // more than one is.
    QStringList checked;
    for (const QAction* entry : Entries()) {
        if (entry->isChecked())
            checked << entry->text();
    }
    return checked;
}

// Gives the first match in menu order, or nullptr. Entries with equal titles must be reached by
// their index instead.
QAction* EntryTitled(const QString& title) {
    for (QAction* entry : Entries()) {
        if (entry->text() == title)
            return entry;
    }
    return nullptr;
}

class WindowMenu : public MenuAppTest {
protected:
    // The name may hold a subfolder, which the test must create first. The reference is good only
    // as long as the window lives.
    wMain& openNamed(const QString& name) { return open(writeDocument(1, name)); }
};

} // namespace

TEST_F(WindowMenu, ListsTheOpenedDocumentsInOrderAndChecksTheOneInFront) {
    EXPECT_TRUE(Entries().isEmpty());
    wMain& a = openNamed(QStringLiteral("A.pdf"));
    openNamed(QStringLiteral("B.pdf"));
    openNamed(QStringLiteral("C.pdf"));
    EXPECT_EQ(Titles(), QStringList({"A.pdf", "B.pdf", "C.pdf"}));
    EXPECT_EQ(Checked(), QStringList({"C.pdf"}));

    EntryTitled(QStringLiteral("A.pdf"))->trigger();
    // The window system may report activation later than the trigger, so the test waits before it
    // reads the registry and the check mark.
    EXPECT_TRUE(WaitUntil([&a] { return a.isActiveWindow(); }));
    EXPECT_EQ(WindowRegistry::instance().FrontMostDocumentWindow(), &a);
    EXPECT_EQ(Checked(), QStringList({"A.pdf"}));
}

TEST_F(WindowMenu, AClosedWindowLeavesTheMenuAndIsNotKeptAlive) {
    openNamed(QStringLiteral("A.pdf"));
    wMain& b = openNamed(QStringLiteral("B.pdf"));
    // QPointer turns null when the window is destroyed, which lets the test tell a closed window
    // from a deleted one.
    QPointer<wMain> c = &openNamed(QStringLiteral("C.pdf"));
    c->close();
    EXPECT_EQ(Titles(), QStringList({"A.pdf", "B.pdf"}));
    // The entry is already gone after close(), but the window itself goes with a deferred delete.
    // Qt handles that event here only because it is sent explicitly, as no event loop is running
    // to return to.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(c.isNull()) << "no entry holds the closed window";
    // By now c is null, so this also fixes that asking for the entry of no window gives nullptr.
    EXPECT_EQ(GestionMenuFenetre::EntryOf(c), nullptr);
    // Another document window is checked only once it is activated.
    activate(b);
    EXPECT_EQ(Checked(), QStringList({"B.pdf"}));
    EXPECT_FALSE(WindowRegistry::instance().Windows().contains(nullptr));
}

TEST_F(WindowMenu, ARetitledWindowKeepsThePlaceAndTheCheckOfItsEntry) {
    openNamed(QStringLiteral("A.pdf"));
    wMain& b = openNamed(QStringLiteral("B.pdf"));
    openNamed(QStringLiteral("C.pdf"));
    // Saved under a new name, with unsaved changes marked in the title.
    b.setWindowTitle(QStringLiteral("Smith & Co.pdf[*]"));
    b.setDocIsModified(true);
    // Menu text reads a single "&" as a shortcut mark, so the entry doubles it, and the "[*]"
    // placeholder for unsaved changes is left out. B was retitled but not activated, so the check
    // stays on C.
    EXPECT_EQ(Titles(), QStringList({"A.pdf", "Smith && Co.pdf", "C.pdf"}));
    EXPECT_EQ(Checked(), QStringList({"C.pdf"}));
}

TEST_F(WindowMenu, TwoWindowsOfTheSameTitleEachBringTheirOwnForward) {
    // Two files of the same name need two folders, and the title shows only the file name.
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("other")));
    wMain& first = openNamed(QStringLiteral("same.pdf"));
    wMain& second = openNamed(QStringLiteral("other/same.pdf"));
    ASSERT_NE(&first, &second);
    EXPECT_EQ(Titles(), QStringList({"same.pdf", "same.pdf"}));
    // The titles are equal, so only the position tells the entries apart: index 0 is the window
    // opened first.
    Entries().at(0)->trigger();
    EXPECT_TRUE(WaitUntil([&first] { return first.isActiveWindow(); }));
    Entries().at(1)->trigger();
    EXPECT_TRUE(WaitUntil([&second] { return second.isActiveWindow(); }));
    EXPECT_FALSE(Entries().at(0)->isChecked());
    EXPECT_TRUE(Entries().at(1)->isChecked());
}

TEST_F(WindowMenu, AWindowIsListedOnceAndAHiddenOneComesBackAtTheEnd) {
    wMain& a = openNamed(QStringLiteral("A.pdf"));
    openNamed(QStringLiteral("B.pdf"));
    // Adding a listed window makes no second entry and keeps its place, but moves the check from B
    // to A.
    GestionMenuFenetre::AddWindowInMenu(&a);
    EXPECT_EQ(Titles(), QStringList({"A.pdf", "B.pdf"}));
    EXPECT_EQ(Checked(), QStringList({"A.pdf"}));

    // A working window of the document list put away, then shown again.
    a.hide();
    EXPECT_EQ(Titles(), QStringList({"B.pdf"}));
    a.show();
    // Hiding removed the entry, so this call appends a new one: A, B becomes B, A.
    GestionMenuFenetre::AddWindowInMenu(&a);
    EXPECT_EQ(Titles(), QStringList({"B.pdf", "A.pdf"}));
    EXPECT_EQ(Checked(), QStringList({"A.pdf"}));
}

TEST_F(WindowMenu, AWindowWithoutEntryLeavesEveryEntryUnchecked) {
    openNamed(QStringLiteral("A.pdf"));
    QWidget unlisted;
    // A window without an entry still clears the check that A.pdf held, rather than leaving it on
    // a window that is no longer in front.
    GestionMenuFenetre::CheckWindowInMenu(&unlisted);
    EXPECT_TRUE(Checked().isEmpty());
    // Updating or deleting a window that has no entry must leave the list as it was.
    GestionMenuFenetre::UpdateWindowInMenu(&unlisted);
    GestionMenuFenetre::DeleteWindowInMenu(&unlisted);
    EXPECT_EQ(Titles(), QStringList({"A.pdf"}));
}

TEST_F(WindowMenu, TheRegistryListsEachWindowOnceFrontFirst) {
    wMain& a = openNamed(QStringLiteral("A.pdf"));
    wMain& b = openNamed(QStringLiteral("B.pdf"));
    activate(a);
    activate(b);
    // A is activated twice, so a registry that only prepended would list it twice. The expected
    // order is A before B, the last activated first.
    activate(a);
    const QList<QWidget*> windows = WindowRegistry::instance().Windows();
    EXPECT_EQ(windows.count(&a), 1);
    EXPECT_EQ(windows.count(&b), 1);
    EXPECT_LT(windows.indexOf(&a), windows.indexOf(&b));
    // The window is deleted directly, without close(), so the registry must drop it on destruction
    // too and keep A listed once. The reference b must not be used after this line.
    delete &b;
    EXPECT_FALSE(WindowRegistry::instance().Windows().contains(nullptr));
    EXPECT_EQ(WindowRegistry::instance().Windows().count(&a), 1);
}
