#pragma once

// The documents list of a run: one line per exhibit (its label with " : ",
// then its title), as a text file in Mac Roman with a carriage return after
// every line, and as the value of the "_ListePieces" placeholder of the RTF
// template. Headless: the runs hand in the rows and the header fields.

#include "common/RtfTemplate.h"
#include "common/SafeFileName.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <vector>

class MessageSink;
struct Prefs;

namespace DocumentsList {

// One exhibit as the index lists it: its number as typed and its title.
struct Entry {
    QString number;
    QString title;
};

// The header fields of the rich-text list, in the order their placeholders
// are replaced.
struct Header {
    QString affaire;      // _NomDossier
    QString numDos;       // _NumDossier
    QString juridiction;  // _Juridiction
    QString responsable;  // _ResponsableDossier
    QString date;         // _DateEdition
    QString destinataire; // _Destinataire
};

// How an entry's number reaches its label: read as the whole number it
// begins with (0 when none), or as written ("A-4" stays "A-4").
enum class Numbers { Parsed, AsWritten };

// The lines, without line ends.
QStringList Lines(const Prefs& prefs, const std::vector<Entry>& entries,
                  Numbers numbers = Numbers::Parsed);

// The lines, each followed by CR, in Mac Roman; a character Mac Roman
// cannot hold becomes '?'.
QByteArray Text(const QStringList& lines);
// The text read back: what the list says once it went through Mac Roman.
QString TextAsRead(const QByteArray& text);

// "Document note - <name>.txt" for the run's document name (its extension
// dropped), made fit for a file name.
QString TextFileName(const QString& documentName);

// Fills the seven placeholders of `rtf` in their order, every occurrence of
// one before the next; `list` is the documents-list text.
void Fill(RtfTemplate& rtf, const Header& header, const QString& list);

// The forms of the list a run asks for.
struct Forms {
    bool txt = false; // the text file
    bool bcp = false; // the list from the template, the header's placeholders empty
    bool rtf = false; // the list from the template, the header's placeholders filled
};

// The name the list from the template is written under: "Documents
// List.rtf", or the package "Documents List.rtfd" when the template installed
// is a package.
QString TemplateFileName(MessageSink& messages);

// Writes the documents list `text` (Text()) into `folder` in the forms
// asked for: the text file `textFileName`, and "Documents List.rtf" from the
// template of `dataFolder` (installed there first when missing), or the
// package "Documents List.rtfd" when the template is a package, filled with
// the list and, when `forms.rtf`, with `header` (else with empty text); the
// package replaces only a package that was there when the run first looked
// at `folder` (RunTargets::ReplaceableFolder). Each
// form is written whole or not at all and on its own: one that fails is told
// to `messages` and the others are still written. The paths written, claimed
// through `targets`.
QStringList Write(const QString& folder, const QString& textFileName, const QByteArray& text,
                  const Forms& forms, const Header& header, const QString& dataFolder,
                  RunTargets& targets, MessageSink& messages);

} // namespace DocumentsList
