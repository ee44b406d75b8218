// The copy between the controls and the preferences of the program state:
// PrefLoad when the window opens (and after a legacy import), PrefSave at
// every deactivation and at the close, and the link page's two routines.
// Controls that hold a preference unchanged are bound by the preference's
// name through the table of stored preferences.

#include "windows/wPalette.h"

#include "common/General_Utilities.h"
#include "common/NumberText.h"
#include "common/PrefsTable.h"
#include "common/ProgramState.h"
#include "common/Strings.h"
#include "controls/ColorCanvas.h"
#include "controls/PopupMenuWithChange.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>

#include <algorithm>

namespace {

// The resolution is a divisor of the page view: it is kept within the range
// of the retired slider.
constexpr qint64 kMinDPI = 1;
constexpr qint64 kMaxDPI = 200;

QVariant Get(const ProgramState& state, const char* property) {
    const PrefsTable::Entry* entry = PrefsTable::find(QLatin1String(property));
    Q_ASSERT(entry);
    return PrefsTable::get(state, *entry);
}

void Set(ProgramState& state, const char* property, const QVariant& value) {
    const PrefsTable::Entry* entry = PrefsTable::find(QLatin1String(property));
    Q_ASSERT(entry);
    PrefsTable::set(state, *entry, value);
}

// The row of a sound pop-up for a stored sound: silence (-1) shows the
// first sound.
int SoundRow(qint64 sound) {
    return sound < 0 ? 0 : int(sound);
}

// The turn of an order pop-up for a character of the stored order.
int OrderRow(const QString& order, bool first) {
    if (order.isEmpty())
        return 0;
    const QChar c = first ? order.front() : order.back();
    return c.isDigit() ? c.digitValue() : 0;
}

} // namespace

void wPalette::LoadBound(std::initializer_list<const char*> properties) {
    for (const char* property : properties) {
        for (const Binding& binding : Bindings()) {
            if (qstrcmp(binding.property, property) != 0)
                continue;
            QWidget* control = binding.control;
            if (binding.kind == Binding::Check)
                static_cast<QCheckBox*>(control)->setChecked(Get(state_, property).toBool());
            else
                static_cast<QLineEdit*>(control)->setText(Get(state_, property).toString());
        }
    }
}

void wPalette::SaveBound(std::initializer_list<const char*> properties) {
    for (const char* property : properties) {
        for (const Binding& binding : Bindings()) {
            if (qstrcmp(binding.property, property) != 0)
                continue;
            QWidget* control = binding.control;
            if (binding.kind == Binding::Check)
                Set(state_, property, static_cast<QCheckBox*>(control)->isChecked());
            else
                Set(state_, property, static_cast<QLineEdit*>(control)->text());
        }
    }
}

std::vector<wPalette::Binding> wPalette::Bindings() const {
    return {
        {Binding::Check, CheckBoxUpdate, "Pref_AutoUpdate"},
        {Binding::Check, CBHandleClipBoard, "Pref_HandleClipBoardAutomatically"},
        {Binding::Check, CBShowMessage, "Pref_ShowClipBoardMessage"},
        {Binding::Check, CBSoundsOn, "Pref_SoundsOn"},
        {Binding::Check, CBUseStampCounter, "Pref_UseStampCounter"},
        {Binding::Check, CBDisplayCounterPrefixAndSuffix, "Pref_DisplayCounterPrefixAndSuffix"},
        {Binding::Check, CBLinkActive, "Pref_ExternalLink"},
        {Binding::Check, CbNoCHeckForOffice, "Pref_NoCheckFOrOffice"},
        {Binding::Check, CBUseGuil, "Pref_LinkCmdUseGuil"},
        {Binding::Check, CBUseOutputDir, "Pref_UseOutputDir"},
        {Binding::Text, TFCommand, "Pref_CommandLine"},
        {Binding::Text, TFAdress, "Pref_FTPAdress"},
        {Binding::Text, TFPass, "Pref_FTPPass"},
        {Binding::Text, TFUser, "Pref_FTPUser"},
        {Binding::Text, TFOutPutDir, "Pref_OutputDirPath"},
        {Binding::Text, TFParam, "Pref_CmdLineArguments"},
    };
}

