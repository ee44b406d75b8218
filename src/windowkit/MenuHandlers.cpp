/*
 * Keeps one owner's handlers in a map keyed by item name and tests availability at the moment of
 * asking: Run goes through Answers first, so a handler that has become unavailable is refused even
 * if its item still looks enabled.
 */
#include "windowkit/MenuHandlers.h"

MenuHandlers::MenuHandlers(QObject* owner) : QObject(owner) {
    setObjectName(QStringLiteral("MenuHandlers"));
}

// Direct children only, so a table held by a nested widget is not taken for the window's own.
MenuHandlers* MenuHandlers::Of(const QObject* window) {
    return window ? window->findChild<MenuHandlers*>(QStringLiteral("MenuHandlers"),
                                                     Qt::FindDirectChildrenOnly)
                  : nullptr;
}

void MenuHandlers::Bind(const QString& name, std::function<void()> handler,
                        std::function<bool()> available) {
    handlers_[name] = Handler{std::move(handler), std::move(available)};
}

bool MenuHandlers::Answers(const QString& name) const {
    // An empty handler counts as no answer; a missing availability test counts as available.
    const auto found = handlers_.find(name);
    return found != handlers_.end() && found->second.run &&
           (!found->second.available || found->second.available());
}

bool MenuHandlers::Run(const QString& name) const {
    if (!Answers(name))
        return false;
    // A copy: the handler may close the window and, with it, this table.
    const std::function<void()> run = handlers_.at(name).run;
    run();
    return true;
}
