#include "engine/Marquillo.h"

#include "common/Prefs.h"
#include "model/StampySizesModule.h"

namespace Marquillo {

QSize SizeForName(const QString& name) {
    qint64 width = 0;
    qint64 height = 0;
    StampySizesModule::ResolveSize(name, width, height);
    // A size of 0 or less is no size: a stamp of it would have no pixels.
    if (width < 1 || height < 1) {
        width = StampySizesModule::kFallbackWidth;
        height = StampySizesModule::kFallbackHeight;
    }
    return QSize(static_cast<int>(width), static_cast<int>(height));
}

void SetTamponSize(const Prefs& prefs) {
    const QSize size = SizeForName(prefs.Pref_FinalPicSize);
    StampySizesModule::TamponWidth = size.width();
    StampySizesModule::TamponHeight = size.height();
}

qint64 FindCustomSize(const QString& name) {
    return StampySizesModule::FindCustomSize(name);
}

std::vector<std::shared_ptr<CustomSize>>
CloneCustomSizeArray(const std::vector<std::shared_ptr<CustomSize>>& sizes) {
    return sizes; // the same objects, in a list of its own
}

} // namespace Marquillo
