#pragma once

// The values of the presets the program makes itself: the round stamp with
// its counter, and the default preset (that stamp in red on the size
// "100 * 100"), which an empty library receives and which upgrade step 170
// added to every library it upgraded. Both set them here, on a preset or on
// the step's own row of table Stamps; the step still writes its row with its
// own statement, so only the values are shared, never the columns.

#include "common/Strings.h"

#include <QString>

namespace PresetDefaults {

// "<Picture>", two line ends, "<Counter>" in the current language.
inline QString RoundStampText() {
    return QLatin1Char('<') + Strings::kPicture() + QStringLiteral(">\n\n<") + Strings::kCounter() +
           QLatin1Char('>');
}

// The file of the default preset's picture in the data folder: its name
// without folder separators.
inline QString PictureFileName() {
    QString fileName = Strings::kRoundStampWithCounter();
    fileName.replace(QLatin1Char('/'), QLatin1Char('-'));
    return fileName + QStringLiteral(".png");
}

// The round stamp: the picture over its counter, centred, its text bold in
// Helvetica, placed at the top right of every page of the documents list.
template <class Row> void SetRoundStampValues(Row& row) {
    row.StampyName = Strings::kRoundStampWithCounter();
    row.TheText = RoundStampText();
    row.Counter = 1;
    row.CounterAutoIncrement = true;
    row.TextFont = QStringLiteral("Helvetica");
    row.TextSize = 16;
    row.TextBold = true;
    row.TextAlignement = 2;
    row.DateSetting = 0;
    row.TimeSetting = 0;
    row.PictureBk = true;
    row.PictureScale = 17.0;
    row.PicAlignement = 2;
    row.DocListParPage = true;
    row.DocListPositionInd = 1;
    row.DocListX = -20;
    row.DocListY = 20;
}

// The default preset: the round stamp in red on the size "100 * 100".
template <class Row> void SetDefaultPresetValues(Row& row) {
    SetRoundStampValues(row);
    row.TextColor = QStringLiteral("&h00FF0000");
    row.FinalPicSize = QStringLiteral("100 * 100");
}

} // namespace PresetDefaults
