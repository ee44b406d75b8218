#pragma once

// The routines that keep the document-information window (wInfo) filled.
// They carry the names under which the rest of the program knows them, in
// the engine's namespace; they live beside the window because the engine
// never reaches a window. The values come from document/DocumentInformation,
// read from the document window's own model; the window folder never sees
// the document window, so its callers hand the model and the file it shows.
// Refreshing from the front document window (DocInfoDisplay) is the
// document window's own (wMain::DocInfoDisplay).

#include <QString>

class DocumentModel;
struct DocumentInformation;
class wInfo;

namespace Marquillo {

// Shows the window (made, folded, when none is open; brought to the front)
// and fills it from `document`, shown from `sourceFile`; nothing for none.
void DocInfosShow(const DocumentModel* document, const QString& sourceFile);
// Fills the window (made when none is open: callers ask IswInfoOpen first)
// from `document`; clears it for none.
void DocInfosUpdate(const DocumentModel* document, const QString& sourceFile);
// Writes values already read.
void DocInfosUpdate(const DocumentInformation& values);
// The no-document state: no page count, name or path, no page rows, "-" for
// every property; the labels stay.
void DocInfosClear();
// The open window, or null; never makes one.
wInfo* IswInfoOpen();

} // namespace Marquillo
