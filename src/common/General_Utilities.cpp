/*
 * Turns colours into text and back, counts time in sixtieths of a second, makes file names not yet
 * taken in a folder, copies files and folders, and names the running system. A copy starts in
 * CopyFileOrFolder, which normalizes both paths and refuses to put a folder into itself, and goes
 * on in the recursive CopyItem. Failures show in the return value: false, or an invalid colour.
 */
#include "common/General_Utilities.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSysInfo>

#include <ctime>
#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace General_Utilities {

// --- Colours as text -------------------------------------------------------

QString ColorToString(const QColor& color) {
    const QRgb rgb = color.rgba();
    // The text holds transparency, the reverse of alpha: opaque red is "&h00FF0000", and an alpha
    // of 128 gives "7F" as the first pair.
    const uint transparency = 255u - uint(qAlpha(rgb));
    const QString digits = QStringLiteral("%1%2%3%4")
                               .arg(transparency, 2, 16, QLatin1Char('0'))
                               .arg(uint(qRed(rgb)), 2, 16, QLatin1Char('0'))
                               .arg(uint(qGreen(rgb)), 2, 16, QLatin1Char('0'))
                               .arg(uint(qBlue(rgb)), 2, 16, QLatin1Char('0'));
    return QStringLiteral("&h") + digits.toUpper();
}

namespace {

// The caller's pattern has already made sure that both characters are hexadecimal digits.
int Byte(const QString& digits, int at) {
    return digits.mid(at, 2).toInt(nullptr, 16);
}

} // namespace

QColor StringToColor(const QString& text) {
    static const QRegularExpression form(
        QStringLiteral("^&([hHcC])([0-9A-Fa-f]{6}|[0-9A-Fa-f]{8})$"));
    const QRegularExpressionMatch match = form.match(text.trimmed());
    if (!match.hasMatch()) {
        return {};
    }
    const bool hForm = match.captured(1).compare(QLatin1String("h"), Qt::CaseInsensitive) == 0;
    const QString digits = match.captured(2);
    // In the "&h" form, the one ColorToString writes, the transparency comes first.
    if (hForm && digits.size() == 8) {
        return QColor(Byte(digits, 2), Byte(digits, 4), Byte(digits, 6), 255 - Byte(digits, 0));
    }
    if (!hForm) {
        // In the "&c" form it comes last and may be absent: "&c00FF0080" is green with an alpha of
        // 255 - 128 = 127.
        const int transparency = digits.size() == 8 ? Byte(digits, 6) : 0;
        return QColor(Byte(digits, 0), Byte(digits, 2), Byte(digits, 4), 255 - transparency);
    }
    return {};
}

// --- Files ------------------------------------------------------------------

qint64 Ticks() {
    timespec now{};
    // The monotonic clock ignores changes to the system time, so differences between two counts
    // hold.
    clock_gettime(CLOCK_MONOTONIC, &now);
    // The divisor is 16666666, so the last 40 nanoseconds of a second give 60, the same count as
    // the next second's first tick; the count does not go back.
    return qint64(now.tv_sec) * 60 + qint64(now.tv_nsec) / (1000000000 / 60);
}

QString UniqueNameFromFolderItemName(const QString& filePath, const QString& suffix,
                                     const QString& targetFolder) {
    const QFileInfo file(filePath);
    const QString stamp =
        QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HHmmss")) + "-" +
        QString::number(Ticks());
    // Only the last suffix is set apart: "a.b.pdf" gives a stem that begins with "a.b-".
    const QString stem = file.completeBaseName() + "-" + stamp + suffix;
    const QString extension = "." + file.suffix();
    const QDir folder(targetFolder);
    QString name = stem + extension;
    // Two names asked for within one tick would be equal: never hand out a
    // name that is already taken in the folder where it will be used.
    for (int n = 1; !targetFolder.isEmpty() && QFileInfo::exists(folder.filePath(name)); ++n) {
        name = stem + "-" + QString::number(n) + extension;
    }
    return name;
}

