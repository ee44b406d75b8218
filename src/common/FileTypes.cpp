/*
 * Keeps tables of file types, one per set, and decides whether a path belongs to a type. A set's
 * Initialize() copies its literal rows into FileType objects held by that set's own Set(), and the
 * accessors hand out pointers to them by position. Until it has run, an accessor gives null and
 * AllFileTypes() an empty list. DialogFilter and MatchesAny work on lists of such pointers, and
 * FileTypesFor builds one by looking names up across several sets.
 */
#include "common/FileTypes.h"

#include <QFileInfo>
#include <QMimeDatabase>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

// One literal row of a set's table. The fields are filled by position from the braces in the
// Initialize() functions, so reordering them here would shift the values of those rows.
struct Row {
    const char* name;
    const char* extensions;
    const char* macType;
    const char* macCreator;
    const char* uti;
};

// The types of one set, in table order. Initializing again refreshes the
// same objects, so that a pointer handed out stays valid for the whole run.
class FileTypeSet {
public:
    // Reuses the objects already there and adds new ones only past the end, so a second call
    // rewrites the set in place. Objects beyond a shorter list would keep their old values.
    void Initialize(std::initializer_list<Row> rows) {
        std::size_t at = 0;
        for (const Row& row : rows) {
            if (at == types_.size()) {
                // Each type has its own allocation because the vector may move its elements when
                // it grows, which would break pointers to plain elements.
                types_.push_back(std::make_unique<FileType>());
            }
            FileType& type = *types_[at++];
            type.Name = QString::fromLatin1(row.name);
            type.Extensions = QString::fromLatin1(row.extensions);
            type.MacType = QString::fromLatin1(row.macType);
            type.MacCreator = QString::fromLatin1(row.macCreator);
            type.MimeType.clear();
            type.Imported = true;
            type.ConformsTo.clear();
            type.UTI = QString::fromLatin1(row.uti);
        }
    }
    // Null past the end, which before the first Initialize() means for every index.
    const FileType* At(std::size_t index) const {
        return index < types_.size() ? types_[index].get() : nullptr;
    }
    QList<const FileType*> All() const {
        QList<const FileType*> all;
        for (const auto& type : types_) {
            all.append(type.get());
        }
        return all;
    }

private:
    std::vector<std::unique_ptr<FileType>> types_;
};

// Matches() recognizes the folder type by this name, so it must stay equal to the name in the
// FileTypesFolder row.
const QString kFolderName = QStringLiteral("special/folder");

} // namespace

// --- FileType ------------------------------------------------------------------

QStringList FileType::ExtensionList() const {
    QStringList list;
    // Empty Extensions give an empty list; ".bmp;.dib" gives "bmp" and "dib".
    for (const QString& extension : Extensions.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        list.append(extension.mid(extension.startsWith(QLatin1Char('.')) ? 1 : 0).toLower());
    }
    return list;
}

QStringList FileType::Patterns() const {
    QStringList patterns;
    for (const QString& extension : ExtensionList()) {
        QString pattern = QStringLiteral("*.");
        for (const QChar c : extension) {
            // Only letters get a bracket with both cases: ".m3" becomes "*.[mM]3".
            pattern +=
                c.isLetter() ? QStringLiteral("[%1%2]").arg(c.toLower(), c.toUpper()) : QString(c);
        }
        patterns.append(pattern);
    }
    return patterns;
}

bool FileType::Matches(const QString& path) const {
    const QFileInfo info(path);
    if (Name == kFolderName) {
        return info.isDir();
    }
    // From here on only files count: a folder named "scans.pdf" is not a PDF.
    if (info.isDir()) {
        return false;
    }
    // The extension is enough, even for a file that does not exist yet, such as a name about to be
    // saved. Only the last suffix counts: "a.pdf.txt" is tested as "txt".
    if (ExtensionList().contains(info.suffix().toLower())) {
        return true;
    }
    if (!info.exists()) {
        return false;
    }
    const QMimeType mime = QMimeDatabase().mimeTypeForFile(info);
    // Wider than its extension list: an existing file of any "image/" type is taken, a TIFF
    // picture for instance.
    if (Name == QLatin1String("image/All")) {
        return mime.name().startsWith(QLatin1String("image/"));
    }
    // This name is not a MIME type, so the type to compare with is given here.
    if (Name == QLatin1String("CorvelleDoc")) {
        return mime.inherits(QStringLiteral("application/pdf"));
    }
    // Names without a slash, such as "Exe" and "text", match by extension only. For the others
    // inherits() also accepts derived types, so text/plain takes a file with an unlisted extension
    // whose type descends from it.
    return Name.contains(QLatin1Char('/')) && mime.inherits(Name);
}

