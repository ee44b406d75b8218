#pragma once

// The kinds of files the program opens, saves, accepts by drag and drop or
// offers in file dialogs, declared once as file types grouped in sets. Each
// set is a namespace with one accessor per type (FileTypesPdf::Pdf()), null
// until the set's Initialize() has run and then the same object for the rest
// of the run; four sets also have All(), the names of their types joined by
// ";", which FileTypesFor() turns back into types.
//
// The Mac type and creator codes and the UTI are kept as data only: a file is
// recognized by its extension (ignoring case) or its MIME type
// (QMimeDatabase), a folder by being a folder.

#include <QList>
#include <QString>
#include <QStringList>

struct FileType {
    QString Name;       // display name and text form; mostly a MIME type name
    QString Extensions; // ".bmp;.dib", each with its full stop; may be empty
    QString MacType;    // four characters where set, trailing blanks included
    QString MacCreator;
    QString UTI;
    QString MimeType; // empty for every type of the program
    QString ConformsTo;
    bool Imported = true;

    // The extensions without their full stops, lower case.
    QStringList ExtensionList() const;
    // Glob patterns matching the extensions in any letter case ("*.[pP][dD][fF]").
    QStringList Patterns() const;
    // Whether the file (or folder) at path is of this type.
    bool Matches(const QString& path) const;
};

// A file-dialog filter ("Name (patterns)") accepting the given types.
QString DialogFilter(const QList<const FileType*>& types);
// Whether the file at path is of one of the types (drop targets, dialogs).
bool MatchesAny(const QList<const FileType*>& types, const QString& path);
// The initialized types named by a filter text ("image/jpeg;image/png"),
// in its order; unknown names are skipped.
QList<const FileType*> FileTypesFor(const QString& filter);

namespace FileTypes1 {
const FileType* Rtf();
const FileType* Jpeg();
const FileType* Png();
const FileType* ImageXBmp();
void Initialize();
QList<const FileType*> AllFileTypes();
} // namespace FileTypes1

namespace FileTypesDocument {
const FileType* CorvelleDoc(); // the program's own document: a PDF, creator "MQbd"
void Initialize();
QList<const FileType*> AllFileTypes();
} // namespace FileTypesDocument

namespace FileTypesPic {
const FileType* Jpeg();
const FileType* Png();
const FileType* Image(); // every picture the stamp editor takes
QString All();
void Initialize();
QList<const FileType*> AllFileTypes();
} // namespace FileTypesPic

namespace FileTypesPdf {
const FileType* Pdf();
void Initialize();
QList<const FileType*> AllFileTypes();
} // namespace FileTypesPdf

namespace FileTypesText {
const FileType* Text();
void Initialize();
QList<const FileType*> AllFileTypes();
} // namespace FileTypesText

namespace FileTypePNG {
const FileType* Png();
QString All();
void Initialize();
QList<const FileType*> AllFileTypes();
} // namespace FileTypePNG

// The pictures the document list and the picture converter accept.
namespace FileTypesDrop {
const FileType* Jpeg();
const FileType* Png();
const FileType* ImageTiff();
const FileType* ImageXBmp();
QString All();
void Initialize();
QList<const FileType*> AllFileTypes();
} // namespace FileTypesDrop

namespace FileTypesFolder {
const FileType* SpecialFolder();
QString All();
void Initialize();
QList<const FileType*> AllFileTypes();
} // namespace FileTypesFolder

namespace FileTypesExe {
const FileType* ApplicationExe();
QString All();
void Initialize();
QList<const FileType*> AllFileTypes();
} // namespace FileTypesExe

namespace FileTypesOffice {
const FileType* ApplicationVndMsExcel();
const FileType* ApplicationMsword();
const FileType* ApplicationVndMsPowerpoint();
void Initialize();
QList<const FileType*> AllFileTypes();
} // namespace FileTypesOffice

namespace FileTypesText1 {
const FileType* Text();
void Initialize();
QList<const FileType*> AllFileTypes();
} // namespace FileTypesText1

namespace FileTypeSets {
// Initializes every set, in the start-up order; called once before the
// application object is made.
void InitializeAll();
} // namespace FileTypeSets
