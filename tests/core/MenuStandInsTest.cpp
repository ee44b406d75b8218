// The menus with the windows that other work brings (the stamp manager, the
// pictures-to-PDF window, the update window, the Preferences and information
// windows): each is known by its class name, so stand-ins of those names show
// how the menus treat them.

#include "MenuTestSupport.h"

#include "windowkit/WindowRegistry.h"

#include <QDialog>
#include <QMainWindow>

using namespace menutest;

namespace standin {

// A window of document kind that shows the menus.
class MenuWindow : public QMainWindow {
public:
    MenuWindow() {
        setAttribute(Qt::WA_DeleteOnClose);
        setMenuBar(MenuBar1::instance()->AttachTo(this));
    }
};

class wStamps : public MenuWindow {
    Q_OBJECT
};
class wPicConverter : public MenuWindow {
    Q_OBJECT
};
class WUpdate2 : public MenuWindow {
    Q_OBJECT
};
class wPalette : public QDialog {
    Q_OBJECT
};
class wInfo : public QWidget {
    Q_OBJECT
public:
    wInfo() : QWidget(nullptr, Qt::Tool) {}
};

} // namespace standin

namespace {

// "1" enabled, "0" disabled for each item, after an enabling pass.
std::string States(std::initializer_list<const char*> items) {
    MenuBar1::instance()->EnableMenuItems();
    std::string states;
    for (const char* item : items)
        states += Item(item)->isEnabled() ? '1' : '0';
    return states;
}

class MenuStandIns : public MenuAppTest {
protected:
    void SetUp() override {
        MenuAppTest::SetUp();
        // Every window of later work at hand.
        app->ShowStampLibrary = [] {};
        app->ShowPicConverter = [] {};
    }
    template <class Window> Window& show() {
        auto* window = new Window;
        windows << window;
        window->show();
        activate(*window);
        return *window;
    }
};

} // namespace

TEST_F(MenuStandIns, ToolWindowsOfLaterWorkGiveTheirOwnItems) {
    open(writeDocument(2));
    const auto items = {"MenuSave",       "MenuStampOne",         "MenuSelectStamps",
                        "MenuEditUndo",   "PresentationContents", "MenuDocList",
                        "MenuRoundStamp", "MenuGestionTampon",    "MenuPicConverter"};
    EXPECT_TRUE(Item("PresentationContents")->isChecked());
    show<standin::wStamps>();
    EXPECT_EQ(States(items), "000001101") << "the stamp manager";
    EXPECT_FALSE(Item("PresentationContents")->isChecked());
    show<standin::wPicConverter>();
    EXPECT_EQ(States(items), "000001110") << "the pictures-to-PDF window";
    show<standin::WUpdate2>();
    EXPECT_EQ(States(items), "000001111") << "the update window";
}

TEST_F(MenuStandIns, ThePreferencesWindowIsShownOnceAndCloseClosesIt) {
    int made = 0;
    app->MakePreferencesWindow = [this, &made] {
        ++made;
        auto* prefs = new standin::wPalette;
        prefs->setAttribute(Qt::WA_DeleteOnClose);
        windows << prefs;
        prefs->show();
    };
    EXPECT_EQ(States({"MenuClose", "MenuPref"}), "01");
    Choose("MenuPref");
    Choose("MenuPref");
    EXPECT_EQ(made, 1);
    ASSERT_NE(app->IsPrefWindowOpen(), nullptr);
    // Alone on screen, it is the window that Close closes.
    EXPECT_EQ(States({"MenuClose", "MenuStampOne"}), "10");
    Choose("MenuClose");
    EXPECT_EQ(app->IsPrefWindowOpen(), nullptr);
}

TEST_F(MenuStandIns, CloseSkipsTheInformationWindowUnlessTheUserIsWorkingInIt) {
    const QPointer<wMain> first = &open(writeDocument(1));
    const QPointer<wMain> second = &open(writeDocument(1));
    auto* info = new standin::wInfo;
    info->setAttribute(Qt::WA_DeleteOnClose);
    info->setAttribute(Qt::WA_ShowWithoutActivating);
    windows << info;
    info->show();
    ASSERT_EQ(WindowRegistry::instance().Head(), info);
    ASSERT_FALSE(info->isActiveWindow());
    Choose("MenuClose");
    EXPECT_TRUE(WaitUntil([&second] { return second.isNull() || !second->isVisible(); }))
        << "the window behind the information window closes";
    EXPECT_TRUE(info->isVisible());

    activate(*info);
    Choose("MenuClose");
    EXPECT_FALSE(info->isVisible());
    EXPECT_TRUE(first->isVisible());
}

#include "MenuStandInsTest.moc"
