#pragma once

// The error report window: the report text on its "Stack" tab (the same text
// the clipboard receives) and, on its "Objects" tab, the program's widgets
// with the memory in use. At most one exists; the accessor gives the open one
// or makes a new one, which shows itself. Closing it destroys it.

#include <QString>
#include <QWidget>

class QLabel;
class QPlainTextEdit;
class QTabWidget;
class QTableWidget;

class ErrWin : public QWidget {
    Q_OBJECT

public:
    // The open report window, or a new one, shown.
    static ErrWin* instance();
    // The open report window, or null; never makes one.
    static ErrWin* existing();

    // The window's texts.
    static QString kError(const QString& language = {});
    static QString kErrorText(const QString& language = {});
    static QString kStack(const QString& language = {});
    static QString kObjects(const QString& language = {});
    static QString kVersion(const QString& language = {});
    // Starts the memory figure below the object list.
    static QString kTotalMemoryUsed(const QString& language = {});

    QLabel* StaticText2 = nullptr;
    QTabWidget* TabPanel1 = nullptr;
    QPlainTextEdit* Terror = nullptr;
    QLabel* LabelVersion = nullptr;
    QTableWidget* Listbox1 = nullptr;
    QLabel* StaticText1 = nullptr;

    void Event_Open();

private:
    ErrWin();
    void Layout();
    void CreateControls();
};
