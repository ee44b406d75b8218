#pragma once

// The note window of one annotation: its author as the title, its date and
// its contents. Everything in it comes from the PDF file and is shown as
// plain text only, never interpreted as markup. The window belongs to the
// page view that opened it and deletes itself when it closes.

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

private:
    QLabel* LDate = nullptr;
    QPlainTextEdit* TAContents = nullptr;
};
