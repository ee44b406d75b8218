// The editor's text field holds no more than the longest text a preset
// holds: a stored text that is longer shows its beginning, a paste keeps
// what fits, the text around it staying, and a keystroke at the bound types
// nothing.

#include "StampEditorFixture.h"

#include "stampeditor/CCScroll.h"
#include "stampeditor/CanvasScroller.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QTest>
#include <QTextCursor>
#include <QTextEdit>

namespace {

// Words, so that the field lays the text out as quickly as a user's text.
QString Words(qsizetype length) {
    QString text;
    while (text.size() < length)
        text += QStringLiteral("word ");
    text.truncate(length);
    return text;
}

TEST_F(StampEditorTest, TheTextFieldHoldsTheLongestTextAPresetHolds) {
    const qsizetype bound = Stampy::kMaxTextLength;
    MakeLibrary(1);
    Stampy& p = *StampyModule::TheStampies.front();
    const QString stored = Words(bound + 5000);
    p.TheText = stored;
    wStamps& editor = Editor();
    EXPECT_TRUE(editor.TextArea1->toPlainText() == stored.left(bound));
    EXPECT_FALSE(editor.CCScroll1->Canvas1()->ThePic.isNull());

    // A paste past the bound keeps the text after the caret and what fits
    // of the paste; one undo takes the paste back.
    editor.TextArea1->setPlainText(QStringLiteral("ab"));
    QTextCursor cursor = editor.TextArea1->textCursor();
    cursor.setPosition(1);
    editor.TextArea1->setTextCursor(cursor);
    QGuiApplication::clipboard()->setText(Words(bound));
    editor.TextArea1->paste();
    const QString expected = QLatin1Char('a') + Words(bound - 2) + QLatin1Char('b');
    EXPECT_TRUE(editor.TextArea1->toPlainText() == expected);
    EXPECT_TRUE(p.TheText == expected);
    editor.TextArea1->undo();
    EXPECT_EQ(editor.TextArea1->toPlainText(), QStringLiteral("ab"));
    editor.TextArea1->redo();
    EXPECT_TRUE(editor.TextArea1->toPlainText() == expected);

    // At the bound a keystroke types nothing; in place of a selection it does.
    QTest::keyClick(editor.TextArea1, Qt::Key_Q);
    QTest::keyClick(editor.TextArea1, Qt::Key_Return);
    EXPECT_TRUE(editor.TextArea1->toPlainText() == expected);
    editor.TextArea1->moveCursor(QTextCursor::End);
    editor.TextArea1->moveCursor(QTextCursor::Left, QTextCursor::KeepAnchor);
    QTest::keyClick(editor.TextArea1, Qt::Key_Q);
    EXPECT_TRUE(editor.TextArea1->toPlainText() == expected.chopped(1) + QLatin1Char('q'));
}

// A long run without a blank is wrapped anywhere, as Qt wraps it anyway,
// without its scanning the run to its end for every line (seconds for a
// stored run of tens of thousands of characters); ordinary text wraps at
// word boundaries.
TEST_F(StampEditorTest, TheTextFieldWrapsALongRunAnywhere) {
    MakeLibrary(1);
    StampyModule::TheStampies.front()->TheText = QString(50000, QLatin1Char('x'));
    wStamps& editor = Editor();
    EXPECT_EQ(editor.TextArea1->wordWrapMode(), QTextOption::WrapAnywhere);
    editor.TextArea1->setPlainText(Words(50000));
    EXPECT_EQ(editor.TextArea1->wordWrapMode(), QTextOption::WrapAtWordBoundaryOrAnywhere);
}

} // namespace
