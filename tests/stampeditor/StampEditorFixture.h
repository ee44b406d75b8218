#pragma once

// A stamp editor test: a program of its own with a database, a preset
// library made by the test, the editor's hooks answering in place of the
// user, and the alerts recorded and answered.

#include "ProgramFixture.h"

#include "controls/AlertModule.h"
#include "controls/ControlHooks.h"
#include "model/StampyModule.h"
#include "model/StampyModule_Shared.h"
#include "model/StampySizesModule.h"
#include "stampeditor/StampEditorHooks.h"
#include "stampeditor/wCustomSize.h"
#include "stampeditor/wStamps.h"
#include "storage/DB.h"

#include <QLocale>
#include <QPointer>

#include <functional>
#include <memory>
#include <optional>

class StampEditorTest : public ProgramFixture {
protected:
    void SetUp() override {
        ProgramFixture::SetUp();
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        ASSERT_EQ(DB::StartDatabase(app), DB::StartResult::Ready)
            << app.messages.join('\n').toStdString();
        StampEditorHooks::RestoreDefaults();
        StampEditorHooks::OpenPicture() = [this](QWidget*) { return nextPicture; };
        StampEditorHooks::OpenPresetFile() = [this](QWidget*) { return nextPresetFile; };
        StampEditorHooks::SavePresetFile() = [this](QWidget*, const QString& suggested) {
            suggestedNames << suggested;
            return nextSavePath;
        };
        StampEditorHooks::RevealFolder() = [this](const QString& folder) {
            revealed << folder;
            return true;
        };
        StampEditorHooks::RunCustomSize() = [this](wCustomSize& dialog) {
            if (customSizeDialog)
                customSizeDialog(dialog);
        };
        StampEditorHooks::ControlKeyDown() = [this] { return controlKey; };
        AlertModule::SetResponder([this](int, const QString& message, const QString& explanation) {
            alerts << (message.isEmpty() ? explanation : message);
            return alertAnswer;
        });
    }
    void TearDown() override {
        delete window.data();
        AlertModule::SetResponder({});
        ControlHooks::RestoreDefaults();
        StampEditorHooks::RestoreDefaults();
        QLocale::setDefault(QLocale::c());
        ProgramFixture::TearDown();
    }

    // A preset stored in the database with a name, a text and a size.
    std::shared_ptr<Stampy> MakePreset(const QString& name, qint64 order,
                                       const QString& size = QStringLiteral("100 x 100")) {
        auto preset = std::make_shared<Stampy>();
        preset->StampyName = name;
        preset->TheText = name + QStringLiteral(" <Counter>");
        preset->FinalPicSize = size;
        preset->TextSize = 12;
        preset->TextFont = QStringLiteral("System");
        preset->TextColor = QStringLiteral("&h00000000");
        preset->PicBKColor = QStringLiteral("&h00FFFFFF");
        preset->PicBorderColor = QStringLiteral("&h00000000");
        preset->PictureScale = 100;
        preset->TextAlignement = 1;
        preset->PicAlignement = 1;
        preset->Counter = 1;
        preset->OrdreTri = order;
        return preset;
    }
    // Inserted, then written once more so that its row holds its order, as
    // every row that the editor ever saved does.
    qint64 Store(Stampy& preset) {
        EXPECT_EQ(preset.SaveToStampTable(app, false), 0) << app.messages.join('\n').toStdString();
        EXPECT_EQ(preset.SaveToStampTable(app, false), 0);
        return preset.ID;
    }
    // Replaces the stored library by `count` plain presets "P0"... and
    // reads it back; the first becomes the one to use.
    void MakeLibrary(int count) {
        ASSERT_TRUE(StampyModule_Shared::DeleteAllStampsFromTable(app));
        for (int i = 0; i < count; ++i) {
            auto preset = MakePreset(QStringLiteral("P%1").arg(i), i);
            Store(*preset);
        }
        Reload();
    }
    void Reload() {
        StampyModule_Shared::TheCurrentStamp.reset();
        ASSERT_TRUE(StampyModule_Shared::LoadAllStampiesFromTable(app));
        if (!StampyModule::TheStampies.empty())
            app.Pref_StampyToUseID = StampyModule::TheStampies.front()->ID;
    }

    wStamps& Editor() {
        if (!window)
            window = new wStamps(app, app);
        return *window;
    }
    QStringList Names() const {
        QStringList names;
        for (const auto& preset : StampyModule::TheStampies)
            names << preset->StampyName;
        return names;
    }

    QPointer<wStamps> window;
    std::optional<QString> nextPicture;
    std::optional<QString> nextPresetFile;
    std::optional<QString> nextSavePath;
    std::function<void(wCustomSize&)> customSizeDialog;
    QStringList suggestedNames;
    QStringList revealed;
    QStringList alerts;
    int alertAnswer = AlertModule::kActionButton;
    bool controlKey = false;
};
