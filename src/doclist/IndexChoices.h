#pragma once

// What the merge-and-index window hands to a run, as one value: the piece
// list (one row per listed document, in list order), the output options, the
// header fields of the rich-text documents list and the document name. The
// window fills it from its controls; a run reads nothing else of the window,
// so runs are tested without it.

#include "document/DocumentsList.h"

#include <QString>
#include <QStringList>

#include <vector>

struct IndexRow {
    QString number; // N°, the exhibit number as typed
    QString from;   // From page (not read by the index run)
    QString to;     // To page (not read by the index run)
    QString title;
};

struct IndexChoices {
    std::vector<IndexRow> rows;
    bool numberPages = false;      // CBNumberPages: a page-number label on every page
    bool generateDoc = false;      // CBGenerateDoc: the merged document and its outline
    bool generateAllFiles = false; // CBGenerateAllFiles: one PDF per exhibit
    bool txt = false;              // CBTxt: the documents list as text
    bool bcp = false;              // CBBCP: the documents list as RTF
    bool rtf = false;              // CBRTF: the RTF list with its header fields filled
    DocumentsList::Header header;  // TFAffaire … TFDestinataire
    QString docName;               // TFDocName as typed, without ".pdf"
    // CBUseStampCounter: the pieces are numbered by the stamp counter, so
    // the run names each by the number it prints on its first page.
    bool numberedByCounter = false;
    // Files in the folder that the run never writes over (those the user
    // keeps in the fixed output folder): an output of one of their names
    // takes the next free one.
    QStringList kept;

    // The piece list as the documents list reads it.
    std::vector<DocumentsList::Entry> Entries() const {
        std::vector<DocumentsList::Entry> entries;
        for (const IndexRow& row : rows)
            entries.push_back({row.number, row.title});
        return entries;
    }
};
