#pragma once

// A multi-line text field that holds at most a given number of characters,
// as a line edit with a maximum length does: a paste or a drop keeps what
// fits of its text, and a keystroke that would pass the bound types nothing.
// Texts the program puts in are cut by their callers.
//
// A text with a long run without a blank is wrapped anywhere: Qt breaks such
// a run anywhere already, but finds each break by scanning the run to its
// end, which takes seconds for a run of tens of thousands of characters.

#include <QTextEdit>

class BoundedTextEdit : public QTextEdit {
public:
    explicit BoundedTextEdit(qsizetype maxLength, QWidget* parent = nullptr);

protected:
    void insertFromMimeData(const QMimeData* source) override;
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;

private:
    // How many characters may still come in, in place of the selection.
    qsizetype Room() const;
    void FollowText();

    qsizetype maxLength_;
};
