// The counter numbers of a batch run: counted from the rows, taken from the
// database before the first stamp is composed, so that a command-line run or
// another program at the same moment never prints the same exhibit numbers.

#include "common/NumberText.h"
#include "common/ProgramState.h"
#include "doclist/DocLB.h"
#include "doclist/wTheDocList.h"
#include "document/DocumentModel.h"
#include "document/DocumentStamping.h"
#include "docwindow/wMain.h"
#include "model/Stampy.h"
#include "model/StampyModule_Shared.h"
#include "windowkit/CounterField.h"

#include <QFileInfo>
#include <QLineEdit>

qint64 wTheDocList::NumbersOfRun() const {
    qint64 count = 0;
    for (int row = 0; row < docLB_->rowCount(); ++row)
        count += NumbersOfRow(row);
    return count;
}

qint64 wTheDocList::NumbersOfRow(int row) const {
    const auto& preset = StampyModule_Shared::TheCurrentStamp;
    if (!preset || !preset->CounterAutoIncrement)
        return 0; // every stamp prints the same number
    // As the run counts: a number per document, or per stamped page of a
    // document stamped page by page (its first page alone with "Page 1").
    if (!docLB_->CellTag(row, ::DocLB::PerPage).toBool())
        return 1;
    const wMain* window = WorkingWindowOfRow(row);
    if (!window || !QFileInfo::exists(docLB_->RowTag(row)))
        return 0;
    const bool page1 = docLB_->CellTag(row, ::DocLB::Page1).toBool();
    return page1 ? 1 : window->doc().pageCount();
}

std::vector<qint64> wTheDocList::RunFirstNumbers(qint64 first) const {
    std::vector<qint64> numbers;
    qint64 next = first;
    for (int row = 0; row < docLB_->rowCount(); ++row) {
        numbers.push_back(next);
        next += NumbersOfRow(row);
    }
    return numbers;
}

std::vector<qint64> wTheDocList::NextRunFirstNumbers() const {
    return RunFirstNumbers(NumberText::LeadingInteger(tfCounter_->text().trimmed()));
}

bool wTheDocList::TakeRunNumbers(bool asPlanned) {
    ProgramState& app = state_;
    const auto& preset = StampyModule_Shared::TheCurrentStamp;
    if (!preset)
        return true; // nothing will be stamped
    QString why;
    const std::optional<DocumentStamping::Numbers> taken =
        DocumentStamping::TakeRunNumbers(app, *preset, NumbersOfRun(), why, asPlanned);
    // The field shows the counter the run starts from, or, when another run
    // took the planned numbers, the one it goes on from.
    counterField_->Show();
    if (taken) {
        // Every row is stamped again, stamped before or not: each shows the
        // number this run prints on its first page, and keeps it.
        const std::vector<qint64> numbers = RunFirstNumbers(preset->Counter);
        for (int row = 0; row < docLB_->rowCount(); ++row)
            docLB_->item(row, ::DocLB::Counter)
                ->setText(QString::number(numbers[static_cast<size_t>(row)]));
        return true;
    }
    app.ShowMessage(DocumentStamping::kNumbersNotTaken().arg(DocumentStamping::Reason(why)));
    return false;
}

void wTheDocList::EndRunNumbers() {
    ProgramState& app = state_;
    const auto& preset = StampyModule_Shared::TheCurrentStamp;
    QString why;
    if (preset && !DocumentStamping::StoreCounter(app, *preset, why))
        app.ShowMessage(DocumentStamping::kCounterNotStored().arg(why));
}
