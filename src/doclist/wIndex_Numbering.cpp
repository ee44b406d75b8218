// The pieces of the merge-and-index window: one row per listed document
// (number, "1", its page count, its title), numbered from the list's counter
// field or from the typed first number; the merged document's name from the
// first and last numbers; the Save button enabled only while an output is
// ticked; the documents list's fields enabled with its box.

#include "common/Strings.h"
#include "common/TextNumbers.h"
#include "common/UT.h"
#include "controls/BevelButton.h"
#include "controls/DesignControls.h"
#include "controls/PiecesList.h"
#include "doclist/DocLB.h"
#include "doclist/wIndex.h"
#include "doclist/wTheDocList.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QTreeWidget>

QString wIndex::MergedName(const QString& first, const QString& last, const QString& word) {
    return word + QStringLiteral("s n° ") + first + QStringLiteral(" à ") + last;
}

void wIndex::FillPieces() {
    lbTitle_->clear();
    if (!CallingWindow)
        return;
    const ::DocLB* list = CallingWindow->DocLB();
    QList<QTreeWidgetItem*> items;
    for (int row = 0; row < list->rowCount(); ++row) {
        const QString file = list->item(row, ::DocLB::Title)->text();
        // The file name less its extension, without the characters a file
        // name must not hold.
        const QString title = UT::WithoutFileNameCharacters(file.left(file.size() - 4));
        items << PiecesList::MakeRow({QString::number(row + 1), QStringLiteral("1"),
                                      list->item(row, ::DocLB::NbPages)->text(), title},
                                     ColTitle, items.size());
    }
    lbTitle_->addTopLevelItems(items);
}

void wIndex::ComputeLB() {
    if (!UpdateLB)
        return;
    const int count = lbTitle_->topLevelItemCount();
    if (cbUseStampCounter_->isChecked() && CallingWindow) {
        // Each document is named by the number its first page prints, from
        // the counter field on: the run stamps every listed document again,
        // and one stamped page by page uses a number a page.
        const std::vector<qint64> numbers = CallingWindow->NextRunFirstNumbers();
        for (int row = 0; row < count && static_cast<size_t>(row) < numbers.size(); ++row)
            lbTitle_->topLevelItem(row)->setText(
                ColNumber, QString::number(numbers[static_cast<size_t>(row)]));
        return;
    }
    const qint64 first = WholeVal(tfDocNumber_->text());
    for (int row = 0; row < count; ++row)
        lbTitle_->topLevelItem(row)->setText(ColNumber, QString::number(first + row));
}

void wIndex::ComputeTextName() {
    const int count = lbTitle_->topLevelItemCount();
    if (!UpdateLB || count == 0)
        return;
    tfDocName_->setText(MergedName(lbTitle_->topLevelItem(0)->text(ColNumber),
                                   lbTitle_->topLevelItem(count - 1)->text(ColNumber),
                                   Strings::kPiece()));
}

void wIndex::HandlebSave() {
    bSave_->setEnabled(cbGenerateAllFiles_->isChecked() || cbGenerateDoc_->isChecked() ||
                       cbBCP_->isChecked() || cbTxt_->isChecked());
    bSave_->update();
}

void wIndex::CBTxt_Action() {
    HandlebSave();
}

void wIndex::CBBCP_Action() {
    const bool ticked = cbBCP_->isChecked();
    // CBRTF keeps its value while it is disabled; the labels stay as they are.
    DesignControls::SetEnabled(
        {cbRTF_, tfAffaire_, tfNumDos_, tfJuridiction_, tfResponsable_, tfDestinataire_, tfDate_},
        ticked);
    HandlebSave();
}

void wIndex::TFDocNumber_TextChange() {
    ComputeLB();
    ComputeTextName();
}

void wIndex::CBUseStampCounter_Action() {
    tfDocNumber_->setEnabled(!cbUseStampCounter_->isChecked());
    ComputeLB();
    ComputeTextName();
}

void wIndex::LBTitle_Change() {
    HandlebSave();
}

void wIndex::BtnCancel_Action() {
    reject();
}

void wIndex::CBGenerateAllFiles_Action() {
    HandlebSave();
}

void wIndex::CBGenerateDoc_Action() {
    HandlebSave();
}
