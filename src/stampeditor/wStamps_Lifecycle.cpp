// Opening, activation, deactivation and closing of the editor, and its
// clock.

#include "stampeditor/wStamps.h"

#include "common/ProgramState.h"
#include "common/Strings.h"
#include "model/StampyModule.h"
#include "model/StampyModule_Shared.h"
#include "model/StampySizesModule.h"
#include "stampeditor/DateTimeButton.h"

#include <QComboBox>
#include <QFontDatabase>
#include <QTableWidget>
#include <QTimer>

void wStamps::Event_Open() {
    ShouldDraw = false;
    FillPopups();
    LoadCustomSizePM(PMPicSize);
    BTDateSet();
    BTTime->MyRefresh(app_.d);
    LBCheckOrdreTri();
    LoadStampiesToLB();
    // The library is never empty when the editor opens: the default preset
    // is made when none is left.
    qint64 index = StampyModule_Shared::GetStampyToUse(app_.Pref_StampyToUseID);
    if (StampyModule::TheStampies.empty()) {
        StampyModule::SelectDefaultStampy(app_);
        LoadStampiesToLB();
        index = StampyModule_Shared::GetStampyToUse(app_.Pref_StampyToUseID);
    }
    if (!StampyModule::TheStampies.empty())
        MakeCurrent(index < 0 ? 0 : index);
    ShouldDraw = false;
    RefreshLBStamps = false;
    LbStamp->selectRow(int(TheCurrentStampInd));
    if (Current())
        StampyToInterface();
    ShouldDraw = true;
    RefreshLBStamps = true;
    DrawCanvas();
    UpdateAll();
    opened_ = true;
}

void wStamps::FillPopups() {
    const QSignalBlocker blockPosition(PmPosition);
    PmPosition->clear();
    PmPosition->addItems(app_.TabPosition);
    BTDate->AddRow(Strings::kShort());
    BTDate->AddRow(Strings::kLong());
    BTDate->AddRow(Strings::kAbbreviated());
    BTTime->AddRow(Strings::kShort());
    BTTime->AddRow(Strings::kLong());
    // Every installed family the user may pick; private (system-internal)
    // families are not offered.
    const QSignalBlocker blockFont(PMFont);
    PMFont->clear();
    PMFont->addItem(QStringLiteral("System"));
    PMFont->insertSeparator(1);
    for (const QString& family : QFontDatabase::families()) {
        if (!QFontDatabase::isPrivateFamily(family))
            PMFont->addItem(family);
    }
}

void wStamps::Event_Activate() {
    if (!Current())
        return;
    RefreshLBStamps = false;
    const qint64 row = StampyModule_Shared::GetStampyToUse(Current()->ID);
    // A preset not yet saved (ID 0) is found by identity.
    qint64 found = row;
    for (size_t i = 0; i < StampyModule::TheStampies.size(); ++i) {
        if (StampyModule::TheStampies[i] == StampyModule_Shared::TheCurrentStamp)
            found = qint64(i);
    }
    LbStamp->clearSelection();
    if (found >= 0)
        LbStamp->selectRow(int(found));
    TheCurrentStampInd = found;
    RefreshLBStamps = true;
    ShouldDraw = false;
    StampyToInterface();
    ShouldDraw = true;
    DrawCanvas();
}

void wStamps::SaveEverything() {
    // A message shown while saving takes the activation away: it must not
    // start a second save.
    if (saving_ || !Current())
        return;
    saving_ = true;
    SaveAllStampies();
    StampySizesModule::SaveCustomSize(app_);
    app_.Pref_StampyToUseID = Current()->ID;
    Current()->CopyToAppPref(app_);
    saving_ = false;
}

void wStamps::Event_Deactivate() {
    SaveEverything();
}

void wStamps::Event_Close() {
    TimerDate->stop();
    SaveEverything();
    opened_ = false;
}

// Renews the moment every stamp prints, and the time shown; never the
// preview.
void wStamps::TimerDate_Action() {
    app_.d = QDateTime::currentDateTime();
    BTTime->MyRefresh(app_.d);
}
