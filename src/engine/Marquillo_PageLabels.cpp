/*
 * Finds the page a label names by handing the search to the platform's PDF code.
 */
#include "engine/Marquillo.h"

#include "platform/pdf/PdfPageLabels.h"

namespace Marquillo {

int GetNumPageFromLabel(const QStringList& labels, const QString& label) {
    return platform::PdfPageIndexForLabel(labels, label);
}

} // namespace Marquillo
