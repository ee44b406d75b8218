/*
 * Builds and runs a dialog that renumbers one preset's stamps over a page range. The layout makes
 * the widgets, the opening step fills them from the stamp library and the window, and the number
 * fields are read only when OK is pressed. The OK handler first finds the preset and checks the
 * counter and the request; until then it can return with the dialog still open. After that it
 * hides the dialog, renumbers, restores the page shown and closes.
 */
#include "docwindow/wReNumberStamps.h"

#include "common/CounterNotice.h"
#include "common/CounterRange.h"
#include "common/ProgramState.h"
#include "common/Strings.h"
#include "common/TextNumbers.h"
#include "common/ToolTimer.h"
#include "document/DocumentModel.h"
#include "document/DocumentStampCommands.h"
#include "document/DocumentStamping.h"
#include "docwindow/wMain.h"
#include "model/Stampy.h"
#include "model/StampyModule.h"
#include "model/StampyModule_Shared.h"
#include "pageview/CCVavUdo.h"
#include "windowkit/WaitScope.h"
#include "windowkit/wWait.h"

#include <QComboBox>
#include <QDateTime>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <algorithm>
#include <climits>

wReNumberStamps::wReNumberStamps(wMain* window) : QDialog(window), CallingwMain(window) {
    // close() also deletes the dialog, so code that made it must not use the pointer once it has
    // closed.
    setAttribute(Qt::WA_DeleteOnClose);
    Layout();
    Event_Open();
}

QLabel* wReNumberStamps::MakeLabel(const QRect& geometry, const QString& text) {
    auto* label = new QLabel(text, this);
    label->setGeometry(geometry);
    return label;
}

QLineEdit* wReNumberStamps::MakeField(const QRect& geometry) {
    auto* field = new QLineEdit(this);
    field->setGeometry(geometry);
    return field;
}

void wReNumberStamps::Layout() {
    setObjectName(QStringLiteral("wReNumberStamps"));
    setWindowTitle(Strings::kRenumberStamps());
    setModal(true);
    resize(600, 210);
    setMinimumSize(64, 64);
    LStamp = MakeLabel(QRect(20, 20, 100, 20), Strings::kStamp());
    PMStamps = new QComboBox(this);
    PMStamps->setObjectName(QStringLiteral("PMStamps"));
    PMStamps->setGeometry(179, 20, 225, 20);
    LFrom = MakeLabel(QRect(20, 52, 100, 20), Strings::kFromPage2());
    LTo = MakeLabel(QRect(20, 84, 100, 20), Strings::kToPage2());
    LCounter = MakeLabel(QRect(20, 118, 100, 20), Strings::kCounter());
    TFFrom = MakeField(QRect(179, 51, 80, 22));
    TFTo = MakeField(QRect(179, 83, 80, 22));
    TFCounter = MakeField(QRect(179, 116, 80, 22));
    PBCancel = new QPushButton(Strings::kCancel(), this);
    PBCancel->setGeometry(380, 170, 80, 20);
    PBOk = new QPushButton(Strings::kOk(), this);
    PBOk->setGeometry(487, 170, 80, 20);
    PBOk->setDefault(true);
    connect(PBOk, &QPushButton::clicked, this, &wReNumberStamps::PBOk_Action);
    connect(PBCancel, &QPushButton::clicked, this, &wReNumberStamps::PBCancel_Action);
    // Fires only when the row changes. With an empty library the index stays -1 and no signal
    // comes, which is why Event_Open also sets the button's state itself.
    connect(PMStamps, &QComboBox::currentIndexChanged, this,
            [this](int row) { PBOk->setEnabled(row >= 0); });
}

void wReNumberStamps::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    // 210 is the height set in Layout and 170 the buttons' top there, so the tops stay 40 above
    // the bottom edge: a height of 300 gives 260. Qt holds back the resize event of a hidden
    // widget until it is shown, so both buttons exist by now.
    const int top = height() - (210 - 170);
    PBCancel->move(PBCancel->x(), top);
    PBOk->move(PBOk->x(), top);
}

