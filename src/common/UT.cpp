/*
 * Deletes folder trees, cleans file names, reads files, and computes colours, a gradient and
 * screen positions, keeping no changing state between calls. One recursive function does all the
 * folder deletion and takes the step that removes an item as a parameter. The QString entry points
 * convert and check their paths before passing RemoveOne to it. Deletion failures come back as
 * errno numbers, a failed read as an empty optional.
 */
#include "common/UT.h"

#include "common/Strings.h"
#include "platform/RegularFile.h"

#include <QFile>
#include <QFileInfo>
#include <QPainter>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cxxabi.h>
#include <memory>
#include <typeinfo>
#include <vector>

namespace fs = std::filesystem;

namespace UT {

double PixelToMm(qint64 points) {
    // Scaling by 100 around the rounding keeps two decimals: 842 points are 297.0389 mm and give
    // 297.04.
    return std::round(double(points) / 72.0 * 25.4 * 100.0) / 100.0;
}

QColor AlternateRowColor(qint64 row) {
    // Testing for "not 0" rather than "equal to 1" also makes negative odd rows white, since -1 %
    // 2 is -1 in C++.
    return row % 2 != 0 ? QColor(255, 255, 255) : QColor(240, 240, 240);
}

void ListBoxAlternateRow_2(QPainter& g, const QRect& cell, qint64 row, qint64 /*column*/) {
    g.fillRect(cell, AlternateRowColor(row));
}

// --- deleting folders -------------------------------------------------------------

namespace {

// An item that is already gone counts as success, because fs::remove sets no error for it. A link
// is removed itself, not its target, and a folder must be empty by now.
int RemoveOne(const fs::path& item) {
    std::error_code error;
    fs::remove(item, error);
    return error ? error.value() : 0;
}

// encodeName gives the bytes Qt itself uses for file names, so both libraries mean the same file.
fs::path NativePath(const QString& path) {
    return fs::path(QFile::encodeName(path).toStdString());
}

} // namespace

int DeleteEntireFolder(const fs::path& folder, bool continueOnError, bool deleteSelf,
                       const Remover& remove) {
    std::error_code error;
    // symlink_status looks at the link itself. A link to a folder is therefore no directory below:
    // nothing behind it is listed, and with deleteSelf only the link goes.
    const fs::file_status status = fs::symlink_status(folder, error);
    if (folder.empty() || !fs::exists(status)) {
        return 0;
    }
    // List everything before deleting anything, so that deletions never
    // disturb the listing; links are items of their own.
    std::vector<fs::path> files;
    std::vector<fs::path> folders;
    if (fs::is_directory(status)) {
        for (fs::directory_iterator item(folder, error); !error && item != fs::directory_iterator();
             item.increment(error)) {
            std::error_code typeError;
            // is_directory follows links, so the second test is what puts a link to a folder among
            // the files, where it is removed without descending into it.
            const bool isFolder = item->is_directory(typeError) && !item->is_symlink(typeError);
            (isFolder ? folders : files).push_back(item->path());
        }
    }
    int firstError = 0;
    for (const fs::path& file : files) {
        if (const int code = remove(file); code != 0) {
            if (!continueOnError) {
                return code;
            }
            // Only the first error is kept; later ones do not overwrite it.
            firstError = firstError ? firstError : code;
        }
    }
    // The file list is freed before the recursion, so a deep tree does not hold the file names of
    // every level at once.
    files.clear();
    files.shrink_to_fit();
    for (const fs::path& sub : folders) {
        // The subfolder gets false whatever this call was given: it stops at its first failure,
        // while this loop can still go on to the next subfolder.
        if (const int code = DeleteEntireFolder(sub, false, true, remove); code != 0) {
            if (!continueOnError) {
                return code;
            }
            firstError = firstError ? firstError : code;
        }
    }
    // After a failure something is still inside, so removing the folder itself could not succeed.
    if (firstError == 0 && deleteSelf) {
        return remove(folder);
    }
    return firstError;
}

int DeleteEntireFolder(const QString& folder, bool continueOnError, bool deleteSelf) {
    if (folder.isEmpty()) {
        return 0; // no folder; never the current directory
    }
    return DeleteEntireFolder(NativePath(folder), continueOnError, deleteSelf, RemoveOne);
}

// The checks run from the text of the paths to their real locations, and deletion starts only
// after the last one.
int EmptyTemporaryFolder(const QString& folder, const QString& dataFolder) {
    const fs::path temp = NativePath(folder).lexically_normal();
    const fs::path root = NativePath(dataFolder).lexically_normal();
    if (folder.isEmpty() || dataFolder.isEmpty() || !temp.is_absolute() || !root.is_absolute()) {
        return EINVAL;
    }
    std::error_code error;
    // This must come before weakly_canonical, whose result has links resolved and no longer shows
    // that temp was one.
    if (fs::is_symlink(fs::symlink_status(temp, error))) {
        return EINVAL;
    }
    // The weak form accepts a path whose last parts do not exist, so a temporary folder not yet
    // created passes and the deletion answers 0.
    const fs::path realTemp = fs::weakly_canonical(temp, error);
    // The root is resolved only if the first call succeeded; a second successful call would clear
    // its error.
    const fs::path realRoot = error ? fs::path() : fs::weakly_canonical(root, error);
    if (error) {
        return EINVAL;
    }
    // The comparison goes by path components, not by text. Against "/data", "/data/tmp" gives
    // "tmp" and is accepted, "/data" gives "." and "/data2" gives "../data2", and both are
    // refused.
    const fs::path inside = realTemp.lexically_relative(realRoot);
    if (inside.empty() || inside == "." || *inside.begin() == "..") {
        return EINVAL;
    }
    return DeleteEntireFolder(realTemp, true, false, RemoveOne);
}

// --- gradient -------------------------------------------------------------------

QImage GradientPicture(double bottomLevel, double topLevel) {
    constexpr int kWidth = 2000;
    constexpr int kHeight = 1200;
    QImage picture(kWidth, kHeight, QImage::Format_RGB32);
    // The fall in grey per row: from 1.0 to 0.5 it is 128 / 1200, about 0.107.
    const double step = (topLevel - bottomLevel) * 256.0 / kHeight;
    for (int row = 0; row < kHeight; ++row) {
        // Full brightness computes to 256, one above the largest grey, so the clamp is needed even
        // for levels within 0 to 1.
        const int grey = std::clamp(int(topLevel * 256.0 - row * step), 0, 255);
        auto* line = reinterpret_cast<QRgb*>(picture.scanLine(row));
        std::fill(line, line + kWidth, qRgb(grey, grey, grey));
    }
    return picture;
}

// --- screens --------------------------------------------------------------------

int ScreenIndex(const QRect& window, const QList<QRect>& screens) {
    const qint64 area = qint64(window.width()) * window.height();
    if (area < 1) {
        return -1;
    }
    double bestShare = 0;
    int best = -1;
    for (int s = 0; s < screens.size(); ++s) {
        const QRect& screen = screens[s];
        // The overlap is measured from the screen's own corner. A window 100 wide at 1870 on a
        // screen 1920 wide at 0 gives left 1870 and right 1920, so 50 columns lie on it.
        const qint64 left = std::max<qint64>(window.left() - screen.left(), 0);
        const qint64 right =
            std::min<qint64>(window.left() - screen.left() + window.width(), screen.width());
        const qint64 top = std::max<qint64>(window.top() - screen.top(), 0);
        const qint64 bottom =
            std::min<qint64>(window.top() - screen.top() + window.height(), screen.height());
        if (left >= right || top >= bottom) {
            continue;
        }
        const qint64 overlap = (right - left) * (bottom - top);
        const double share = double(overlap) / double(area);
        // The first screen with half the window wins at once, so an exact split between two goes
        // to the earlier one.
        if (overlap == area || share >= 0.5) {
            return s;
        }
        // The strict comparison keeps the earlier screen when shares are equal.
        if (share > bestShare) {
            bestShare = share;
            best = s;
        }
    }
    return best;
}

// --- names -------------------------------------------------------------------------

bool IsFileNameCharacter(QChar c) {
    static const QString forbidden = QStringLiteral("/\\?%*:|\"<>") + QChar(0x00A0);
    // The category test adds the control characters 0x80 to 0x9F, which the two numeric tests let
    // through.
    return !forbidden.contains(c) && c.unicode() >= 0x20 && c.unicode() != 0x7F &&
           c.category() != QChar::Other_Control;
}

QString WithoutFileNameCharacters(const QString& text) {
    QString kept;
    kept.reserve(text.size());
    for (const QChar c : text) {
        if (IsFileNameCharacter(c))
            kept.append(c);
    }
    return kept;
}

QString FilterChrforFileNames(const QString& text, int maxBytes) {
    // Forbidden characters go first, since removing them can expose blanks or dots at the ends:
    // "/.a" becomes ".a", then "a".
    QString name = WithoutFileNameCharacters(text);
    auto isTrimmed = [](QChar c) { return c.isSpace() || c == QLatin1Char('.'); };
    while (!name.isEmpty() && isTrimmed(name.front())) {
        name.remove(0, 1);
    }
    const auto trimEnd = [&name, &isTrimmed] {
        while (!name.isEmpty() && isTrimmed(name.back())) {
            name.chop(1);
        }
    };
    trimEnd();
    if (name.isEmpty()) {
        name = Strings::kDocument();
    }
    // Cut whole characters (never half a surrogate pair) to the byte limit.
    while (name.toUtf8().size() > maxBytes && !name.isEmpty()) {
        name.chop(name.size() >= 2 && name.back().isLowSurrogate() ? 2 : 1);
    }
    // The cut may end the name on a blank or a dot again.
    trimEnd();
    return name.isEmpty() ? Strings::kDocument().left(std::max(maxBytes, 1)) : name;
}

QString Type(const std::exception& error) {
    // typeid on a reference to a polymorphic class gives the type of the object thrown, not
    // std::exception.
    const char* mangled = typeid(error).name();
    if (mangled == nullptr) {
        return {};
    }
    int status = 0;
    // __cxa_demangle allocates its result with malloc, so it has to be released with free. If it
    // fails, the mangled name is returned.
    const std::unique_ptr<char, void (*)(void*)> demangled(
        abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
    return QString::fromLatin1(status == 0 && demangled ? demangled.get() : mangled);
}

std::optional<QByteArray> ReadWholeFile(const QString& path, qint64 maxBytes) {
    // Opened once and read through that descriptor, at most maxBytes: a file
    // that says it is small but holds more (or grows) is refused.
    platform::FileRead read = platform::ReadRegularFile(path, maxBytes);
    if (!read.ok())
        return std::nullopt;
    return std::move(read.bytes);
}

} // namespace UT
