#pragma once

// The menus inside the real application object: documents opened through the
// application's own route into real document windows, a current preset whose
// stamps are a solid block, the alerts answered and recorded, and the Shift
// key under the test's control. Every window a test made is gone after it.

#include "EventLoopWait.h"
#include "PdfFixtures.h"
#include "ProgramFixture.h"
#include "RecordingSink.h"
#include "SolidStampPreset.h"

#include "controls/AlertModule.h"
#include "controls/PrefModule.h"
#include "core/App.h"
#include "doclist/wTheDocList.h"
#include "document/DocumentModel.h"
#include "docwindow/wMain.h"
#include "model/Stampy.h"
#include "model/StampyModule.h"
#include "model/StampyModule_Shared.h"
#include "model/StampySizesModule.h"
#include "pageview/CCVavUdo.h"
#include "pageview/WinDisplayCanvas.h"
#include "stampeditor/wRoundStamp.h"
#include "stampeditor/wStamps.h"
#include "windowkit/MenuBar1.h"

#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace menutest {

using fixtures::WaitUntil;

inline QAction* Item(const char* name) {
    return MenuBar1::instance()->Item(QLatin1String(name));
}

// Chooses the item as the user does: its menu opens, which brings the items
// up to date, then the item is chosen (a disabled item does nothing).
inline void Choose(const char* name) {
    QAction* item = Item(name);
    for (QObject* object : item->associatedObjects()) {
        if (auto* menu = qobject_cast<QMenu*>(object))
            emit menu->aboutToShow();
    }
    item->trigger();
}

class MenuAppTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        app = App::instance();
        ASSERT_NE(app, nullptr);
        app->AppIsLaunching = false;
        app->InstallDocumentWindow(); // real document windows
        // The windows of later work are stood in for by each test that needs
        // them; the program's own editor hook is set aside here.
        app->ShowStampLibrary = nullptr;
        app->ShowPicConverter = nullptr;
        app->MakePreferencesWindow = nullptr;
        app->MakeAboutWindow = nullptr;
        app->ShowInformations = nullptr;
        previousSink = &app->messages();
        app->SetMessageSink(&sink);
        AlertModule::SetResponder([this](int, const QString& message, const QString&) {
            alerts << message;
            return alertAnswer;
        });
        PrefModule::ByDefault();
        app->Pref_DocDPI = 144;
        app->Pref_ViewNumber = 0;
        app->Pref_IncrementAuto = true;
        app->Pref_SoundsOn = false;
        app->KeyboardModifiers = [this] { return modifiers; };
        ResetProgramModules();
        preset = fixtures::MakeSolidStampPreset(*app, QStringLiteral("menu"));
        preset->StampyName = QStringLiteral("Green");
    }

    void TearDown() override {
        for (const QPointer<QWidget>& window : std::as_const(windows))
            delete window.data();
        delete wRoundStamp::existing();
        delete wStamps::existing();
        delete app->wDocList.data();
        app->MakeAboutWindow = nullptr;
        app->MakePreferencesWindow = nullptr;
        app->ShowInformations = nullptr;
        app->ShowStampLibrary = nullptr;
        app->ShowPicConverter = nullptr;
        app->TestForUpdate = nullptr;
        app->ShowReNumberStamps = nullptr;
        app->KeyboardModifiers = [] { return QGuiApplication::queryKeyboardModifiers(); };
        // Entries and windows deleted later go now.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ResetProgramModules();
        AlertModule::SetResponder({});
        app->SetMessageSink(previousSink);
    }

    // A document of `count` pages, written into the test's folder.
    QString writeDocument(int count, const QString& name = {}) {
        const QString path =
            dir.filePath(name.isEmpty() ? QStringLiteral("doc%1.pdf").arg(files++) : name);
        EXPECT_TRUE(fixtures::WritePdfFixture(path, fixtures::PdfFixtureOfPages(count, 300, 400)));
        return path;
    }

    // Opens the document through the application's route; its window is in
    // front, its first page drawn.
    wMain& open(const QString& path) {
        app->OpenDocument(path);
        auto* window = qobject_cast<wMain*>(app->OpenWindowOf(path));
        EXPECT_NE(window, nullptr);
        windows << window;
        EXPECT_TRUE(WaitUntil([window] {
            return window->MyMacPdfCC()->WinDisplayCanvas1->pageState() ==
                   WinDisplayCanvas::PageState::Rendered;
        }));
        activate(*window);
        return *window;
    }

    // Makes the window the active one, as a click on it does.
    static void activate(QWidget& window) {
        window.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
    }

    // Stamps page `number` (from 1) through the page field.
    static void stampPage(wMain& window, int number) {
        window.TFNumPage->setText(QString::number(number));
        window.BStampOneAction();
    }

    // Places a stamp on the page (from 0) as a click does, recorded for undo.
    static std::shared_ptr<CustomPic> placeRecorded(wMain& window, int page) {
        auto stamp = std::make_shared<CustomPic>(8, 8);
        stamp->TheRect = QRectF(10, 10, 20, 20);
        const int index = window.doc().addStamp(page, stamp);
        window.doc().TheUndoManager().AddUndoAction(1, page, index, stamp->TheRect, 0, 0, stamp);
        return stamp;
    }

    static int stampCount(const wMain& window) { return window.GetNumberOfStampsInDoc(); }

    QTemporaryDir dir;
    int files = 0;
    App* app = nullptr;
    MessageSink* previousSink = nullptr;
    RecordingSink sink;
    QStringList alerts;
    int alertAnswer = AlertModule::kActionButton;
    Qt::KeyboardModifiers modifiers = Qt::NoModifier;
    std::shared_ptr<Stampy> preset;
    QList<QPointer<QWidget>> windows;
};

} // namespace menutest
