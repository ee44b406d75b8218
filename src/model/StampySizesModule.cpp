/*
 * Turns size names into points and keeps the current stamp size. Names are looked up in a fixed
 * built-in table first, then in the custom list, and ResolveSize combines both with a fallback.
 * The lookups return -1 for no match, which BuiltInSize rejects like any other bad index, so the
 * calls chain without a separate test.
 */
#include "model/StampySizesModule.h"

#include <array>

namespace StampySizesModule {

QStringList BuiltInSizeArray;
std::vector<std::shared_ptr<CustomSize>> CustomSizesArray;
qint64 TamponWidth = 0;
qint64 TamponHeight = 0;

namespace {

// Dimensions are in points, 72 to the inch: 36 mm is 36 / 25.4 * 72 = 102.05, kept as 102.
struct BuiltIn {
    const char* name;
    qint64 width;
    qint64 height;
};

// Names and numbers are tied by their index: the order is fixed. The label
// sizes are named in millimetres and kept as whole points.
constexpr std::array<BuiltIn, 8> kBuiltIn = {{{"100 x 100", 100, 100},
                                              {"36mm x 12mm", 102, 34},
                                              {"43mm x 28mm", 122, 79},
                                              {"57mm X 21mm", 162, 59},
                                              {"A4", 595, 842},
                                              {"B5", 499, 709},
                                              {"Legal US", 612, 1008},
                                              {"Lettre US", 612, 792}}};

bool SameName(const QString& a, const QString& b) {
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

} // namespace

void BuiltInSize_Load() {
    // Clearing first lets repeated calls, such as those from LocalSizeName, rebuild the list
    // without duplicates.
    BuiltInSizeArray.clear();
    for (const BuiltIn& size : kBuiltIn)
        BuiltInSizeArray << QString::fromLatin1(size.name);
}

// On false, width and height keep their old values; BuiltInSize_GetSizeFrom relies on this to
// leave the current size alone.
bool BuiltInSize(qint64 index, qint64& width, qint64& height) {
    if (index < 0 || index >= static_cast<qint64>(kBuiltIn.size()))
        return false;
    width = kBuiltIn[static_cast<size_t>(index)].width;
    height = kBuiltIn[static_cast<size_t>(index)].height;
    return true;
}

void BuiltInSize_GetSizeFrom(qint64 index) {
    BuiltInSize(index, TamponWidth, TamponHeight);
}

qint64 FindBuiltInSize(const QString& name) {
    for (size_t i = 0; i < kBuiltIn.size(); ++i) {
        if (SameName(name, QString::fromLatin1(kBuiltIn[i].name)))
            return static_cast<qint64>(i);
    }
    return -1;
}

qint64 FindCustomSize(const QString& name) {
    for (size_t i = 0; i < CustomSizesArray.size(); ++i) {
        if (SameName(CustomSizesArray[i]->TheName, name))
            return static_cast<qint64>(i);
    }
    return -1;
}

// "a4" matches built-in index 4 and gives 595 x 842, so a custom size called "A4" is not reached.
// A name in neither list gives 162 x 59.
void ResolveSize(const QString& name, qint64& width, qint64& height) {
    if (BuiltInSize(FindBuiltInSize(name), width, height))
        return;
    const qint64 custom = FindCustomSize(name);
    if (custom >= 0) {
        width = CustomSizesArray[static_cast<size_t>(custom)]->TheWidth;
        height = CustomSizesArray[static_cast<size_t>(custom)]->TheHeight;
        return;
    }
    width = kFallbackWidth;
    height = kFallbackHeight;
}

void SetSizeFromName(const QString& name) {
    // The two globals are passed as the output references, so resolving the name changes the
    // current size directly.
    ResolveSize(name, TamponWidth, TamponHeight);
}

// A name already in the list is appended again, and FindCustomSize keeps returning the earlier
// entry; the returned index is the new one's.
qint64 CreateCustomSize(const QString& name, qint64 width, qint64 height) {
    CustomSizesArray.push_back(std::make_shared<CustomSize>(name, width, height));
    return static_cast<qint64>(CustomSizesArray.size()) - 1;
}

} // namespace StampySizesModule