void wPalette::PrefLoad() {
    LoadBound({"Pref_AutoUpdate"});
    QString lastCheck = Strings::SLastCheck();
    if (state_.Pref_LastDayCheck.isValid())
        lastCheck += QLocale().toString(state_.Pref_LastDayCheck, QLocale::ShortFormat);
    StaticText1->setText(lastCheck);
    SelectionColorPicker->MyColor = General_Utilities::StringToColor(state_.Pref_SelectionColor);
    SelectionColorPicker->update();
    LoadBound({"Pref_HandleClipBoardAutomatically", "Pref_ShowClipBoardMessage", "Pref_SoundsOn"});
    PmSOundOne->setCurrentIndex(SoundRow(state_.Pref_SoundForOne));
    PmSOundMultiple->setCurrentIndex(SoundRow(state_.Pref_SoundForMultiple));
    LoadBound({"Pref_UseStampCounter", "Pref_DisplayCounterPrefixAndSuffix"});
    LoadOrderPref();
    TFDPI->setText(QString::number(state_.Pref_DocDPI));
    TFJpegQuality->setText(QString::number(state_.Pref_JPEGQuality));
    PMOpeningDoc->setCurrentIndex(int(state_.Pref_ViewNumber));
    LoadBound({"Pref_NoCheckFOrOffice"});
}

void wPalette::PrefSave() {
    SaveBound({"Pref_AutoUpdate"});
    state_.Pref_SelectionColor = General_Utilities::ColorToString(SelectionColorPicker->MyColor);
    SaveBound({"Pref_HandleClipBoardAutomatically", "Pref_ShowClipBoardMessage", "Pref_SoundsOn"});
    state_.Pref_SoundForOne = PmSOundOne->currentIndex();
    state_.Pref_SoundForMultiple = PmSOundMultiple->currentIndex();
    SaveBound({"Pref_UseStampCounter", "Pref_DisplayCounterPrefixAndSuffix", "Pref_ExternalLink"});
    SaveOrderPref();
    state_.Pref_DocDPI = std::clamp(NumberText::LeadingInteger(TFDPI->text()), kMinDPI, kMaxDPI);
    state_.Pref_JPEGQuality = NumberText::LeadingInteger(TFJpegQuality->text());
    state_.Pref_ViewNumber = PMOpeningDoc->currentIndex();
    state_.Pref_PiecePrefix = PmPrefix->currentIndex();
    state_.Pref_CustumPrefix = TFCustumPrefix->text();
    SaveBound({"Pref_NoCheckFOrOffice"});
}

void wPalette::SaveOrderPref() {
    state_.Pref_LinkOrder =
        QString::number(PMFtp->currentIndex()) + QString::number(PMCommand->currentIndex());
    SaveBound({"Pref_CommandLine", "Pref_FTPAdress", "Pref_FTPPass"});
    state_.Pref_FTPPort = NumberText::LeadingInteger(TFPort->text());
    SaveBound({"Pref_FTPUser", "Pref_LinkCmdUseGuil"});
    state_.Pref_FTPPortStr = TFPort->text();
    SaveBound({"Pref_UseOutputDir", "Pref_OutputDirPath", "Pref_CmdLineArguments"});
}

void wPalette::LoadOrderPref() {
    PMFtp->setCurrentIndex(OrderRow(state_.Pref_LinkOrder, true));
    PMCommand->setCurrentIndex(OrderRow(state_.Pref_LinkOrder, false));
    LoadBound({"Pref_CommandLine", "Pref_FTPAdress", "Pref_FTPPass", "Pref_FTPUser",
               "Pref_LinkCmdUseGuil"});
    // The text as typed lives only for the run; after a start the field
    // shows the stored port, so that saving unchanged keeps it.
    QString port = state_.Pref_FTPPortStr;
    if (port.isEmpty() && state_.Pref_FTPPort != 0)
        port = QString::number(state_.Pref_FTPPort);
    TFPort->setText(port);
    LoadBound({"Pref_UseOutputDir", "Pref_OutputDirPath", "Pref_CmdLineArguments"});
}

void wPalette::ApplyOrderRule(const QComboBox* changed, QComboBox* other) {
    const int x = changed->currentIndex();
    if (other->currentIndex() < 1)
        return;
    // Both performed: different turns, the one just set keeping its own;
    // one switched off: the other goes first.
    other->setCurrentIndex(x == 1 ? 2 : 1);
}

void wPalette::PMFtp_Change() {
    ApplyOrderRule(PMFtp, PMCommand);
}

void wPalette::PMCommand_Change() {
    ApplyOrderRule(PMCommand, PMFtp);
}
