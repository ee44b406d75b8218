/*
 * Turns release notes held as bytes into formatted text and places them in a read-only text view.
 * The view is made on the first request and handed to the window in MyWIndow, so that pointer has
 * to be set before the request. Notes are first built up in a temporary document, and only a
 * fragment of it goes into the view's own document.
 */
#include "update/CCMacUpdate.h"

#include "common/RtfTemplate.h"
#include "update/WUpdate2.h"

#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextEdit>

namespace {

QTextCharFormat FormatOf(const RtfTemplate::TextStyle& style) {
    QTextCharFormat format;
    format.setFontWeight(style.bold ? QFont::Bold : QFont::Normal);
    format.setFontItalic(style.italic);
    format.setFontUnderline(style.underline);
    return format;
}

// The notes as a document: RTF read as text runs of one style each; any
// other bytes as plain text.
QTextDocumentFragment NotesFragment(const QByteArray& notes) {
    QTextDocument document;
    QTextCursor cursor(&document);
    if (!notes.trimmed().startsWith("{\\rtf")) {
        cursor.insertText(QString::fromUtf8(notes));
        return QTextDocumentFragment(&document);
    }
    const RtfTemplate rtf(notes);
    const QString text = rtf.PlainText();
    // A run is written out when the style changes or the text ends, so i goes one past the last
    // character. With "abCD" and only "CD" bold, i = 2 inserts "ab" and i = 4 inserts "CD"; empty
    // text inserts nothing.
    int start = 0;
    for (int i = 1; i <= text.size(); ++i) {
        if (i < text.size() && rtf.StyleAt(i) == rtf.StyleAt(start))
            continue;
        cursor.insertText(text.mid(start, i - start), FormatOf(rtf.StyleAt(start)));
        start = i;
    }
    return QTextDocumentFragment(&document);
}

} // namespace

CCMacUpdate::CCMacUpdate(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("CCMacUpdate"));
    resize(420, 280);
    setFocusPolicy(Qt::NoFocus);
}

QTextEdit* CCMacUpdate::CocoaControlMBS1_GetView() {
    if (!view_) {
        view_ = new QTextEdit(this);
        view_->setObjectName(QStringLiteral("textView"));
        // The size is read once, here; nothing in this class adjusts the view when the widget is
        // resized later.
        view_->setGeometry(0, 0, width(), height());
        view_->setReadOnly(true);
        view_->setUndoRedoEnabled(false);
        view_->setAcceptRichText(false);
        view_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        view_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        view_->setLineWrapMode(QTextEdit::WidgetWidth);
        if (MyWIndow) {
            MyWIndow->scrollview = view_;
            MyWIndow->textView = view_;
        }
    }
    return view_;
}

void CCMacUpdate::InsertNotes(QTextEdit& view, const QByteArray& notes) {
    QTextCursor cursor(view.document());
    cursor.movePosition(QTextCursor::Start);
    cursor.insertFragment(NotesFragment(notes));
}
