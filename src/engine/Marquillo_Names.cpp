#include "engine/Marquillo.h"

#include "common/BuildingOptions.h"
#include "common/Prefs.h"
#include "common/UT.h"
#include "engine/ExhibitNames.h"

namespace Marquillo {

QString GetPieceName(const Prefs& prefs, const QString& number, const QString& separator) {
    return PieceNameFor(static_cast<int>(prefs.Pref_PiecePrefix), prefs.Pref_CustumPrefix,
                        BuildingOptions::kDocNumber(), number, separator);
}

QString ComputeDocName(const Prefs& prefs, const QString& number, const QString& title) {
    // Room is left for the extension and a suffix that keeps names unique.
    constexpr int kMaxNameBytes = 240;
    return UT::FilterChrforFileNames(GetPieceName(prefs, number, QStringLiteral(" - ")) + title,
                                     kMaxNameBytes);
}

} // namespace Marquillo
