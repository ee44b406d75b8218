// The preset list: its rows, the selection that makes a preset current,
// reordering by drag, adding and removing presets.

#include "stampeditor/wStamps.h"

#include "common/MessageSink.h"
#include "common/ProgramState.h"
#include "common/Strings.h"
#include "controls/AlertModule.h"
#include "engine/Marquillo.h"
#include "model/StampyModule.h"
#include "model/StampyModule_Shared.h"
#include "stampeditor/AddRemoveButtons.h"
#include "windowkit/AppHost.h"

#include <QComboBox>
#include <QTableWidget>

#include <algorithm>

namespace {

using StampyModule::TheStampies;

QList<int> SelectedRows(const QTableWidget* list) {
    QList<int> rows;
    for (const QTableWidgetSelectionRange& range : list->selectedRanges())
        for (int row = range.topRow(); row <= range.bottomRow(); ++row)
            rows << row;
    std::sort(rows.begin(), rows.end());
    return rows;
}

// A preset names a picture when its reference is a name or a path.
bool HasPicture(const Stampy& preset) {
    return preset.PicturePath.trimmed().size() >= 3;
}

} // namespace

void wStamps::LoadStampiesToLB() {
    LbStamp->setRowCount(0);
    LbStamp->setRowCount(int(TheStampies.size()));
    for (int row = 0; row < LbStamp->rowCount(); ++row)
        UpdateLbStamps(row);
}

void wStamps::UpdateLbStamps(qint64 row) {
    if (row < 0 || row >= qint64(TheStampies.size()) || row >= LbStamp->rowCount())
        return;
    const Stampy& preset = *TheStampies[size_t(row)];
    const QStringList cells{QString::number(preset.OrdreTri), QString::number(preset.ID),
                            preset.StampyName, preset.FinalPicSize};
    const QColor background = row % 2 == 0 ? QColor(240, 240, 240) : QColor(Qt::white);
    for (int column = 0; column < 4; ++column) {
        QTableWidgetItem* item = LbStamp->item(int(row), column);
        if (!item) {
            item = new QTableWidgetItem;
            item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemIsDragEnabled);
            LbStamp->setItem(int(row), column, item);
        }
        item->setText(cells.at(column));
        item->setBackground(background);
        if (column < 2)
            item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    }
}

void wStamps::LBCheckOrdreTri() {
    for (size_t i = 0; i < TheStampies.size(); ++i)
        TheStampies[i]->OrdreTri = qint64(i);
}

namespace {

// Keeps the first message of a run of failures.
class FirstMessage final : public MessageSink {
public:
    void ShowMessage(const QString& text) override {
        if (first.isEmpty())
            first = text;
    }
    QString first;
};

} // namespace

// Every preset is tried and the first failure reported once; the list then
// shows the IDs that new presets got.
void wStamps::SaveAllStampies() {
    MessageSink& shown = app_.messages();
    FirstMessage collected;
    app_.SetMessageSink(&collected);
    StampyModule::SaveAllStampiesToTable(app_);
    app_.SetMessageSink(&shown);
    if (!collected.first.isEmpty())
        shown.ShowMessage(collected.first);
    for (int row = 0; row < LbStamp->rowCount(); ++row)
        UpdateLbStamps(row);
}

void wStamps::SetCurrentStampy() {
    if (Current())
        Current()->CopyToAppPref(app_);
}

// Every selection makes its preset the one in use, with its own picture or
// none: a preset without a picture never shows the previous one's.
void wStamps::MakeCurrent(qint64 index) {
    if (index < 0 || index >= qint64(TheStampies.size()))
        return;
    StampyModule::ComputeTheCurrentStampy(app_, index);
    TheCurrentStampInd = index;
    if (HasPicture(*TheStampies[size_t(index)])) {
        host_.LoadPicForStamps();
    } else {
        Marquillo::ThePic = QImage();
        Marquillo::ScaledThePic = QImage();
        Marquillo::ScaledThePicPalette = QImage();
    }
}

void wStamps::LbStamp_Change() {
    if (!RefreshLBStamps)
        return;
    ShouldDraw = false;
    const QList<int> rows = SelectedRows(LbStamp);
    const int a = rows.isEmpty() ? -1 : rows.first();
    const bool switched =
        a >= 0 &&
        (a != TheCurrentStampInd || TheStampies[size_t(a)] != StampyModule_Shared::TheCurrentStamp);
    if (a < 0) {
        // The user cannot clear the selection: the current row comes back.
        RefreshLBStamps = false;
        if (TheCurrentStampInd >= 0)
            LbStamp->selectRow(int(TheCurrentStampInd));
        RefreshLBStamps = true;
    } else if (switched) {
        UpdateLbStamps(TheCurrentStampInd);
        MakeCurrent(a);
        StampyToInterface();
    }
    AddRemoveButtons1->setRemoveEnabled(LbStamp->rowCount() >= 2);
    UpdateButtons();
    ShouldDraw = true;
    if (switched)
        DrawCanvas();
}

