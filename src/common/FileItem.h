#pragma once

// A file or folder as the diagnostics listing sees it: a value over
// QFileInfo whose properties are declared to Qt's type information in a fixed
// order, so that a listing walks them by name without knowing them. The
// `parent` property is itself a FileItem (the folder that holds the item);
// an item made from no path holds no file.

#include <QDateTime>
#include <QFileInfo>
#include <QList>
#include <QMetaType>
#include <QObject>
#include <QString>

class FileItem {
    Q_GADGET
    Q_PROPERTY(QString fileName READ fileName)
    Q_PROPERTY(QString absolutePath READ absolutePath)
    Q_PROPERTY(qint64 size READ size)
    Q_PROPERTY(bool exists READ exists)
    Q_PROPERTY(bool isDir READ isDir)
    Q_PROPERTY(bool isFile READ isFile)
    Q_PROPERTY(bool isSymLink READ isSymLink)
    Q_PROPERTY(bool isHidden READ isHidden)
    Q_PROPERTY(bool isReadable READ isReadable)
    Q_PROPERTY(bool isWritable READ isWritable)
    Q_PROPERTY(bool isExecutable READ isExecutable)
    Q_PROPERTY(QString owner READ owner)
    Q_PROPERTY(QString group READ group)
    Q_PROPERTY(QString permissions READ permissions)
    Q_PROPERTY(QDateTime lastModified READ lastModified)
    Q_PROPERTY(QDateTime birthTime READ birthTime)
    Q_PROPERTY(QString suffix READ suffix)
    Q_PROPERTY(QString symLinkTarget READ symLinkTarget)
    Q_PROPERTY(FileItem parent READ parent)

public:
    FileItem() = default;
    explicit FileItem(const QString& path);

    // Whether the item stands for a file path at all.
    bool holdsFile() const { return !info_.filePath().isEmpty(); }

    QString fileName() const { return info_.fileName(); }
    // The item's own absolute path (with its name), as a file item shows it.
    QString absolutePath() const { return info_.absoluteFilePath(); }
    qint64 size() const { return info_.size(); }
    bool exists() const { return info_.exists(); }
    bool isDir() const { return info_.isDir(); }
    bool isFile() const { return info_.isFile(); }
    bool isSymLink() const { return info_.isSymLink(); }
    bool isHidden() const { return info_.isHidden(); }
    bool isReadable() const { return info_.isReadable(); }
    bool isWritable() const { return info_.isWritable(); }
    bool isExecutable() const { return info_.isExecutable(); }
    QString owner() const { return info_.owner(); }
    QString group() const { return info_.group(); }
    // The owner's, group's and others' rights as "rwxr-x---".
    QString permissions() const;
    QDateTime lastModified() const { return info_.lastModified(); }
    QDateTime birthTime() const { return info_.birthTime(); }
    QString suffix() const { return info_.suffix(); }
    QString symLinkTarget() const { return info_.symLinkTarget(); }
    // The folder that holds the item; no item for the root or an empty item.
    FileItem parent() const;

private:
    QFileInfo info_;
};

Q_DECLARE_METATYPE(FileItem)

// One property of an item as the listing shows it.
struct FileItemProperty {
    QString name;
    QString value;
};

// Every property of the item in declaration order, each value read before any
// is returned: a property that is itself a file item gives that item's
// absolute path, or an empty text when it holds no file; any other value its
// standard text form.
QList<FileItemProperty> FileItemProperties(const FileItem& item);
