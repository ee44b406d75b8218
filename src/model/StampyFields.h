#pragma once

// The one declaration of every field of a stamp preset. The Stampy members,
// the row of table Stamps (storage/Stampy_Table.cpp), the export record
// (Stampy_Export.cpp) and the copy to and from the stamp preferences
// (Stampy.cpp) are all generated from this list, so a field cannot be added
// to one form and forgotten in another. Every member starts at its type's
// zero.
//
// X(member, type, column, role, export position, export form, preference)
//
// role, how the field lives in its row of table Stamps:
//   Stored    written by insert and update, read back
//   Key       the row's Id: read, never written
//   Order     the library order: read and updated when the row has the
//             column (older tables lack it), never inserted
//   NoColumn  no column at all
//
// export form, how the field stands at its position of the export record:
//   Value        "True"/"False", or decimal text, as the member's type
//   Base64       free text, Base64 of its UTF-8 bytes in 76-character lines
//   Plain        text as it is; a "%" in it makes the record unwritable
//   KeyValue     written as Value, never read back: an ID means nothing in
//                another library
//   Reference    Base64, read back as the picture reference only
//   NotExported  not in the record (its position is -1)
//
// preference: the Pref_ member that mirrors the field, or NoPref.

// clang-format off
#define MQ_STAMPY_FIELDS(X)                                                                                                  \
    X(ID,                     qint64,  "Id",                     Key,      0,  KeyValue,    NoPref)                          \
    X(StampyName,             QString, "StampyName",             Stored,   1,  Base64,      NoPref)                          \
    X(BKColorOn,              bool,    "BKColorOn",              Stored,   2,  Value,       Pref_BKColorOn)                  \
    X(BKColor_void,           QString, "",                       NoColumn, 3,  Plain,       NoPref) /* retired */            \
    X(Counter,                qint64,  "Counter",                Stored,   4,  Value,       Pref_Counter)                    \
    X(CounterAutoIncrement,   bool,    "IncrementAuto",          Stored,   5,  Value,       Pref_IncrementAuto)              \
    X(CounterPrefix,          QString, "CounterPrefix",          Stored,   6,  Base64,      Pref_CounterPrefix)              \
    X(CounterSuffix,          QString, "CounterSuffix",          Stored,   7,  Base64,      Pref_CounterSuffix)              \
    X(DateSetting,            qint64,  "DateSetting",            Stored,   8,  Value,       Pref_DateSetting) /* 0 short, 1 long, 2 abbreviated */ \
    X(FinalPicSize,           QString, "FinalPicSize",           Stored,   9,  Base64,      Pref_FinalPicSize)               \
    X(PicAlignement,          qint64,  "PicAlignement",          Stored,   10, Value,       Pref_PicAlignement)              \
    X(PicBKColor,             QString, "PicBKColor",             Stored,   11, Plain,       Pref_BKColor)                    \
    X(PicBorder,              bool,    "PicBorder",              Stored,   12, Value,       Pref_PicBorder)                  \
    X(PicBorderColor,         QString, "PicBorderColor",         Stored,   13, Plain,       Pref_PicBorderColor)             \
    X(PictureBk,              bool,    "PictureBk",              Stored,   14, Value,       Pref_PictureBk)                  \
    X(PicturePath,            QString, "PicturePath",            Stored,   15, Reference,   Pref_PicturePath)                \
    X(PictureScale,           double,  "PictureScale",           Stored,   16, Value,       Pref_PictureScale)               \
    X(TextAlignement,         qint64,  "TextAlignement",         Stored,   17, Value,       Pref_TextAlignement) /* 1 left, 2 centre, 3 right */ \
    X(TextBold,               bool,    "TextBold",               Stored,   18, Value,       Pref_TextBold)                   \
    X(TextColor,              QString, "TextColor",              Stored,   19, Plain,       Pref_TextColor)                  \
    X(TextDiagonal,           bool,    "TextDiagonal",           Stored,   20, Value,       Pref_TextDiagonal)               \
    X(TextDiagonalAutoAdjust, bool,    "TextDiagonalAutoAdjust", Stored,   21, Value,       Pref_TextDiagonalAutoAdjust)     \
    X(TextFont,               QString, "TextFont",               Stored,   22, Plain,       Pref_TextFont)                   \
    X(TextItalic,             bool,    "TextItalic",             Stored,   23, Value,       Pref_TextItalic)                 \
    X(TextSize,               qint64,  "TextSize",               Stored,   24, Value,       Pref_TextSize)                   \
    X(TextUnderLine,          bool,    "TextUnderLine",          Stored,   25, Value,       Pref_TextUnderline)              \
    X(TheText,                QString, "TheText",                Stored,   26, Base64,      Pref_TheText)                    \
    X(TimeSetting,            qint64,  "TimeSetting",            Stored,   27, Value,       Pref_TimeSetting) /* 0 short, 1 long */ \
    X(TransparentPic,         bool,    "TransparentPic",         Stored,   28, Value,       Pref_TransparentPic)             \
    X(DocListParPage,         bool,    "DocListParPage",         Stored,   29, Value,       Pref_DocListParPage)             \
    X(DocListPositionInd,     qint64,  "DocListPositionInd",     Stored,   30, Value,       Pref_DocListPositionInd)         \
    X(DocListX,               qint64,  "DocListX",               Stored,   31, Value,       Pref_DocListX)                   \
    X(DocListY,               qint64,  "DocListY",               Stored,   32, Value,       Pref_DocListY)                   \
    X(OrdreTri,               qint64,  "TheOrder",               Order,    -1, NotExported, NoPref)
// clang-format on
