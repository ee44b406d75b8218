/*
 * Keeps the single set of hooks, empty until filled in, and shows the update code's messages.
 */
#include "update/UpdateHooks.h"

#include "controls/AlertModule.h"

namespace UpdateHooks {

Hooks& Current() {
    static Hooks hooks;
    return hooks;
}

void MsgBox(const QString& text) {
    AlertModule::Alert(AlertModule::NoIcon, text, QString(), QStringLiteral("OK"), QString(),
                       QString());
}

} // namespace UpdateHooks
