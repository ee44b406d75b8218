#pragma once

// The documents list of a run: one line per exhibit (its label with " : ",
// then its title), as a text file in Mac Roman with a carriage return after
// every line, and as the value of the "_ListePieces" placeholder of the RTF
// template. Headless: the runs hand in the rows and the header fields.

#include "common/RtfTemplate.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <vector>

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

// The lines, without line ends: the number read as the whole number it
// begins with (0 when none).
QStringList Lines(const Prefs& prefs, const std::vector<Entry>& entries);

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

} // namespace DocumentsList