void wReNumberStamps::Event_Open() {
    // Each row carries its preset's ID: two presets of one name stay apart.
    for (const auto& preset : StampyModule::TheStampies) {
        if (preset)
            PMStamps->addItem(preset->StampyName, preset->ID);
    }
    const auto& current = StampyModule_Shared::TheCurrentStamp;
    // findData gives -1 for a preset that is not in the list. Setting -1 also clears the first
    // row, which the combo box selects by itself when it is filled.
    PMStamps->setCurrentIndex(current ? PMStamps->findData(current->ID) : -1);
    PBOk->setEnabled(PMStamps->currentIndex() >= 0);
    TFFrom->setText(QStringLiteral("1"));
    TFTo->setText(CallingwMain ? QString::number(CallingwMain->doc().pageCount()) : QString());
    TFCounter->setText(CallingwMain ? CallingwMain->LCounter->text() : QString());
}

void wReNumberStamps::PBCancel_Action() {
    close();
}

void wReNumberStamps::PBOk_Action() {
    wMain* window = CallingwMain;
    std::shared_ptr<Stampy> preset;
    for (const auto& candidate : StampyModule::TheStampies) {
        // The row test matters: without a row, currentData() converts to 0 and could match a
        // preset whose ID is 0. The shared pointer keeps the preset alive through the run.
        if (candidate && PMStamps->currentIndex() >= 0 &&
            candidate->ID == PMStamps->currentData().toLongLong())
            preset = candidate;
    }
    if (!window || !preset)
        return;
    if (!CounterRange::FromText(TFCounter->text())) {
        window->app().ShowMessage(CounterRange::Refused(TFCounter->text()));
        return;
    }
    DocumentModel& doc = window->doc();
    CCVavUdo& view = *window->MyMacPdfCC();
    RenumberRequest request;
    request.presetId = preset->ID;
    request.fromPage = WholeVal(TFFrom->text());
    request.toPage = WholeVal(TFTo->text());
    request.counter = WholeVal(TFCounter->text());
    // Refused before any stamp changes: the dialog stays for another counter.
    if (const QString refused = RenumberRefused(doc, request); !refused.isEmpty()) {
        window->app().ShowMessage(refused);
        return;
    }
    hide();
    // The callback below moves the view to each stamp's page, so the page shown before is put back
    // afterwards. CurrentPage counts from 0 and GoToPage from 1: index 4 returns as page 5.
    const int formerPage = view.CurrentPage();
    ProgramState& app = window->app();
    app.d = QDateTime::currentDateTime();
    RenumberResult result;
    {
        // The bar runs from the first page asked to the last, one step per
        // stamp made afresh.
        WaitScope wait;
        wait.SetDetail(Strings::kRenumberStamps());
        // The typed page is 64-bit and the bar takes an int: 5000000000 becomes INT_MAX and -3
        // becomes 0. The request itself keeps the unclamped numbers.
        wait.SetMaximum(static_cast<int>(std::clamp<qint64>(request.toPage, 0, INT_MAX)));
        wait.SetValue(static_cast<int>(std::clamp<qint64>(request.fromPage, 0, INT_MAX)));
        wait.ShowWithin(window);
        result = RenumberStamps(app, doc, *preset, request, [&](int page) {
            view.GoToPage(page + 1);
            wait.Step();
        });
    }
    // With automatic counting the preset's counter runs on after the last
    // number given, stored at once. Every counter field shows the current
    // preset's next number, which is this one only when the preset chosen
    // here is the current one (without automatic counting, the last number
    // given).
    if (preset->CounterAutoIncrement)
        DocumentStamping(app, doc).NumbersPrinted(*preset, result.nextCounter);
    CounterNotice::Program().Tell();
    window->TheToolTimer->RunOnce(3);
    if (formerPage >= 0)
        view.GoToPage(formerPage + 1);
    window->UpdateButtons();
    close();
}
