#pragma once

// The application's windows in front-to-back order. The desktop keeps no
// such list that a program can read, so the registry keeps its own: a window
// goes to the front when it is shown and each time it becomes the active
// window. Only top-level windows count (never a menu, a pop-up or a tool
// tip); a hidden window stays in its place but is passed over by every
// lookup, and a window that is gone leaves the list by itself, since the
// list holds guarded pointers: the registry never keeps a window alive and
// never lists one twice.
//
// The windows of document kind (the document window, the document list, the
// stamp manager, the round stamp designer, the pictures-to-PDF window and the
// update window) are known by their class names, so that a window made later
// is recognised without this file knowing it.

#include <QList>
#include <QObject>
#include <QPointer>
#include <QWidget>

class WindowRegistry : public QObject {
    Q_OBJECT

public:
    // The one registry of the application; the first call makes it and
    // starts watching every window.
    static WindowRegistry& instance();

    // The visible windows, the frontmost first.
    QList<QWidget*> Windows() const;
    // The frontmost visible window of any kind, or nullptr.
    QWidget* Head() const;
    // The frontmost visible window of document kind, or nullptr: windows of
    // other kinds (dialogs, floating windows) in front of it are passed over.
    QWidget* FrontMostDocumentWindow() const;
    // The frontmost visible window of document kind of the given class, or
    // nullptr; document windows of other classes are passed over.
    QWidget* FrontMost(const char* className) const;
    // The frontmost visible window of the given class, whatever its kind.
    QWidget* FirstOf(const char* className) const;

    // Whether the window is of document kind.
    static bool IsDocumentKind(const QObject* window);
    // Whether the object is of the class `className` or derives from it; a
    // class is known by its name without its namespace.
    static bool IsA(const QObject* object, const char* className);
    // Makes the window visible (restoring a minimised one), brings it to the
    // front and makes it the active window.
    static void BringForward(QWidget* window);

signals:
    // The front of the list changed, or a window was shown or hidden.
    void windowsChanged();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit WindowRegistry(QObject* parent);
    static bool IsListed(const QWidget* widget);
    void moveToFront(QWidget* window);

    // Front first; null entries (windows gone) are dropped as they are met.
    mutable QList<QPointer<QWidget>> order_;
};
