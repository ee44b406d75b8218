#include "engine/Marquillo.h"

#include "common/BuildingOptions.h"
#include "core/AppPrefs.h"
#include "engine/ExhibitNames.h"

namespace Marquillo {

QString GetPieceName(const QString& number, const QString& separator) {
    const AppPrefs& app = CurrentApp();
    return PieceNameFor(static_cast<int>(app.Pref_PiecePrefix), app.Pref_CustumPrefix,
                        BuildingOptions::kDocNumber(), number, separator);
}

QString ComputeDocName(const QString& number, const QString& title) {
    return FileNameSafe(GetPieceName(number, QStringLiteral(" - ")) + title);
}

} // namespace Marquillo
