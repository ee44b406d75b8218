#pragma once

// The note window of one annotation: its author as the title, its date on a
// line at the top, a thin grey rule, and its text in a scrolling area on a
// pale yellow ground, a little see-through. Everything in it comes from the
// PDF file and is shown as plain text only, never interpreted as markup. The
// text can be edited in the window, but nothing takes the edit: the
// annotation is never written back, and the edit goes with the window. The
// window belongs to the page view that opened it and deletes itself when it
// closes.

#include <QWidget>

class QLabel;
class QPlainTextEdit;

class wAnnotPlain : public QWidget {
    Q_OBJECT

public:
    // `dateRaw` is the annotation's date as written in the file (/M), shown
    // in local time; "?" when there is none.
    wAnnotPlain(const QString& title, const QString& dateRaw, const QString& contents,
                QWidget* parent);

    QString DateText() const;
    QString ContentsText() const;

    QLabel* LDate = nullptr;
    QWidget* CanvasLine = nullptr;
    QPlainTextEdit* TAAnnot = nullptr;

private:
    void Layout();
    void CreateControls();
};
