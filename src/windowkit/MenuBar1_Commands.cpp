// Choosing an item. The editing items act on the focused text field when it
// can do them; everything else goes to the front document window's table,
// then to the application's. No name reaches two handlers: the first table
// that answers runs and the others are not asked.

#include "windowkit/MenuBar1.h"

#include "windowkit/MenuHandlers.h"
#include "windowkit/WindowRegistry.h"

#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace {

// What the focused text field can do now.
struct FieldState {
    bool editable = false;
    bool selection = false;
    bool copyable = false; // a password field never gives its text away
    bool text = false;
};

bool ClipboardHasText() {
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    return data && data->hasText();
}

// The text field that has the focus: a line, a plain or a rich text field,
// or the line of an editable combo box or of a spin box.
QWidget* FocusedField() {
    QWidget* focus = QApplication::focusWidget();
    if (auto* combo = qobject_cast<QComboBox*>(focus))
        return combo->lineEdit();
    if (auto* spin = qobject_cast<QAbstractSpinBox*>(focus))
        return spin->findChild<QLineEdit*>();
    if (qobject_cast<QLineEdit*>(focus) || qobject_cast<QPlainTextEdit*>(focus) ||
        qobject_cast<QTextEdit*>(focus))
        return focus;
    return nullptr;
}

FieldState StateOf(QWidget* field) {
    FieldState state;
    if (auto* line = qobject_cast<QLineEdit*>(field)) {
        state.editable = !line->isReadOnly();
        state.selection = line->hasSelectedText();
        state.copyable = line->echoMode() == QLineEdit::Normal;
        state.text = !line->text().isEmpty();
    } else if (auto* plain = qobject_cast<QPlainTextEdit*>(field)) {
        state.editable = !plain->isReadOnly();
        state.selection = plain->textCursor().hasSelection();
        state.copyable = true;
        state.text = !plain->document()->isEmpty();
    } else if (auto* rich = qobject_cast<QTextEdit*>(field)) {
        state.editable = !rich->isReadOnly();
        state.selection = rich->textCursor().hasSelection();
        state.copyable = true;
        state.text = !rich->document()->isEmpty();
    }
    return state;
}

bool FieldCan(const FieldState& field, const QString& name) {
    if (name == QLatin1String("EditCut"))
        return field.editable && field.selection && field.copyable;
    if (name == QLatin1String("EditCopy"))
        return field.selection && field.copyable;
    if (name == QLatin1String("EditPaste"))
        return field.editable && ClipboardHasText();
    if (name == QLatin1String("EditClear"))
        return field.editable && field.selection;
    if (name == QLatin1String("EditSelectAll"))
        return field.text;
    return false;
}

template <class Field> void EditText(Field* field, const QString& name) {
    if (name == QLatin1String("EditCut"))
        field->cut();
    else if (name == QLatin1String("EditCopy"))
        field->copy();
    else if (name == QLatin1String("EditPaste"))
        field->paste();
    else if (name == QLatin1String("EditSelectAll"))
        field->selectAll();
}

void EditField(QWidget* field, const QString& name) {
    const bool clear = name == QLatin1String("EditClear");
    if (auto* line = qobject_cast<QLineEdit*>(field)) {
        if (clear)
            line->del(); // with a selection, deletes exactly the selection
        else
            EditText(line, name);
    } else if (auto* plain = qobject_cast<QPlainTextEdit*>(field)) {
        if (clear)
            plain->textCursor().removeSelectedText();
        else
            EditText(plain, name);
    } else if (auto* rich = qobject_cast<QTextEdit*>(field)) {
        if (clear)
            rich->textCursor().removeSelectedText();
        else
            EditText(rich, name);
    }
}

} // namespace

QWidget* MenuBar1::TextFieldFor(const QString& name) {
    if (!name.startsWith(QLatin1String("Edit")))
        return nullptr;
    QWidget* field = FocusedField();
    return field && FieldCan(StateOf(field), name) ? field : nullptr;
}

void MenuBar1::Choose(const QString& name) {
    // The state of this moment decides, whatever the item showed.
    EnableMenuItems();
    const QAction* item = Item(name);
    if (!item || !item->isEnabled())
        return;
    if (QWidget* field = TextFieldFor(name)) {
        EditField(field, name);
    } else {
        const MenuHandlers* window =
            MenuHandlers::Of(WindowRegistry::instance().FrontMostDocumentWindow());
        if (!window || !window->Run(name))
            application_->Run(name);
    }
    EnableMenuItems();
}
