// Per-row stamping settings (Per page, Page 1, x, y, Position), the counter
// area and the Counter column, Apply, and the double-click that shows a
// row's working window.

#include "common/NumberText.h"
#include "common/ProgramState.h"
#include "controls/CC1Button.h"
#include "doclist/DocLB.h"
#include "doclist/wTheDocList.h"
#include "docwindow/wMain.h"
#include "model/Stampy.h"
#include "model/StampyModule_Shared.h"
#include "windowkit/CounterField.h"
#include "windowkit/GestionMenuFenetre.h"

#include <QApplication>
#include <QCursor>
#include <QLineEdit>
#include <QMenu>

namespace {

// Trims as NextRunFirstNumbers and StampOnePage do, so the list and the run read the same number
// from a field.
qint64 WholeNumber(const QString& text) {
    return NumberText::LeadingInteger(text.trimmed());
}

} // namespace

void wTheDocList::ComputeLBCounter() {
    // StampDoc clears this flag while it works, so the numbers the run wrote into the column stay.
    if (!UpdateTheCounter)
        return;
    // From the number the field shows: the one the run's first stamp
    // prints; each row then shows the number on its first page.
    qint64 next = WholeNumber(tfCounter_->text());
    for (int row = 0; row < docLB_->rowCount(); ++row) {
        // A row past NothingDone keeps its number and uses none up. From 10, with a first row
        // taking three numbers and a second already stamped, the third shows 13.
        if (docLB_->StatusOf(row) != ::DocLB::NothingDone)
            continue;
        docLB_->item(row, ::DocLB::Counter)->setText(QString::number(next));
        next += NumbersOfRow(row);
    }
}

void wTheDocList::TFCounter_TextChange() {
    counterField_->TakeTyped();
    ComputeLBCounter();
}

void wTheDocList::TFPrefix_TextChange() {
    ProgramState& app = state_;
    app.Pref_CounterPrefix = tfPrefix_->text();
    // Without a current preset only the preference takes the text.
    if (const auto& preset = StampyModule_Shared::TheCurrentStamp)
        preset->CounterPrefix = app.Pref_CounterPrefix;
}

void wTheDocList::TFSuffix_TextChange() {
    ProgramState& app = state_;
    app.Pref_CounterSuffix = tfSuffix_->text();
    if (const auto& preset = StampyModule_Shared::TheCurrentStamp)
        preset->CounterSuffix = app.Pref_CounterSuffix;
}

// Carries the current preset's counter, prefix and suffix to this window and to the wMain windows,
// hidden working windows included, since topLevelWidgets() lists those too.
void wTheDocList::UpdateCounter() {
    const auto& preset = StampyModule_Shared::TheCurrentStamp;
    if (!preset)
        return;
    counterField_->Show();
    tfPrefix_->setText(preset->CounterPrefix);
    tfSuffix_->setText(preset->CounterSuffix);
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* window = qobject_cast<wMain*>(widget)) {
            window->TFPrefix->setText(preset->CounterPrefix);
            window->TFSuffix->setText(preset->CounterSuffix);
            window->ShowCounter();
        }
    }
}

// Copies the first row's settings to the rows below it; the first row itself changes only when its
// position is empty.
void wTheDocList::CCApply_Action() {
    if (docLB_->rowCount() == 0 || RunInProgress())
        return;
    ProgramState& app = state_;
    const bool perPage = docLB_->CellTag(0, ::DocLB::PerPage).toBool();
    const bool page1 = docLB_->CellTag(0, ::DocLB::Page1).toBool();
    // The number is passed on, not the text: " 12 " in the first row becomes "12" in the others.
    const qint64 x = WholeNumber(docLB_->item(0, ::DocLB::X)->text());
    const qint64 y = WholeNumber(docLB_->item(0, ::DocLB::Y)->text());
    QString position = docLB_->item(0, ::DocLB::Position)->text();
    if (position.isEmpty() && !app.TabPosition.isEmpty()) {
        position = app.TabPosition.front();
        docLB_->item(0, ::DocLB::Position)->setText(position);
    }
    // Holds back the table's signals until the method returns, so neither the cells set here nor
    // the renumbering below set off its handlers.
    const QSignalBlocker quiet(docLB_);
    for (int row = 1; row < docLB_->rowCount(); ++row) {
        // Box and tag are set together: the box is what the user sees, the tag is what
        // NumbersOfRow and the stamping run read.
        docLB_->item(row, ::DocLB::PerPage)->setCheckState(perPage ? Qt::Checked : Qt::Unchecked);
        docLB_->SetCellTag(row, ::DocLB::PerPage, perPage);
        docLB_->item(row, ::DocLB::Page1)->setCheckState(page1 ? Qt::Checked : Qt::Unchecked);
        docLB_->SetCellTag(row, ::DocLB::Page1, page1);
        docLB_->item(row, ::DocLB::X)->setText(QString::number(x));
        docLB_->item(row, ::DocLB::Y)->setText(QString::number(y));
        docLB_->item(row, ::DocLB::Position)->setText(position);
    }
    // The flags change how many numbers a row takes: from 1, a five-page first row switched to
    // "Per page" moves the second row from 2 to 6.
    ComputeLBCounter();
    docLB_->viewport()->update();
}

void wTheDocList::DocLB_CellClick(int row, int column) {
    if (row < 0 || row >= docLB_->rowCount() || RunInProgress())
        return;
    if (column == ::DocLB::X || column == ::DocLB::Y)
        docLB_->editItem(docLB_->item(row, column));
    else if (column == ::DocLB::Position)
        ChoosePosition(row);
}

// The current position is ticked whatever its letter case. Closing the menu without a choice
// returns null and leaves the cell as it was.
void wTheDocList::ChoosePosition(int row) {
    QTableWidgetItem* cell = docLB_->item(row, ::DocLB::Position);
    QMenu menu(this);
    for (const QString& name : state_.TabPosition) {
        QAction* action = menu.addAction(name);
        action->setCheckable(true);
        action->setChecked(name.compare(cell->text(), Qt::CaseInsensitive) == 0);
    }
    if (const QAction* chosen = menu.exec(QCursor::pos()))
        cell->setText(chosen->text());
}

void wTheDocList::DocLB_DoubleClick(int row, int column) {
    // Only columns before Counter open the window; a row past the end is caught by
    // WorkingWindowOfRow.
    if (row < 0 || column >= ::DocLB::Counter || RunInProgress())
        return;
    wMain* window = WorkingWindowOfRow(row);
    if (!window)
        return;
    window->show();
    // A shown working window is a document window like any other: the Window
    // menu lists it (once) until it is put away again.
    GestionMenuFenetre::AddWindowInMenu(window);
    // show() does nothing for a window already visible, so it is also brought to the front here.
    window->raise();
    window->activateWindow();
}
