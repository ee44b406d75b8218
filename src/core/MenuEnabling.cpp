/*
 * Turns the facts about the front window into a list of menu item settings, which the caller
 * applies from first to last. Refresh stops early when no document window is in front; otherwise
 * it appends the broader settings first and the more specific ones after them, so that a later
 * entry for the same item wins. No menu is touched here. SelectionScan stands apart: it walks the
 * stamps of a document to answer a yes-or-no question and adds no setting.
 */
#include "core/MenuEnabling.h"

#include "common/Strings.h"
#include "document/DocumentModel.h"

namespace MenuEnabling {

namespace {

const char* const kViewItems[] = {"PresentationContents", "PresentationThumNail",
                                  "PresentationTOC"};

void Set(std::vector<Setting>& settings, const char* item, bool enabled) {
    settings.push_back({QLatin1String(item), enabled, false, std::nullopt});
}

void Uncheck(std::vector<Setting>& settings, const char* item) {
    settings.push_back({QLatin1String(item), std::nullopt, true, std::nullopt});
}

void Caption(std::vector<Setting>& settings, const char* item, const QString& caption) {
    settings.push_back({QLatin1String(item), std::nullopt, false, caption});
}

// No document window in front: nothing to save, print, select or stamp.
// Stamp and Re-Number have no document to work on either, so they are off
// too rather than enabled to do nothing.
void NoFrontWindow(std::vector<Setting>& s, const Facts& facts) {
    Set(s, "MenuSelectStamps", false);
    Set(s, "MenuClose", false);
    Set(s, "MenuSave", false);
    Set(s, "MenuPrint", false);
    Set(s, "MenuStampOne", false);
    Set(s, "MenuReNumberStamps", false);
    // Placed after the MenuClose setting above so that it wins: the Preferences window is no
    // document window, yet it can be closed.
    if (facts.headIsPreferences)
        Set(s, "MenuClose", true);
}

void ViewAndRenumber(std::vector<Setting>& s, const Facts& facts) {
    if (facts.front == Front::DocWindow) {
        for (const char* item : kViewItems)
            Set(s, item, true);
        // Renumbering needs two stamps or more: a count of 1 gives off, 2 gives on.
        Set(s, "MenuReNumberStamps", facts.stampCount >= 2);
        return;
    }
    for (const char* item : kViewItems)
        Set(s, item, false);
    Set(s, "MenuReNumberStamps", false);
    for (const char* item : kViewItems)
        Uncheck(s, item);
}

// The three tool windows disable their own Tools item and the document
// commands, and enable the other tools.
void ToolWindow(std::vector<Setting>& s, Front front) {
    Set(s, "MenuSave", false);
    Set(s, "MenuPrint", false);
    Set(s, "MenuDocList", true);
    Set(s, "MenuSelectStamps", false);
    // A tool is on unless its own window is in front: RoundStamp in front turns MenuRoundStamp off
    // and leaves MenuGestionTampon and MenuPicConverter on.
    Set(s, "MenuRoundStamp", front != Front::RoundStamp);
    Set(s, "MenuGestionTampon", front != Front::StampLibrary);
    Set(s, "MenuStampOne", false);
    Set(s, "MenuPicConverter", front != Front::PicConverter);
}

void DocWindow(std::vector<Setting>& s, const Facts& facts) {
    Set(s, "MenuPicConverter", true);
    // Only a help document gets a setting here; for another document MenuSave keeps the state it
    // already had.
    if (facts.helpDocument)
        Set(s, "MenuSave", false);
    Set(s, "MenuStampOne", true);
    Caption(s, "MenuSelectStamps",
            facts.shift ? Strings::kSelectNoStamp() : Strings::kSelectAllStamps());
    Set(s, "MenuSelectStamps", facts.scanFound);
}

} // namespace

std::vector<Setting> Refresh(const Facts& facts) {
    std::vector<Setting> s;
    if (facts.front == Front::None) {
        NoFrontWindow(s, facts);
        return s;
    }
    ViewAndRenumber(s, facts);
    if (facts.front == Front::RoundStamp || facts.front == Front::StampLibrary ||
        facts.front == Front::PicConverter)
        ToolWindow(s, facts.front);
    if (facts.front != Front::DocWindow) {
        Set(s, "MenuPrint", false);
        Set(s, "MenuSave", false);
        Set(s, "MenuSelectStamps", false);
        Set(s, "MenuStampOne", false);
    } else {
        DocWindow(s, facts);
    }
    // Has to follow the branch above, which turned MenuStampOne off for this window too; the
    // list's own Stamp button decides instead.
    if (facts.front == Front::DocList) {
        Set(s, "MenuStampOne", facts.docListStampEnabled);
        HandleThreadsAndMenusInDocList(s);
    }
    return s;
}

void HandleThreadsAndMenusInDocList(std::vector<Setting>& settings) {
    Set(settings, "MenuSave", false);
    Set(settings, "MenuPrint", false);
    Set(settings, "MenuDocList", false);
    Set(settings, "MenuSelectStamps", false);
    Set(settings, "MenuRoundStamp", true);
}

// Pages without a stamp list and null entries are skipped, so a document without stamps gives
// false for either target.
bool SelectionScan(const DocumentModel& document, bool target) {
    for (int page = 0; page < document.pageCount(); ++page) {
        const PicturesToDraw* stamps = document.stamps(page);
        if (!stamps)
            continue;
        // From the last stamp down, as the page's stamps are drawn over one
        // another; the first match settles the page.
        for (auto it = stamps->ThePictures.rbegin(); it != stamps->ThePictures.rend(); ++it) {
            if (*it && (*it)->IsSelected == target)
                return true;
        }
    }
    return false;
}

} // namespace MenuEnabling
