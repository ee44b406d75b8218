/*
 * Supplies the line editor for one column of a list and attaches a validator to it, which
 * QLineEdit consults on each edit by the user.
 */
#include "controls/TitleCellDelegate.h"

#include "common/UT.h"

#include <QLineEdit>
#include <QValidator>

namespace {

// Refuses every text holding a character that a file name must not hold.
class TitleValidator final : public QValidator {
public:
    using QValidator::QValidator;
    // Judges the whole text, so one bad character refuses an entire paste. An empty text runs no
    // loop pass and is Acceptable.
    State validate(QString& input, int&) const override {
        for (const QChar c : input) {
            if (!UT::IsFileNameCharacter(c))
                return Invalid;
        }
        return Acceptable;
    }
};

} // namespace

TitleCellDelegate::TitleCellDelegate(int titleColumn, QObject* parent)
    : QStyledItemDelegate(parent), titleColumn_(titleColumn) {}

QWidget* TitleCellDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                         const QModelIndex& index) const {
    if (index.column() != titleColumn_)
        return nullptr;
    auto* editor = new QLineEdit(parent);
    editor->setFont(option.font);
    editor->setFrame(false);
    // The editor is the validator's parent, so the two are destroyed together.
    editor->setValidator(new TitleValidator(editor));
    return editor;
}
