#pragma once

// The one declaration of every stored preference: its name, type, value when
// the program starts, and the column of the Prefs row that keeps it. The
// members of Prefs, the preference load and the preference save are all
// generated from this list, so a preference cannot be declared in one place
// and forgotten in another.
//
// Columns 2 to 57 are addressed by their position in the row, the later ones
// by name. Positions 56 and 57 hold each other's namesake: the column named
// OutPutDirPath keeps the command arguments and the column named
// CmdLineArguments keeps the output folder. Stored databases rely on this, so
// it stays.
//
// Columns of a group are transferred only when the row has at least the
// group's column count (older databases lack the later columns):
//   A 2-41 always, B 42-43 >= 42, C 44 >= 44, D 45-53 >= 45, E 54 >= 54,
//   F 55-57 >= 55, G 58-76 >= 58, H 77 >= 77.
//
// Kinds: Text, Integer, Real, Boolean, Date (absent = null QDateTime),
// NumberText (written as a number, read as text cut to its integer part),
// ColourText (a QColor in memory, colour text in the row).

#include <QColor>
#include <QDateTime>
#include <QString>
#include <QVariant>
#include <QtGlobal>

// X(name, type, initial value, position, column name, kind, group)
#define MQ_STORED_PREFS(X)                                                                         \
    X(Pref_TextFont, QString, QStringLiteral("Helvetica"), 2, "TextFont", Text, A)                 \
    X(Pref_TextSize, qint64, 12, 3, "TextSize", Integer, A)                                        \
    X(Pref_TextAlignement, qint64, 1, 4, "TextAlignement", Integer, A)                             \
    X(Pref_TextColor, QString, QString(), 5, "TextColor", Text, A)                                 \
    X(Pref_TheText, QString, QString(), 6, "TheText", Text, A)                                     \
    X(Pref_DateSetting, qint64, 1, 7, "DateSetting", Integer, A)                                   \
    X(Pref_TimeSetting, qint64, 1, 8, "TimeSetting", Integer, A)                                   \
    X(Pref_Counter, qint64, 0, 9, "Counter", Integer, A)                                           \
    X(Pref_PicturePath, QString, QStringLiteral("Marquillo"), 10, "PicturePath", Text, A)          \
    X(Pref_PictureScale, double, 0.0, 11, "PictureScale", Real, A)                                 \
    X(Pref_PictureBk, bool, false, 12, "PictureBk", Boolean, A)                                    \
    X(Pref_CounterPrefix, QString, QString(), 13, "CounterPrefix", Text, A)                        \
    X(Pref_CounterSuffix, QString, QString(), 14, "CounterSuffix", Text, A)                        \
    X(Pref_BKColor, QString, QString(), 15, "PicBKColor", Text, A)                                 \
    X(Pref_PicAlignement, qint64, 0, 16, "PicAlignement", Integer, A)                              \
    X(Pref_BKColorOn, bool, false, 17, "BKColorOn", Boolean, A)                                    \
    X(Pref_TextBold, bool, false, 18, "TextBold", Boolean, A)                                      \
    X(Pref_TextItalic, bool, false, 19, "TextItalic", Boolean, A)                                  \
    X(Pref_TextUnderline, bool, false, 20, "TextUnderLine", Boolean, A)                            \
    X(Pref_PicBorder, bool, false, 21, "PicBorder", Boolean, A)                                    \
    X(Pref_PicBorderColor, QString, QString(), 22, "PicBorderColor", Text, A)                      \
    X(Pref_FinalPicSize, QString, QString(), 23, "FinalPicSize", Text, A)                          \
    X(Pref_IncrementAuto, bool, false, 24, "IncrementAuto", Boolean, A)                            \
    X(Pref_AutoUpdate, bool, false, 25, "AutoUpdate", Boolean, A)                                  \
    X(Pref_LastDayCheck, QDateTime, QDateTime(), 26, "LastDayCheck", Date, A)                      \
    X(Pref_FirstLaunch, bool, false, 27, "Pref_FirstLaunch", Boolean, A)                           \
    X(Pref_SelectionColor, QString, QString(), 28, "Pref_SelectionColor", Text, A)                 \
    X(Pref_HandleClipBoardAutomatically, bool, false, 29, "HandleClipBoardAutomatically", Boolean, \
      A)                                                                                           \
    X(Pref_ShowClipBoardMessage, bool, false, 30, "ShowClipBoardMessage", Boolean, A)              \
    X(Pref_TransparentPic, bool, false, 31, "TransparentPic", Boolean, A)                          \
    X(Pref_DocListParPage, bool, false, 32, "DocListParPage", Boolean, A)                          \
    X(Pref_DocListX, qint64, 0, 33, "DocListX", Integer, A)                                        \
    X(Pref_DocListY, qint64, 0, 34, "DocListY", Integer, A)                                        \
    X(Pref_DocListPositionInd, qint64, 0, 35, "DocListPositionInd", Integer, A)                    \
    X(Pref_SoundsOn, bool, false, 36, "SoundsOn", Boolean, A)                                      \
    X(Pref_SoundForOne, qint64, 0, 37, "SoundForOne", Integer, A)                                  \
    X(Pref_SoundForMultiple, qint64, 0, 38, "SoundForMultiple", Integer, A)                        \
    X(Pref_TextDiagonal, bool, false, 39, "TextDiagonal", Boolean, A)                              \
    X(Pref_TextDiagonalAutoAdjust, bool, false, 40, "TextDiagonalAutoAdjust", Boolean, A)          \
    X(Pref_StampyToUseID, qint64, 0, 41, "StampyToUseID", Integer, A)                              \
    X(Pref_UseStampCounter, bool, false, 42, "UseCounterStamp", Boolean, B)                        \
    X(Pref_DisplayCounterPrefixAndSuffix, bool, false, 43, "DispalyCounterPrefixAndSuffix",        \
      Boolean, B)                                                                                  \
    X(Pref_ThumbNailSliderValue, qint64, 0, 44, "ThumbNailSliderValue", Integer, C)                \
    X(Pref_PrefixDocName, QString, QString(), 45, "PrefixDocName", Text, D)                        \
    X(Pref_ExternalLink, bool, false, 46, "ExternalLink", Boolean, D)                              \
    X(Pref_CommandLine, QString, QString(), 47, "CommandLine", Text, D)                            \
    X(Pref_FTPAdress, QString, QString(), 48, "FTPAdress", Text, D)                                \
    X(Pref_FTPUser, QString, QString(), 49, "FTPUser", Text, D)                                    \
    X(Pref_FTPPass, QString, QString(), 50, "FTPPass", Text, D)                                    \
    X(Pref_FTPPort, qint64, 0, 51, "FTPPort", Integer, D)                                          \
    X(Pref_UsePJ, bool, false, 52, "USePJ", Boolean, D)                                            \
    X(Pref_LinkOrder, QString, QString(), 53, "LinkOrder", Text, D)                                \
    X(Pref_LinkCmdUseGuil, bool, false, 54, "LinkCmdUseGuil", Boolean, E)                          \
    X(Pref_UseOutputDir, bool, false, 55, "UseOutPutDir", Boolean, F)                              \
    X(Pref_CmdLineArguments, QString, QString(), 56, "OutPutDirPath", Text, F)                     \
    X(Pref_OutputDirPath, QString, QString(), 57, "CmdLineArguments", Text, F)                     \
    X(Pref_DocDPI, qint64, 200, 58, "DocDPI", NumberText, G)                                       \
    X(Pref_JPEGQuality, qint64, 100, 59, "JPEGQuality", NumberText, G)                             \
    X(Pref_ViewNumber, qint64, 1, 60, "ViewNumber", NumberText, G)                                 \
    X(Pref_GenerateAllFiles, bool, false, 61, "GenerateAllFiles", Boolean, G)                      \
    X(Pref_GenerateDoc, bool, false, 62, "GenerateDoc", Boolean, G)                                \
    X(Pref_GenerateBCP, bool, false, 63, "GenerateBCP", Boolean, G)                                \
    X(Pref_GenerateTxt, bool, false, 64, "GenerateTxt", Boolean, G)                                \
    X(Pref_NumberPages, bool, false, 65, "NumberPages", Boolean, G)                                \
    X(Pref_PiecePrefix, qint64, 0, 66, "PiecePrefix", Integer, G)                                  \
    X(Pref_CustumPrefix, QString, QString(), 67, "CustumPrefix", Text, G)                          \
    X(Pref_NumberPageFont, QString, QString(), 68, "NumberPageFont", Text, G)                      \
    X(Pref_NumberPageFontSize, qint64, 0, 69, "NumberPageFontSize", Integer, G)                    \
    X(Pref_NumberPageFontColor, QColor, QColor(Qt::black), 70, "NumberPageFontColor", ColourText,  \
      G)                                                                                           \
    X(Pref_NumberPageBold, bool, false, 71, "NumberPageBold", Boolean, G)                          \
    X(Pref_NumberPageItalic, bool, false, 72, "NumberPageItalic", Boolean, G)                      \
    X(Pref_NumberPageUnderLine, bool, false, 73, "NumberPageUnderLine", Boolean, G)                \
    X(Pref_NumberPagePosition, qint64, 0, 74, "NumberPagePosition", Integer, G)                    \
    X(Pref_NumberPageX, qint64, 0, 75, "NumberPageX", Integer, G)                                  \
    X(Pref_NumberPageY, qint64, 0, 76, "NumberPageY", Integer, G)                                  \
    X(Pref_NoCheckFOrOffice, bool, false, 77, "NoCheckForOffice", Boolean, H)

struct Prefs;

namespace PrefsTable {

enum class Kind { Text, Integer, Real, Boolean, Date, NumberText, ColourText };

// One stored preference.
struct Entry {
    const char* property; // "Pref_TextFont"
    const char* column;   // the column's name in a row of the current layout
    int position;         // 1-based position of the column in the row
    bool byName;          // columns from 58 on are found by name
    Kind kind;
    int minColumns; // the row must have at least this many columns (Id included)
};

// Every stored preference, in column order (positions 2 to 77).
const Entry* begin();
const Entry* end();
int count();

// The entry of a preference by its property name; nullptr when not stored.
const Entry* find(const QString& property);

// The preference's value in `prefs` / assigns it. The QVariant holds a
// QString, qint64, double, bool, QDateTime or QColor, as the member's type.
QVariant get(const Prefs& prefs, const Entry& entry);
void set(Prefs& prefs, const Entry& entry, const QVariant& value);

} // namespace PrefsTable
