#pragma once

// Named stamp sizes: eight built-in sizes, the user's custom sizes kept in
// table CustomSize, and the current stamp size in points at which stamps are
// composed and placed. A preset names its size; names compare ignoring case,
// and a built-in name always wins over a custom size of the same name.

#include <QString>
#include <QStringList>

#include <memory>
#include <optional>
#include <vector>

struct ProgramState;

// One named size. Lists share their sizes: a copy of the list holds the same
// objects, so the custom-size dialog can edit a copy.
class CustomSize {
public:
    CustomSize(const QString& name, qint64 width, qint64 height)
        : TheName(name), TheWidth(width), TheHeight(height) {}

    QString TheName;
    qint64 TheWidth = 0;
    qint64 TheHeight = 0;
};

namespace StampySizesModule {

extern QStringList BuiltInSizeArray;
extern std::vector<std::shared_ptr<CustomSize>> CustomSizesArray;
extern qint64 TamponWidth;
extern qint64 TamponHeight;

// The largest side of a custom size, in points (200 inches, the limit of a
// PDF page).
constexpr qint64 kMaxSizePoints = 14400;

// The size used when a name matches nothing: built-in size 3.
constexpr qint64 kFallbackWidth = 162;
constexpr qint64 kFallbackHeight = 59;

void BuiltInSize_Load();
// Makes built-in size `index` (0 to 7) current; other indexes change nothing.
void BuiltInSize_GetSizeFrom(qint64 index);
// The points of built-in size `index`; false outside 0 to 7. Reads only.
bool BuiltInSize(qint64 index, qint64& width, qint64& height);
// The index of the built-in size of that name (ignoring case), or -1.
qint64 FindBuiltInSize(const QString& name);
// The index of the first custom size of that name (ignoring case), or -1.
qint64 FindCustomSize(const QString& name);
// The points a size name stands for: built-in first, then the first custom
// size of that name, else 162 x 59. A custom size of 0 or less in either
// direction stands for 162 x 59 too: every caller gets a size it can stamp.
void ResolveSize(const QString& name, qint64& width, qint64& height);
// Makes the size of that name the current size.
void SetSizeFromName(const QString& name);

// ---- Table CustomSize of state.ZRDB (defined in storage/) ----
// Reads the custom sizes from table CustomSize; false (after the database's
// message) when they cannot be read, leaving the list empty.
bool LoadCustomSize(ProgramState& state);
// The same sizes in a list of their own, the custom sizes left as they are;
// nothing (after the message) when they cannot be read.
std::optional<std::vector<std::shared_ptr<CustomSize>>> ReadCustomSizes(ProgramState& state);
// Rewrites table CustomSize from the list in one transaction: the table is
// changed only when every row is written. False (after the database's
// message) otherwise.
bool SaveCustomSize(ProgramState& state);
// Appends a size and returns its index.
qint64 CreateCustomSize(const QString& name, qint64 width, qint64 height);

} // namespace StampySizesModule
