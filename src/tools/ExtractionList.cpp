/*
 * Extends a table widget so that its window, not Qt, decides which cell is edited next. Edit opens
 * a cell's editor through the delegate, which remembers that editor, limits what page cells accept
 * and reports back through the list's callbacks. When Tab is typed, the text is stored and
 * CellEdited runs, then the editor closes, and TabTyped comes last.
 */
#include "tools/ExtractionList.h"

#include "controls/AlternateRowsDelegate.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QRegularExpressionValidator>
#include <QStyledItemDelegate>

// Creates the cell editors and turns their events into the list's callbacks. It is a child of the
// list it refers to, so the reference holds as long as the delegate lives.
class ExtractionCellDelegate : public AlternateRowsDelegate {
public:
    ExtractionCellDelegate(ExtractionList& list, QList<int> pageColumns)
        : AlternateRowsDelegate(&list), list_(list), pageColumns_(std::move(pageColumns)) {}

    // Becomes null by itself once the editor is destroyed. Qt may delete a closed editor a little
    // later, so a value here does not prove that editing still goes on.
    QPointer<QWidget> open;

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override {
        auto* editor = new QLineEdit(parent);
        editor->setFrame(false);
        editor->setFont(option.font);
        if (pageColumns_.contains(index.column())) {
            // A page number: up to five digits.
            static const QRegularExpression digits(QStringLiteral("\\d{0,5}"));
            editor->setValidator(new QRegularExpressionValidator(digits, editor));
        }
        // createEditor is const in Qt's interface, hence the cast to record the editor.
        const_cast<ExtractionCellDelegate*>(this)->open = editor;
        return editor;
    }

    void setModelData(QWidget* editor, QAbstractItemModel* model,
                      const QModelIndex& index) const override {
        // The text is stored first, so that CellEdited finds the new value in the cell.
        QStyledItemDelegate::setModelData(editor, model, index);
        if (list_.CellEdited)
            list_.CellEdited(index.row(), index.column());
    }

protected:
    bool eventFilter(QObject* object, QEvent* event) override {
        auto* editor = qobject_cast<QWidget*>(object);
        if (editor && event->type() == QEvent::KeyPress &&
            static_cast<QKeyEvent*>(event)->key() == Qt::Key_Tab) {
            // Read before the commit, because CellEdited runs during it and may move the current
            // cell. NoHint keeps Qt from opening the next cell, and returning true keeps the key
            // from Qt's own Tab handling.
            const QModelIndex index = list_.currentIndex();
            emit commitData(editor);
            emit closeEditor(editor, NoHint);
            if (list_.TabTyped)
                list_.TabTyped(index.row(), index.column());
            return true;
        }
        return QStyledItemDelegate::eventFilter(object, event);
    }

private:
    ExtractionList& list_;
    const QList<int> pageColumns_;
};

namespace {
// The cast relies on the constructor's delegate: setting another kind on the list would break it.
ExtractionCellDelegate* DelegateOf(const ExtractionList& list) {
    return static_cast<ExtractionCellDelegate*>(list.itemDelegate());
}
} // namespace

ExtractionList::ExtractionList(QList<int> pageColumns, QWidget* parent) : QTableWidget(parent) {
    setItemDelegate(new ExtractionCellDelegate(*this, std::move(pageColumns)));
    // Editors open on one click (the window decides which cells), never by
    // typing over a selected cell.
    setEditTriggers(NoEditTriggers);
    // Tab on the list itself leaves it for the next widget instead of moving from cell to cell.
    setTabKeyNavigation(false);
}

QWidget* ExtractionList::OpenEditor() const {
    return DelegateOf(*this)->open;
}

void ExtractionList::CloseEditor(QWidget* editor) {
    closeEditor(editor, QAbstractItemDelegate::NoHint);
}

void ExtractionList::Edit(int row, int column) {
    QWidget* editor = OpenEditor();
    // Both checks are needed, as a closed editor can linger until Qt deletes it.
    if (editor && state() == EditingState)
        CloseEditor(editor);
    // A position without an item opens nothing, though the earlier editor is closed by then.
    QTableWidgetItem* cell = item(row, column);
    if (!cell)
        return;
    // The cell must be current before its editor opens: the Tab handling takes row and column from
    // the current index.
    setCurrentItem(cell);
    editItem(cell);
}

void ExtractionList::focusInEvent(QFocusEvent* event) {
    QTableWidget::focusInEvent(event);
    const bool byKeyboard =
        event->reason() == Qt::TabFocusReason || event->reason() == Qt::BacktabFocusReason;
    // Focus that comes by a mouse click or from code is not reported.
    if (byKeyboard && GotKeyboardFocus)
        GotKeyboardFocus();
}
