#pragma once

// A designer test: a program of its own (private data folder, recorded
// messages), the designer's hooks answering in place of the user, and
// helpers to read the seal's pixels.

#include "ProgramFixture.h"

#include "stampeditor/RoundStampHooks.h"
#include "stampeditor/wRoundStamp.h"
#include "storage/DB.h"

#include <QApplication>
#include <QComboBox>
#include <QPointer>

#include <memory>
#include <optional>

class RoundStampTest : public ProgramFixture {
protected:
    void SetUp() override {
        ProgramFixture::SetUp();
        RoundStampHooks::RestoreDefaults();
        RoundStampHooks::OpenPicture() = [this](QWidget*) { return nextPicture; };
        RoundStampHooks::SavePicture() = [this](QWidget*, const QString& suggested) {
            suggestedNames << suggested;
            return nextSavePath;
        };
        RoundStampHooks::RevealFolder() = [this](const QString& folder) {
            revealed << folder;
            return true;
        };
        RoundStampHooks::Editor() = {[this] { return editorOpen; },
                                     [this] {
                                         editorOpen = false;
                                         ++editorCloses;
                                     },
                                     [this](ProgramState&, AppHost&) {
                                         editorOpen = true;
                                         ++editorShows;
                                     }};
    }
    void TearDown() override {
        delete window.data();
        RoundStampHooks::RestoreDefaults();
        ProgramFixture::TearDown();
    }

    // A fresh designer, opened with its defaults.
    wRoundStamp& Designer() {
        if (!window)
            window = new wRoundStamp(app, app);
        return *window;
    }

    // Chooses a zoom row by its text, as the user does.
    void SetZoom(const QString& row) {
        Designer().PMZoom->setCurrentIndex(Designer().PMZoom->findText(row));
    }

    // Creates the application database, as the first start does.
    void StartDatabase() {
        ASSERT_EQ(DB::StartDatabase(app), DB::StartResult::Ready)
            << app.messages.join('\n').toStdString();
    }

    static bool IsRed(QRgb p) {
        return qAlpha(p) > 200 && qRed(p) > 200 && qGreen(p) < 60 && qBlue(p) < 60;
    }

    QPointer<wRoundStamp> window;
    std::optional<QString> nextPicture;
    std::optional<QString> nextSavePath;
    QStringList suggestedNames;
    QStringList revealed;
    bool editorOpen = false;
    int editorCloses = 0;
    int editorShows = 0;
};
