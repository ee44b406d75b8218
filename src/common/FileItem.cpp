/*
 * Works out what takes more than one QFileInfo call: the rights as text, the parent folder and the
 * listing of the declared properties. The listing walks the type information, so a property added
 * to the class shows up without a change here. It reads `parent` like the others, through
 * FileItem::parent().
 */
#include "common/FileItem.h"

#include <QMetaProperty>

FileItem::FileItem(const QString& path) : info_(path) {}

QString FileItem::permissions() const {
    struct Right {
        QFileDevice::Permission flag;
        char letter;
    };
    static const Right kRights[] = {
        {QFileDevice::ReadOwner, 'r'}, {QFileDevice::WriteOwner, 'w'}, {QFileDevice::ExeOwner, 'x'},
        {QFileDevice::ReadGroup, 'r'}, {QFileDevice::WriteGroup, 'w'}, {QFileDevice::ExeGroup, 'x'},
        {QFileDevice::ReadOther, 'r'}, {QFileDevice::WriteOther, 'w'}, {QFileDevice::ExeOther, 'x'},
    };
    const QFileDevice::Permissions granted = info_.permissions();
    QString text;
    // The table's order sets each letter's place: read and write for the owner and read for the
    // group give "rw-r-----".
    for (const Right& right : kRights)
        text += granted.testFlag(right.flag) ? QLatin1Char(right.letter) : QLatin1Char('-');
    return text;
}

FileItem FileItem::parent() const {
    if (!holdsFile())
        return {};
    const QString path = info_.absoluteFilePath();
    const QString folder = info_.absolutePath();
    // The root holds itself; it has no folder above it.
    if (folder == path)
        return {};
    return FileItem(folder);
}

QList<FileItemProperty> FileItemProperties(const FileItem& item) {
    const QMetaObject& type = FileItem::staticMetaObject;
    QList<FileItemProperty> properties;
    for (int i = type.propertyOffset(); i < type.propertyCount(); ++i) {
        const QMetaProperty property = type.property(i);
        const QVariant value = property.readOnGadget(&item);
        QString text;
        // A property that is a FileItem is shown by its path alone, so the listing does not go on
        // to the parent's own parent.
        if (QString::fromLatin1(property.typeName())
                .compare(QLatin1String("FileItem"), Qt::CaseInsensitive) == 0) {
            const auto held = value.value<FileItem>();
            text = held.holdsFile() ? held.absolutePath() : QString();
        } else {
            text = value.toString();
        }
        properties.append({QString::fromLatin1(property.name()), text});
    }
    return properties;
}
