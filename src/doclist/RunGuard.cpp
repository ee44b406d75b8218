/*
 * Counts nested runs in the list's runDepth_: construction raises the count and locks the bar
 * buttons and the list, destruction lowers it, and only the guard that brings it back to zero
 * restores rows, counter and buttons.
 */
#include "doclist/RunGuard.h"

#include "controls/CC1Button.h"
#include "doclist/DocLB.h"
#include "doclist/wTheDocList.h"
#include "docwindow/wMain.h"

RunGuard::RunGuard(wTheDocList& list) : list_(list) {
    ++list_.runDepth_;
    for (CC1Button* button : list_.BarButtons())
        button->Enable(false);
    list_.DocLB()->setEnabled(false);
}

RunGuard::~RunGuard() {
    if (--list_.runDepth_ > 0)
        return;
    ::DocLB& rows = *list_.DocLB();
    for (int row = 0; row < rows.rowCount(); ++row) {
        if (rows.StatusOf(row) != ::DocLB::BeingProcessed)
            continue;
        // A row with no working window counts as holding no stamps.
        const wMain* window = list_.WorkingWindowOfRow(row);
        const bool stamped = window && window->GetNumberOfStampsInDoc() > 0;
        list_.UpdateStatus(stamped ? ::DocLB::Stamped : ::DocLB::NothingDone, row);
    }
    list_.UpdateTheCounter = true;
    rows.setEnabled(true);
    list_.UpdateButtons();
}