// The list moves nothing itself: the library is moved, renumbered and
// listed again, and the moved preset becomes current.
bool wStamps::LbStamp_DragReorderRows(qint64 from, qint64 to) {
    const auto count = qint64(TheStampies.size());
    if (from < 0 || from >= count)
        return true;
    to = std::clamp<qint64>(to, 0, count - 1);
    RefreshLBStamps = false;
    auto moved = TheStampies[size_t(from)];
    TheStampies.erase(TheStampies.begin() + from);
    TheStampies.insert(TheStampies.begin() + to, moved);
    LBCheckOrdreTri();
    LoadStampiesToLB();
    LbStamp->clearSelection();
    LbStamp->selectRow(int(to));
    TheCurrentStampInd = -1; // the selection below takes the moved preset
    RefreshLBStamps = true;
    LbStamp_Change();
    return true;
}

void wStamps::AddRemoveButtons1_Add() {
    ShouldDraw = false;
    auto preset = std::make_shared<Stampy>();
    preset->StampyName = Strings::kUntitled();
    preset->FinalPicSize = PMPicSize->count() > 0 ? PMPicSize->itemText(0) : QString();
    preset->Counter = 1;
    preset->CounterAutoIncrement = true;
    preset->PictureScale = 100;
    preset->TextFont = QStringLiteral("Helvetica");
    preset->TextSize = Stampy::kFallbackTextSize;
    preset->TextAlignement = 1;
    preset->PicAlignement = 1;
    preset->PicBorder = true;
    TheStampies.push_back(preset);
    LBCheckOrdreTri();
    RefreshLBStamps = false;
    LoadStampiesToLB();
    LbStamp->clearSelection();
    LbStamp->selectRow(LbStamp->rowCount() - 1);
    // The list was rebuilt: its new last row is brought into view, so that
    // the user sees which preset is now current.
    LbStamp->scrollToItem(LbStamp->item(LbStamp->rowCount() - 1, 0));
    RefreshLBStamps = true;
    LbStamp_Change();
}

void wStamps::AddRemoveButtons1_Remove() {
    ShouldDraw = false;
    const QList<int> rows = SelectedRows(LbStamp);
    if (rows.isEmpty()) {
        ShouldDraw = true;
        return;
    }
    if (rows.size() >= LbStamp->rowCount()) {
        AlertModule::Alert(AlertModule::Stop, Strings::NoDeleteAllaStamps(), QString(),
                           QStringLiteral("OK"), QString(), QString(), this);
        ShouldDraw = true;
        return;
    }
    const QString question =
        rows.size() == 1 ? Strings::kConfirmDeleteStampy()
                         : Strings::kConfirmDeleteStampySeveral().replace(
                               Strings::kConfirmDeleteStampySeveral().indexOf(QLatin1Char('%')), 1,
                               QString::number(rows.size()));
    if (AlertModule::Alert(AlertModule::Caution, QString(), question, QStringLiteral("Ok"),
                           Strings::kCancel(), QString(), this) != AlertModule::kActionButton) {
        ShouldDraw = true;
        return;
    }
    const auto current = StampyModule_Shared::TheCurrentStamp;
    RefreshLBStamps = false;
    for (auto it = rows.crbegin(); it != rows.crend(); ++it)
        RemoveAStamp(*it);
    LBCheckOrdreTri();
    LoadStampiesToLB();
    qint64 index = -1;
    for (size_t i = 0; i < TheStampies.size(); ++i)
        if (TheStampies[i] == current)
            index = qint64(i);
    if (index < 0)
        index = std::max(0, rows.first() - 1);
    index = std::min<qint64>(index, qint64(TheStampies.size()) - 1);
    LbStamp->clearSelection();
    LbStamp->selectRow(int(index));
    TheCurrentStampInd = -1;
    RefreshLBStamps = true;
    LbStamp_Change();
}

// Removed by the preset's own ID, its row and stored picture together; it
// leaves the library only when the database let it go.
bool wStamps::RemoveAStamp(qint64 row) {
    if (row < 0 || row >= qint64(TheStampies.size()))
        return false;
    const qint64 id = TheStampies[size_t(row)]->ID;
    if (id != 0 && !app_.ZRDB)
        return false;
    if (StampyModule::DeletePresetWithPicture(app_, id) != 0)
        return false;
    TheStampies.erase(TheStampies.begin() + row);
    return true;
}
