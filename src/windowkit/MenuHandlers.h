#pragma once

// A handler table of the menu bar: the commands that one owner (the
// application, or a window while it is the front document window) answers,
// keyed by item name. A window makes its table as its own child, so that the
// table goes with the window; MenuHandlers::Of finds it.
//
// A handler may say when it is available (its window exists, its target is
// in front); an item is enabled by the menus' automatic state only while some
// table in reach answers it (MenuBar1::EnableMenuItems).

#include <QObject>
#include <QString>

#include <functional>
#include <map>

class MenuHandlers : public QObject {
    Q_OBJECT

public:
    explicit MenuHandlers(QObject* owner);

    // The table of the window, or nullptr when it has none.
    static MenuHandlers* Of(const QObject* window);

    // Binds the item `name` to `handler`; `available`, when given, says
    // whether the command can run now. A second binding of a name replaces
    // the first.
    void Bind(const QString& name, std::function<void()> handler,
              std::function<bool()> available = {});
    // Whether the table answers the item now.
    bool Answers(const QString& name) const;
    // Runs the item's handler when the table answers it; false otherwise.
    bool Run(const QString& name) const;

    // The owner's own enabling step, run after the automatic state while the
    // owner is in reach (the application always, a window while it is the
    // front document window).
    std::function<void()> EnableMenuItems;

private:
    struct Handler {
        std::function<void()> run;
        std::function<bool()> available;
    };
    std::map<QString, Handler> handlers_;
};
