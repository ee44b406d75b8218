#pragma once

// The application's enabling step, as a plain function of what it reads: the
// class of the front document window and, for a document window, its stamps.
// App::Event_EnableMenuItems gathers the facts, asks Refresh for the settings
// and applies them to the shared menu bar in order; a later setting of an
// item overrides an earlier one. Items that no setting names keep the state
// the automatic step gave them.

#include <QString>

#include <optional>
#include <vector>

class DocumentModel;

namespace MenuEnabling {

// The class of the front document window.
enum class Front {
    None,         // no visible window of document kind
    DocWindow,    // wMain
    RoundStamp,   // wRoundStamp
    StampLibrary, // wStamps
    PicConverter, // wPicConverter
    DocList,      // wTheDocList
    Other,        // a window of document kind of another class (the update window)
};

// What the step reads.
struct Facts {
    Front front = Front::None;
    // No front document window: the window heading the list is the
    // Preferences window.
    bool headIsPreferences = false;
    // A document window in front: its stamp count, whether it shows a help
    // document, and the selection scan's answer for the Shift state.
    int stampCount = 0;
    bool helpDocument = false;
    bool shift = false;
    bool scanFound = false;
    // The document list in front: whether its Stamp button is enabled.
    bool docListStampEnabled = false;
};

// One setting of one item, by name.
struct Setting {
    QString item;
    std::optional<bool> enabled;
    bool uncheck = false;
    std::optional<QString> caption;
};

// The settings of the step, in the order they are applied.
std::vector<Setting> Refresh(const Facts& facts);

// The settings the document list in front adds (its argument is not
// consulted): Save, Print, Documents List and Select all stamps off, Create a
// stamp on.
void HandleThreadsAndMenusInDocList(std::vector<Setting>& settings);

// The selection scan: whether any stamp of the document has its selection
// flag equal to `target`, every stamp counting, page-number pictures too.
bool SelectionScan(const DocumentModel& document, bool target);

} // namespace MenuEnabling