QString DialogFilter(const QList<const FileType*>& types) {
    QStringList names;
    QStringList patterns;
    // Each entry is dereferenced, so the list must hold no null, whereas MatchesAny skips nulls.
    for (const FileType* type : types) {
        names.append(type->Name);
        for (const QString& pattern : type->Patterns()) {
            // Types can share extensions: in the FileTypesPic set the png pattern comes from both
            // image/png and image/All, but is listed once.
            if (!patterns.contains(pattern)) {
                patterns.append(pattern);
            }
        }
    }
    return QStringLiteral("%1 (%2)").arg(names.join(QStringLiteral(", ")),
                                         patterns.join(QLatin1Char(' ')));
}

bool MatchesAny(const QList<const FileType*>& types, const QString& path) {
    for (const FileType* type : types) {
        if (type != nullptr && type->Matches(path)) {
            return true;
        }
    }
    return false;
}

// --- the sets --------------------------------------------------------------------

#define MQ_SET_STORAGE                                                                             \
    namespace {                                                                                    \
    FileTypeSet& Set() {                                                                           \
        static FileTypeSet set;                                                                    \
        return set;                                                                                \
    }                                                                                              \
    }                                                                                              \
    QList<const FileType*> AllFileTypes() {                                                        \
        return Set().All();                                                                        \
    }

namespace FileTypes1 {
// The macro's unnamed namespace lies inside this one, so each set gets a Set() of its own, built
// at its first use.
MQ_SET_STORAGE
const FileType* Rtf() {
    return Set().At(0);
}
const FileType* Jpeg() {
    return Set().At(1);
}
const FileType* Png() {
    return Set().At(2);
}
const FileType* ImageXBmp() {
    return Set().At(3);
}
// The row order is tied to the indexes in the accessors above: a row inserted before "image/png"
// would make Png() return another type. The same holds for the other sets.
void Initialize() {
    Set().Initialize({
        {"application/rtf", ".rtf", "TEXT", "MSWD", "public.rtf"},
        {"image/jpeg", ".jfif;.jpe;.jpeg;.jpg", "JPEG", "prvw", "public.jpeg"},
        {"image/png", ".png", "PNGf", "ogle", "public.png"},
        {"image/x-bmp", ".bmp;.dib", "BMPf", "ogle", "com.microsoft.bmp"},
    });
}
} // namespace FileTypes1

namespace FileTypesDocument {
MQ_SET_STORAGE
const FileType* CorvelleDoc() {
    return Set().At(0);
}
void Initialize() {
    Set().Initialize({{"CorvelleDoc", ".pdf", "PDF ", "MQbd", ""}});
}
} // namespace FileTypesDocument

namespace FileTypesPic {
MQ_SET_STORAGE
const FileType* Jpeg() {
    return Set().At(0);
}
const FileType* Png() {
    return Set().At(1);
}
const FileType* Image() {
    return Set().At(2);
}
// These must be the names in the rows below. FileTypesFor() searches this set first, so it returns
// these very objects.
QString All() {
    return QStringLiteral("image/jpeg;image/png;image/All");
}
void Initialize() {
    Set().Initialize({
        {"image/jpeg", ".jfif;.jpe;.jpeg;.jpg", "JPEG", "prvw", "public.jpeg"},
        {"image/png", ".png", "PNGf", "ogle", "public.png"},
        {"image/All", ".jfif;.jpe;.jpeg;.jpg;.png", "", "", ""},
    });
}
} // namespace FileTypesPic

namespace FileTypesPdf {
MQ_SET_STORAGE
const FileType* Pdf() {
    return Set().At(0);
}
void Initialize() {
    Set().Initialize({{"application/pdf", ".pdf", "PDF ", "prvw", "com.adobe.pdf"}});
}
} // namespace FileTypesPdf

namespace FileTypesText {
MQ_SET_STORAGE
const FileType* Text() {
    return Set().At(0);
}
void Initialize() {
    Set().Initialize({{"text/plain",
                       ".asc;.ascii;.bas;.c;.class;.cp;.cpp;.h;.hp;.hpp;.i3;.java;.m2;.m3;.mak;"
                       ".text;.txt",
                       "TEXT", "????", "public.text"}});
}
} // namespace FileTypesText

namespace FileTypePNG {
MQ_SET_STORAGE
const FileType* Png() {
    return Set().At(0);
}
// FileTypesFor() turns this into the FileTypesPic object, as that set is searched earlier; its
// pointer therefore differs from Png() here.
QString All() {
    return QStringLiteral("image/png");
}
void Initialize() {
    Set().Initialize({{"image/png", ".png", "PNGf", "ogle", "public.png"}});
}
} // namespace FileTypePNG

