#include "engine/Marquillo.h"

#include "common/BuildingOptions.h"
#include "common/UT.h"
#include "core/AppPrefs.h"
#include "engine/ExhibitNames.h"

namespace Marquillo {

QString GetPieceName(const QString& number, const QString& separator) {
    const AppPrefs& app = CurrentApp();
    return PieceNameFor(static_cast<int>(app.Pref_PiecePrefix), app.Pref_CustumPrefix,
                        BuildingOptions::kDocNumber(), number, separator);
}

QString ComputeDocName(const QString& number, const QString& title) {
    // Room is left for the extension and a suffix that keeps names unique.
    constexpr int kMaxNameBytes = 240;
    return UT::FilterChrforFileNames(GetPieceName(number, QStringLiteral(" - ")) + title,
                                     kMaxNameBytes);
}

} // namespace Marquillo
