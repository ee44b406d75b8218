#pragma once

// What the page view asks of the window that embeds it: the few things that
// live in the window (its page field and total-pages label, its counter
// field, its toolbar, its View menu marks, its stamp-and-split window, its
// progress window, its password prompt). The view reads and edits the document itself through the
// DocumentModel; everything here is a call back into the window, and any
// callback left empty is simply not made (a bare test window sets none).

#include "platform/pdf/PdfDocument.h"

#include <QString>

#include <functional>

struct PageViewHost {
    // The page field shows `pageNumber` (from 1) and the total-pages label
    // " / " and `pageCount`.
    std::function<void(int pageNumber, int pageCount)> DisplayPageNumber;
    // The counter field shows the preset's counter after a stamp advanced it.
    std::function<void(qint64 counter)> ShowCounter;
    // The toolbar state: the button that stamps the following pages, the
    // delete-page button.
    std::function<void()> UpdateButtons;
    std::function<void()> UpdateTamponMultiple;
    // Refreshes the stamp-and-split window; `show` opens it when it is not
    // open, otherwise only an open one is refreshed.
    std::function<void(bool show)> HandleStampAnSplitWIndow;
    // Marks the View menu item of the mode (0, 1, 2).
    std::function<void(int mode)> MenuChecked;
    // Progress of a long command: started with its maximum and label, moved
    // to a value, ended. Stands in for the progress window.
    std::function<void(int maximum, const QString& label)> ProgressStart;
    std::function<void(int value)> ProgressStep;
    std::function<void()> ProgressEnd;
    // Asks the user for the password of an encrypted PDF file dropped on the
    // page list; without it such a file is left out, as when the user
    // cancels.
    platform::PdfPasswordPrompt AskPassword;
};
