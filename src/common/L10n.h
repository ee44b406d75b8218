#pragma once

// Localized text constants. Every user-visible text of the program is a
// constant with an English default held by the program; its translation is
// looked up through Qt's translators each time it is used, keyed by the
// constant's owner (the Qt translation context, such as "Strings") and its name
// (the source text, such as "kDate"). A missing translation, language or key
// gives the English default unchanged: line ends, quotes, trailing blanks and
// placeholders belong to the text.
//
// The translations are Qt .qm files named marquillo_<language>.qm in the
// "translations" folder of the bundle resources (built from
// resources/translations/*.ts). The running language follows the user's
// locale; it is installed when the application object is made (or on the
// first lookup, whichever comes first), and can be replaced with
// InstallLanguage (tests install French that way).

// The constants of an owner are listed once, as MQ_TEXT(name, "English") rows
// of a table file <Owner>_Table.inc beside its code; the owner's header
// declares them from it (#define MQ_TEXT(name, english) QString name(const
// QString& language = {});) and its source defines them with MQ_DEFINE_TEXT
// (below). scripts/update-translations adds every table's constants to the
// .ts files. Strings, BuildingOptions and MenuStrings are built this way; the
// other owners (ErrWin, LinkStrings...) follow the same pattern.

#include <QLocale>
#include <QString>

#include <span>

namespace L10n {

// One constant of the program: its owner, its name and its English default
// (UTF-8).
struct Constant {
    const char* owner;
    const char* name;
    const char* english;
};

// The translation of owner.name in the running language, or the English
// default. With a language code ("FR", "fr", "fr_FR"), the translation in that
// language instead, whatever the running language is.
QString Text(const char* owner, const char* name, const char* english,
             const QString& language = {});

// Makes the given locale's translation the running language, replacing the
// previous one. A locale without a translation (English) leaves the English
// defaults. True when a translation was installed. Needs the application
// object.
bool InstallLanguage(const QLocale& locale);

// Installs the language of the user's locale (QLocale::system()).
bool InstallUserLanguage();

// The folder that holds the .qm files.
QString TranslationsFolder();

// Every constant of Strings, BuildingOptions and MenuStrings, in declaration
// order.
std::span<const Constant> AllConstants();

} // namespace L10n

// Defines the function of one constant of the given owner; the constant tables
// (*_Table.inc) list MQ_TEXT(name, english) rows that their owner's source
// turns into these.
#define MQ_DEFINE_TEXT(owner, name, english)                                                       \
    QString name(const QString& language) {                                                        \
        return L10n::Text(owner, #name, english, language);                                        \
    }
