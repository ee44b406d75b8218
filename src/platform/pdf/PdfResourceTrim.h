#pragma once

// Unused resources taken off the pages of a document before it is cut into
// several files. A resource dictionary may be shared by many pages (one
// dictionary naming every page's pictures and fonts); a page copied into a
// file of its own would carry the whole dictionary, and with it the pictures
// and fonts of pages that are not in that file. Once trimmed, each page names
// only what its content draws, so a file cut from the document holds nothing
// of the pages outside it.
//
// Only pages that share resources with another page are trimmed (their
// /Resources, one of its /XObject, /Font… dictionaries, or an object those
// name, is named by another page too): the content of the others is not read,
// since what they name belongs to them alone. Nor is the content of a page
// whose resources name nothing (a shared dictionary holding only /ProcSet):
// there is nothing to take off. Nor is a page trimmed whose content draws
// every font and picture its resources name: its content is read only until
// each is found.
//
// What a page shows does not change: only names that its content (and the
// content of the forms it draws) never uses are dropped, from a copy of the
// dictionary made for the page. A page whose content cannot be read keeps its
// resources as they were. Never throws.

#include "platform/pdf/PdfDocument.h"

namespace platform {

struct PdfTrimResult {
    int trimmed = 0; // pages whose shared resources were trimmed
    int kept = 0;    // pages left as they were (content unreadable)
    int allUsed = 0; // pages left as they were (they use everything they name)
};

// Trims the pages of `document` that share resources, each file page once.
PdfTrimResult PdfTrimUnusedResources(const PdfDocument& document);

} // namespace platform
