#pragma once

// A stamp preset: everything the user sets up once and then stamps with many
// times. Besides its values the preset moves itself between its other forms:
// the stamp preferences of the application (Stampy.cpp), a row of table Stamps
// (Stampy_Table.cpp) and an export record (Stampy_Export.cpp).
//
// A new preset has every value at its type's zero; ID 0 means that it has no
// row in the database yet.

#include <QString>
#include <QStringList>

namespace platform {
class RowSet;
}

class Stampy {
public:
    QString CounterPrefix;
    QString CounterSuffix;
    qint64 Counter = 0;
    QString PicturePath;
    QString StampyName;
    QString TextFont;
    qint64 TextSize = 0;
    qint64 TextAlignement = 0; // 1 left, 2 centre, 3 right
    QString TextColor;
    QString TheText;
    qint64 DateSetting = 0; // 0 short, 1 long, 2 abbreviated
    qint64 TimeSetting = 0; // 0 short, 1 long
    double PictureScale = 0.0;
    bool PictureBk = false;
    QString PicBKColor;
    qint64 PicAlignement = 0;
    bool BKColorOn = false;
    bool TextBold = false;
    bool TextItalic = false;
    bool TextUnderLine = false;
    bool PicBorder = false;
    QString PicBorderColor;
    QString FinalPicSize;
    qint64 ID = 0;
    QString BKColor_void; // retired; carried by the export record only
    bool TransparentPic = false;
    bool CounterAutoIncrement = false;
    bool TextDiagonal = false;
    bool TextDiagonalAutoAdjust = false;
    bool DocListParPage = false;
    qint64 DocListPositionInd = 0;
    qint64 DocListX = 0;
    qint64 DocListY = 0;
    qint64 OrdreTri = 0;

    // ---- The stamp preferences of the application (30 values) ----
    void CopyToAppPref() const;
    void LoadFromAppPref();

    // ---- Table Stamps; results are the status codes of StampyModule.h ----
    qint64 SaveToStampTable(bool skipNewPicture);
    qint64 AddNewStampyToStampTable();
    void LoadOneStampFromTable(const platform::RowSet& rows);
    qint64 SearchFromStampTable(qint64 id);

    // ---- Small operations used while stamping ----
    void StampyError() const {}
    QString StampyPicName() const;
    void IncrementCounter();
    QString GetFormattedDate() const;
    QString GetFormattedTime() const;

    // ---- Export record ----
    // The preset's export record (41 fields, each followed by "%%%"). Empty
    // when the record cannot be written faithfully: a plain-text field holding
    // "%" would shift every later field for the reader.
    QString ExportOneStampy() const;
    // Fills this new preset from the fields of an export record and stores it
    // (row, picture, picture file, custom size in memory). The whole record is
    // checked first: a record that is short, shifted or malformed is refused
    // (false) and nothing is stored.
    bool ImportStampyFromString(const QStringList& fields);

private:
    qint64 InsertRow();
    qint64 UpdateRow();
};