namespace FileTypesDrop {
MQ_SET_STORAGE
const FileType* Jpeg() {
    return Set().At(0);
}
const FileType* Png() {
    return Set().At(1);
}
const FileType* ImageTiff() {
    return Set().At(2);
}
const FileType* ImageXBmp() {
    return Set().At(3);
}
// Through FileTypesFor() the jpeg and png names give the FileTypesPic objects, while tiff and
// x-bmp give those of this set.
QString All() {
    return QStringLiteral("image/jpeg;image/png;image/tiff;image/x-bmp");
}
void Initialize() {
    Set().Initialize({
        {"image/jpeg", ".jfif;.jpe;.jpeg;.jpg", "JPEG", "prvw", "public.jpeg"},
        {"image/png", ".png", "PNGf", "ogle", "public.png"},
        {"image/tiff", ".jfx;.tif;.tiff", "TIFF", "????", "public.tiff"},
        {"image/x-bmp", ".bmp;.dib", "BMPf", "ogle", "com.microsoft.bmp"},
    });
}
} // namespace FileTypesDrop

namespace FileTypesFolder {
MQ_SET_STORAGE
const FileType* SpecialFolder() {
    return Set().At(0);
}
QString All() {
    return QStringLiteral("special/folder");
}
// With no extensions, Patterns() is empty and Matches() relies on the name alone.
void Initialize() {
    Set().Initialize({{"special/folder", "", "fold", "MACS", ""}});
}
} // namespace FileTypesFolder

namespace FileTypesExe {
MQ_SET_STORAGE
const FileType* ApplicationExe() {
    return Set().At(0);
}
QString All() {
    return QStringLiteral("Exe");
}
void Initialize() {
    Set().Initialize({{"Exe", ".exe", "", "", ""}});
}
} // namespace FileTypesExe

namespace FileTypesOffice {
MQ_SET_STORAGE
const FileType* ApplicationVndMsExcel() {
    return Set().At(0);
}
const FileType* ApplicationMsword() {
    return Set().At(1);
}
const FileType* ApplicationVndMsPowerpoint() {
    return Set().At(2);
}
// FileTypesFor() does not search this set, so these names are skipped in a filter text.
void Initialize() {
    Set().Initialize({
        {"application/vnd.ms-excel", ".xls;.xlsx", "XLS ", "XCEL", ""},
        {"application/msword", ".doc;.docx", "WDBN", "MSWD", ""},
        {"application/vnd.ms-powerpoint", ".ppt;.pptx", "SLD3", "PPT3", ""},
    });
}
} // namespace FileTypesOffice

namespace FileTypesText1 {
MQ_SET_STORAGE
const FileType* Text() {
    return Set().At(0);
}
// Narrower than FileTypesText: "text" has no slash, so only the ".txt" extension counts.
void Initialize() {
    Set().Initialize({{"text", ".txt", "ttxt", "ttxt", ""}});
}
} // namespace FileTypesText1

#undef MQ_SET_STORAGE

namespace FileTypeSets {

// Each call fills only its own set, so none depends on another. A set left out here would keep
// answering null.
void InitializeAll() {
    FileTypes1::Initialize();
    FileTypesDocument::Initialize();
    FileTypesPic::Initialize();
    FileTypesPdf::Initialize();
    FileTypesText::Initialize();
    FileTypePNG::Initialize();
    FileTypesDrop::Initialize();
    FileTypesFolder::Initialize();
    FileTypesExe::Initialize();
    FileTypesOffice::Initialize();
    FileTypesText1::Initialize();
}

} // namespace FileTypeSets

// Names are compared without regard to case but are not trimmed, so a blank after ";" makes a name
// unknown. A name given twice gives its type twice.
QList<const FileType*> FileTypesFor(const QString& filter) {
    // The sets that have an All(); their names resolve to their own types.
    const QList<QList<const FileType*>> sets = {
        FileTypesPic::AllFileTypes(),      FileTypePNG::AllFileTypes(),
        FileTypesDrop::AllFileTypes(),     FileTypesFolder::AllFileTypes(),
        FileTypesExe::AllFileTypes(),      FileTypesPdf::AllFileTypes(),
        FileTypesDocument::AllFileTypes(), FileTypesText::AllFileTypes()};
    QList<const FileType*> found;
    for (const QString& name : filter.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        for (const auto& set : sets) {
            const auto match = std::find_if(set.begin(), set.end(), [&](const FileType* type) {
                return type->Name.compare(name, Qt::CaseInsensitive) == 0;
            });
            // The first set that has the name wins. Without the break, "image/png" would be added
            // three times, as three of these sets hold it.
            if (match != set.end()) {
                found.append(*match);
                break;
            }
        }
    }
    return found;
}
