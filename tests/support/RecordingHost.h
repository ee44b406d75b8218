#pragma once

// The application's part of a window's needs, answered by a test: the calls
// a window makes of AppHost are recorded, every document opens without a
// password unless a test says otherwise, and nothing reaches an application
// object. A window built over a ProgramFixture's state and this host shows
// that it needs no App.

#include "windowkit/AppHost.h"

#include <QStringList>

#include <vector>

class RecordingHost : public AppHost {
public:
    void LoadPicForStamps() override { ++picturesLoaded; }
    void MakePresetCurrent(qint64 presetId) override { presetsMadeCurrent.push_back(presetId); }
    PdfPasswordCheck Mac_IsPdfEncrypted(const QString& path) override {
        passwordChecks << path;
        return answer;
    }
    void HandleGeneralError(int code) override { generalErrors.push_back(code); }

    // What Mac_IsPdfEncrypted answers.
    PdfPasswordCheck answer{PdfPasswordCheck::Result::NotEncrypted, {}, {}};
    int picturesLoaded = 0;
    std::vector<qint64> presetsMadeCurrent;
    QStringList passwordChecks;
    std::vector<int> generalErrors;
};
