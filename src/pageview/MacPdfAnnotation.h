#pragma once

// One annotation of the page shown, with its note window while that is open,
// and the text runs of a page (kept for the hit test; nothing fills them).

#include "pageview/wAnnotPlain.h"
#include "platform/pdf/PdfAnnotation.h"

#include <QPointer>
#include <QString>

struct MacPdfAnnotation {
    platform::PdfAnnotation TheAnnot;
    QString Type; // the annotation's kind: "Text", "Popup", "FreeText", "Link"…
    // The open note window; null until opened and again once it closes.
    QPointer<wAnnotPlain> TheAnnotWindow;
};

// One run of text of a page with its four corners in page coordinates.
struct TextInPage {
    QString TheText;
    double BottomLeftBoundX = 0, BottomLeftBoundY = 0;
    double TopLeftBoundX = 0, TopLeftBoundY = 0;
    double TopRightBoundX = 0, TopRightBoundY = 0;
    double BottomRightBoundX = 0, BottomRightBoundY = 0;
};
