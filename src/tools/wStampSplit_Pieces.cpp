// The pieces list of the stamp-and-split window: one row per group of placed
// stamps (number, first page, last page, title), numbered from the typed
// first number or by the stamps' own counters; the combined document's name
// built from the first and last numbers; titles typed into the list written
// back into the stamp that opens each piece, never with a character that a
// file name must not hold.

#include "common/Strings.h"
#include "common/TextNumbers.h"
#include "common/UT.h"
#include "controls/PiecesList.h"
#include "document/DocumentModel.h"
#include "docwindow/StampGroups.h"
#include "docwindow/wMain.h"
#include "tools/wStampSplit.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QRegularExpression>
#include <QTreeWidget>

bool wStampSplit::IsFileNameCharacter(QChar c) {
    return UT::IsFileNameCharacter(c);
}

QString wStampSplit::WithoutFileNameCharacters(const QString& text) {
    return UT::WithoutFileNameCharacters(text);
}

QString wStampSplit::CombinedName(const QString& first, const QString& last, const QString& word) {
    // A number is shown as the number it reads as; a piece number with a
    // counter prefix ("A-4") reads as no number and is shown as it is.
    static const QRegularExpression leadingNumber(QStringLiteral("^\\s*[+-]?(\\d|\\.\\d)"));
    const auto shown = [](const QString& text) {
        return leadingNumber.match(text).hasMatch() ? QString::number(WholeVal(text))
                                                    : text.trimmed();
    };
    const QString a = shown(first);
    const QString b = shown(last);
    if (a == b)
        return word + QStringLiteral(" n° ") + a;
    return word + QStringLiteral("s n° ") + a + QStringLiteral(" à ") + b;
}

void wStampSplit::ComputeDocNumber() {
    if (WCaller)
        FillPieces(WCaller->TM_GetNb());
}

void wStampSplit::FillPieces(const StampGroups& groups) {
    filling_ = true;
    lbTitle_->clear();
    const std::vector<StampSplitRow> rows =
        MakeStampSplitRows(groups, CBUseStampCounter()->isChecked(), TFDocNumber()->text());
    QList<QTreeWidgetItem*> items;
    for (const StampSplitRow& row : rows) {
        items << PiecesList::MakeRow({row.number, row.fromPage, row.toPage, row.title}, ColTitle,
                                     items.size());
    }
    lbTitle_->addTopLevelItems(items);
    filling_ = false;
    HandleDocName();
}

void wStampSplit::HandleDocName() {
    QString name = TFDocName()->text();
    if (CBGenerateDoc()->isChecked()) {
        const int count = lbTitle_->topLevelItemCount();
        name = (count > 0 && UpdateLB)
                   ? CombinedName(lbTitle_->topLevelItem(0)->text(ColNumber),
                                  lbTitle_->topLevelItem(count - 1)->text(ColNumber),
                                  Strings::kPiece())
                   : QString();
    }
    name = WithoutFileNameCharacters(name);
    if (name != TFDocName()->text())
        TFDocName()->setText(name);
}

void wStampSplit::LBTitle_CellLostFocus(int row, int) {
    if (!UpdateLB)
        return;
    const QTreeWidgetItem* item = lbTitle_->topLevelItem(row);
    if (item && WCaller) {
        DocumentModel& doc = WCaller->doc();
        const auto page = WholeVal(item->text(ColFrom)) - 1;
        const QString title = item->text(ColTitle);
        // The title goes into the first stamp of the piece's first page; a
        // page outside the document, or without stamps, takes none. Titles
        // are not part of the written pages: the document stays as modified
        // as it was.
        const PicturesToDraw* stamps =
            (page >= 0 && page < doc.pageCount()) ? doc.stamps(static_cast<int>(page)) : nullptr;
        if (stamps && !stamps->ThePictures.empty() && stamps->ThePictures.front())
            doc.editStamps(static_cast<int>(page), [&title](PicturesToDraw& list) {
                list.ThePictures.front()->TheDocTitle = title;
            });
    }
    HandleDocName();
}

void wStampSplit::LBTitle_Change() {
    HandlebSave();
}

void wStampSplit::OpenLastTitle() {
    const int count = lbTitle_->topLevelItemCount();
    if (count == 0)
        return;
    QTreeWidgetItem* last = lbTitle_->topLevelItem(count - 1);
    lbTitle_->setCurrentItem(last, ColTitle);
    lbTitle_->editItem(last, ColTitle);
    // The caret goes after the title's last character.
    if (auto* editor = lbTitle_->findChild<QLineEdit*>())
        editor->end(false);
}
