#pragma once

// The user's preferences as a plain value: one Pref_ member per stored
// preference (declared once, in PrefsTable.h) and the few that live only in
// memory. Copyable, widget-free; the application object derives from it, so
// that App.Pref_X names the member, and hands it down to the code that needs
// it.

#include "common/PrefsTable.h"

#include <QColor>
#include <QDateTime>
#include <QString>

struct Prefs {
    // ---- Stored preferences (one member per row of PrefsTable.h) ----
#define MQ_DECLARE_PREF(name, type, initial, position, column, kind, group) type name = initial;
    MQ_STORED_PREFS(MQ_DECLARE_PREF)
#undef MQ_DECLARE_PREF

    // ---- Preferences that live only in memory ----
    bool Pref_Interface_WithAlternate = false;
    QColor Pref_Interface_List_Alternate_Color = QColor(Qt::black);
    bool Pref_Interface_WithBackGround = false;
    QColor Pref_Interface_Window_Background_Color = QColor(Qt::black);
    QString Pref_FTPPortStr; // the FTP port as typed in the preferences window
};
