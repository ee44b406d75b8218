#pragma once

// The stamps placed on one page, in the order of placing. A document window
// keeps one entry per page, in page order; the entry owns its stamps (shared
// with the undo list, which keeps removed stamps to put them back).

#include "model/CustomPic.h"

#include <memory>
#include <vector>

class PicturesToDraw {
public:
    qint64 PageNumber = 0;
    std::vector<std::shared_ptr<CustomPic>> ThePictures;
};
