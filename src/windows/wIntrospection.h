#pragma once

// The diagnostics window: two lists, "Before" and "After", in which the
// properties of a file item are listed one row each (position, name, value),
// so that two states of an item can be set side by side. The application
// fills it (App::IntrospectionOnFolderItem); the window itself only shows.
//
// One window is shared: instance() gives the open one or makes a new one,
// which shows itself. Closing it deletes it, so the next use starts with
// empty lists.

#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

class QLabel;
class QTreeWidget;
struct FileItemProperty;

class wIntrospection : public QWidget {
    Q_OBJECT

public:
    // The shared window, made and shown when there is none.
    static wIntrospection* instance();
    // The shared window, or nullptr; never makes one.
    static wIntrospection* existing();

    QTreeWidget* LB1() const { return lb1_; }
    QTreeWidget* LB2() const { return lb2_; }
    QLabel* Label1() const { return label1_; }
    QLabel* Label2() const { return label2_; }
    QLabel* LastErrorLabel1() const { return lastErrorLabel1_; }
    QLabel* LastErrorLabel2() const { return lastErrorLabel2_; }

    // Appends one row per property to `list`: its position from 0, its name
    // and its value. The rows already there stay.
    static void AppendRows(QTreeWidget* list, const QList<FileItemProperty>& properties);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    wIntrospection();
    void CreateControls();

    QTreeWidget* lb1_ = nullptr;
    QTreeWidget* lb2_ = nullptr;
    QLabel* label1_ = nullptr;
    QLabel* label2_ = nullptr;
    QLabel* lastErrorLabel1_ = nullptr;
    QLabel* lastErrorLabel2_ = nullptr;
};
