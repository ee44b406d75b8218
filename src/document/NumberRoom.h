#pragma once

// Where a stamp that an undo or a redo brought back stands among the other
// stamps of its preset: the ones that show its number, and those that show
// the numbers after it without a gap. They are the stamps that must move on
// for its number to be shown once.

#include <memory>
#include <vector>

class CustomPic;
class DocumentModel;

struct NumberRoom {
    struct Holder {
        int page = 0;
        std::shared_ptr<CustomPic> stamp;
    };
    // The other stamps of the preset numbered n, n + 1, ... (n the stamp's
    // own number), up to the first number no stamp shows; empty when no
    // other stamp shows n.
    std::vector<Holder> holders;
    // Every holder comes after the stamp in document order (page order,
    // then list order on a page).
    bool allAfter = true;
};

// The room of `stamp`, which stands on page `page` of `model`. Nothing for a
// page number, which counts with no preset.
NumberRoom RoomFor(const DocumentModel& model, int page, const CustomPic& stamp);