namespace {

fs::path NativePath(const QString& path) {
    fs::path native(QFile::encodeName(path).toStdString());
    native = native.lexically_normal();
    // A trailing slash leaves an empty last part: "/a/b/" is cut to "/a/b", since CopyItem names
    // the copy after filename().
    return native.has_filename() || !native.has_parent_path() ? native : native.parent_path();
}

// Whether inner is outer itself or lies somewhere below it, links resolved.
bool IsSameOrInside(const fs::path& inner, const fs::path& outer) {
    std::error_code innerError;
    std::error_code outerError;
    const fs::path a = fs::weakly_canonical(inner, innerError);
    const fs::path b = fs::weakly_canonical(outer, outerError);
    if (innerError || outerError) {
        return true; // cannot tell: refuse rather than risk an endless copy
    }
    // Compared part by part, not as text, so "/a/bc" does not count as inside "/a/b".
    auto ai = a.begin();
    for (auto bi = b.begin(); bi != b.end(); ++bi, ++ai) {
        if (ai == a.end() || *ai != *bi) {
            return false;
        }
    }
    return true;
}

bool CopyItem(const fs::path& source, const fs::path& destinationFolder) {
    std::error_code error;
    // The status is that of a link itself, so a link is copied as a link and the recursion does
    // not enter the folder it points to.
    const fs::file_status status = fs::symlink_status(source, error);
    if (error) {
        return false;
    }
    const fs::path target = destinationFolder / source.filename();
    if (fs::is_symlink(status)) {
        fs::copy_symlink(source, target, error);
        return !error;
    }
    if (!fs::is_directory(status)) {
        // Noted before the copy, which fails when the target is already there: the clean-up below
        // must not delete a file this call did not write.
        const bool existed = fs::symlink_status(target, error).type() != fs::file_type::not_found;
        if (!fs::copy_file(source, target, fs::copy_options::none, error)) {
            if (!existed) {
                fs::remove(target, error); // leave no half-written copy behind
            }
            return false;
        }
        return true;
    }
    fs::create_directory(target, error);
    // A folder already there is accepted and filled further, but a file or a link in its place
    // ends the copy.
    if (!fs::is_directory(fs::symlink_status(target, error))) {
        return false;
    }
    for (fs::directory_iterator item(source, error); !error && item != fs::directory_iterator();
         item.increment(error)) {
        // The first failure stops the whole copy; items copied before it stay.
        if (!CopyItem(item->path(), target)) {
            return false;
        }
    }
    return !error;
}

} // namespace

bool CopyFileOrFolder(const QString& source, const QString& destinationFolder) {
    if (source.isEmpty() || destinationFolder.isEmpty()) {
        return false;
    }
    const fs::path from = NativePath(source);
    const fs::path into = NativePath(destinationFolder);
    std::error_code error;
    // Only a real folder needs this check, as copying it into itself would keep finding its own
    // copy.
    if (fs::is_directory(fs::symlink_status(from, error)) && IsSameOrInside(into, from)) {
        return false;
    }
    return CopyItem(from, into);
}

// --- System ------------------------------------------------------------------

QString SystemName(const QString& productType, const QString& productVersion,
                   const QString& prettyName) {
    if (productType != QLatin1String("macos") && productType != QLatin1String("osx")) {
        return prettyName;
    }
    static const std::pair<const char*, const char*> releases[] = {
        {"10.5", "Mac OS Leopard"},      {"10.6", "Mac OS SnowLeopard"}, {"10.7", "Mac OS Lion"},
        {"10.8", "Mac OS MountainLion"}, {"10.9", "Mac OS Mavericks"},
    };
    const QStringList parts = productVersion.split(QLatin1Char('.'));
    // Only the first two parts count, compared whole: "10.9.5" gives "10.9", while "10.10" matches
    // no row.
    const QString release = parts.mid(0, 2).join(QLatin1Char('.'));
    for (const auto& [version, name] : releases) {
        if (release == QLatin1String(version)) {
            return QString::fromLatin1(name);
        }
    }
    return QStringLiteral("Mac Unknow");
}

QString SystemName() {
    return SystemName(QSysInfo::productType(), QSysInfo::productVersion(),
                      QSysInfo::prettyProductName());
}

} // namespace General_Utilities
