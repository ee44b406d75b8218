#pragma once

// A document window over a generated document, in a program of its own, with
// a current preset whose stamps are a solid colour (so that a grab shows
// exactly where a stamp is), and the alerts answered and recorded.

#include "../pageview/PageViewTestSupport.h"
#include "KeyInput.h"

#include "controls/AlertModule.h"
#include "controls/PrefModule.h"
#include "core/App.h"
#include "docwindow/wMain.h"
#include "pageview/CCVavUdo.h"
#include "pageview/WinDisplayCanvas.h"
#include "storage/DB.h"
#include "windowkit/BatchTiming.h"

#include <QLineEdit>
#include <QPointer>

#include <initializer_list>

namespace dwtest {

using pvtest::Near;
using pvtest::WaitUntil;

class DocWindowTest : public ProgramFixture {
protected:
    void SetUp() override {
        ProgramFixture::SetUp();
        ASSERT_TRUE(dir.isValid());
        BatchTiming::SetPausesTaken(false);
        PrefModule::ByDefault(); // the theme that start-up applies
        AlertModule::SetResponder([this](int, const QString& message, const QString& explanation) {
            alerts << message;
            alertExplanations << explanation;
            return alertAnswer;
        });
        app.Pref_DocDPI = 144;
        app.Pref_ViewNumber = 0;
        app.Pref_IncrementAuto = true;
        app.Pref_SoundsOn = false;
        preset = AddPreset(7, QStringLiteral("Green"), 0x0000C000u);
        StampyModule_Shared::TheCurrentStamp = preset;
        preset->CopyToAppPref(app);
        Marquillo::SetTamponSize(app);
    }
    void TearDown() override {
        for (const QPointer<wMain>& window : windows)
            delete window.data();
        AlertModule::SetResponder({});
        ProgramFixture::TearDown();
    }

    // A preset of the library whose stamps are a solid 40 x 20 block.
    std::shared_ptr<Stampy> AddPreset(qint64 id, const QString& name, QRgb colour) {
        auto made = std::make_shared<Stampy>();
        made->ID = id;
        made->StampyName = name;
        made->Counter = 5;
        made->CounterAutoIncrement = true;
        made->TheText = QStringLiteral(" ");
        made->TextFont = QStringLiteral("DejaVu Sans");
        made->TextSize = 10;
        made->BKColorOn = true;
        made->PicBKColor = QStringLiteral("&h") +
                           QStringLiteral("%1").arg(colour, 8, 16, QLatin1Char('0')).toUpper();
        made->FinalPicSize = QStringLiteral("dw");
        if (StampySizesModule::CustomSizesArray.empty())
            StampySizesModule::CustomSizesArray.push_back(
                std::make_shared<CustomSize>(QStringLiteral("dw"), 40, 20));
        StampyModule::TheStampies.push_back(made);
        return made;
    }

    // Starts the database of the test's data folder and gives each preset
    // its row there, as every preset of the library has (a new ID each).
    // Call it under ASSERT_NO_FATAL_FAILURE.
    void StartLibrary(std::initializer_list<Stampy*> presets) {
        ASSERT_EQ(DB::StartDatabase(app), DB::StartResult::Ready);
        for (Stampy* made : presets) {
            made->ID = 0;
            ASSERT_GT(made->AddNewStampyToStampTable(app), 0);
        }
    }

    // A document of pages described by `pages`, each filled with the page
    // colour.
    QString writeDocument(std::vector<fixtures::PdfFixturePage> pages,
                          const QString& password = {}) {
        fixtures::PdfFixture fixture;
        fixture.pages = std::move(pages);
        for (auto& page : fixture.pages)
            page.fill = QColor(pvtest::kPageColour);
        fixture.userPassword = password;
        const QString path = dir.filePath(QStringLiteral("doc%1.pdf").arg(files++));
        EXPECT_TRUE(fixtures::WritePdfFixture(path, fixture));
        return path;
    }
    QString writePlain(int count, double width = 300, double height = 400) {
        fixtures::PdfFixturePage page;
        page.width = width;
        page.height = height;
        return writeDocument(
            std::vector<fixtures::PdfFixturePage>(static_cast<std::size_t>(count), page));
    }

    // Opens `path` in a document window, shown, its first page on the canvas.
    wMain& open(const QString& path, const QString& password = {}, bool readOnly = false) {
        wMain* window = wMain::Open(app, app, DocumentToOpen{path, password, readOnly, 0});
        EXPECT_NE(window, nullptr);
        windows << window;
        window->show();
        EXPECT_TRUE(WaitUntil([window] {
            return window->MyMacPdfCC()->WinDisplayCanvas1->pageState() ==
                   WinDisplayCanvas::PageState::Rendered;
        }));
        return *window;
    }

    // Stamps page `number` (from 1) through the page field.
    void stampPage(wMain& window, int number) {
        window.TFNumPage->setText(QString::number(number));
        window.BStampOneAction();
    }

    // Of ten pages, stamps page 1, pages 3 to 5 as one group and page 8: the
    // pieces of a stamp-and-split.
    void stampThreeGroups(wMain& window) {
        for (int page : {1, 3, 4, 5, 8})
            stampPage(window, page);
        for (int page : {3, 4, 5})
            window.doc().editStamps(
                page - 1, [](PicturesToDraw& list) { list.ThePictures.front()->Multiple = 1; });
    }

    const PicturesToDraw& stamps(wMain& window, int page) { return *window.doc().stamps(page); }
    // The user types `text` over what the counter field holds.
    static void typeCounter(wMain& window, const QString& text) {
        window.LCounter->selectAll();
        QKeyEvent erase(QEvent::KeyPress, Qt::Key_Backspace, Qt::NoModifier);
        QCoreApplication::sendEvent(window.LCounter, &erase);
        KeyInput::TypeText(*window.LCounter, text);
    }

    QTemporaryDir dir;
    int files = 0;
    std::shared_ptr<Stampy> preset;
    QList<QPointer<wMain>> windows;
    QStringList alerts;
    QStringList alertExplanations;
    int alertAnswer = AlertModule::kActionButton;
};

} // namespace dwtest
