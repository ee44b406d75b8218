#include "stampeditor/BoundedTextEdit.h"

#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>

namespace {

// The longest run without a blank that is wrapped at word boundaries.
constexpr qsizetype kLongestWordRun = 1000;

bool HasLongRun(const QString& text) {
    qsizetype run = 0;
    for (const QChar c : text) {
        run = c.isSpace() ? 0 : run + 1;
        if (run > kLongestWordRun)
            return true;
    }
    return false;
}

} // namespace

BoundedTextEdit::BoundedTextEdit(qsizetype maxLength, QWidget* parent)
    : QTextEdit(parent), maxLength_(maxLength) {
    connect(this, &QTextEdit::textChanged, this, &BoundedTextEdit::FollowText);
}

void BoundedTextEdit::FollowText() {
    const QTextOption::WrapMode mode = HasLongRun(toPlainText())
                                           ? QTextOption::WrapAnywhere
                                           : QTextOption::WrapAtWordBoundaryOrAnywhere;
    if (wordWrapMode() != mode)
        setWordWrapMode(mode);
}

qsizetype BoundedTextEdit::Room() const {
    const QTextCursor cursor = textCursor();
    // The document counts one character more than its plain text: the
    // separator that ends its last paragraph.
    const qsizetype length = document()->characterCount() - 1;
    const qsizetype kept = length - (cursor.selectionEnd() - cursor.selectionStart());
    return std::max<qsizetype>(0, maxLength_ - kept);
}

void BoundedTextEdit::insertFromMimeData(const QMimeData* source) {
    if (!source || !source->hasText())
        return;
    QString text = source->text();
    qsizetype keep = std::min(text.size(), Room());
    if (keep > 0 && keep < text.size() && text.at(keep - 1).isHighSurrogate())
        --keep; // never half a character
    text.truncate(keep);
    if (!text.isEmpty())
        textCursor().insertText(text);
}

// A shortcut (Ctrl or Meta held) types nothing; Return types a line end.
void BoundedTextEdit::keyPressEvent(QKeyEvent* event) {
    const QString typed = event->text();
    const bool shortcut = event->modifiers() & (Qt::ControlModifier | Qt::MetaModifier);
    const bool typesText =
        !shortcut && !typed.isEmpty() &&
        (typed.at(0).isPrint() || event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter);
    if (typesText && Room() < typed.size()) {
        event->accept(); // nothing more fits
        return;
    }
    QTextEdit::keyPressEvent(event);
}

void BoundedTextEdit::inputMethodEvent(QInputMethodEvent* event) {
    if (event->commitString().size() > Room()) {
        event->accept();
        return;
    }
    QTextEdit::inputMethodEvent(event);
}
