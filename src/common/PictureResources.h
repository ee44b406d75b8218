#pragma once

// The built-in pictures: icons, toolbar images, window backdrops, scroll-bar
// parts, the built-in stamp pictures and the product logo. Each is an accessor
// named as the picture (Pictures::GradientBK4()) that reads its PNG file from
// the "pictures" folder of the bundle resources on first use and then hands
// out the same picture for the rest of the run. A picture that cannot be
// loaded comes back null, and the next call tries again. The names and file
// names are listed in PictureResources_Table.inc; the files are drawn by
// scripts/make-pictures.
//
// Callers never change the pixels of a shared picture: a changed version is a
// new QImage (QImage copies on write). Safe to call from any thread.

#include <QImage>
#include <QMutex>
#include <QString>

namespace Pictures {

#define MQ_PICTURE(name, file) QImage name();
#include "common/PictureResources_Table.inc"
#undef MQ_PICTURE

// The folder the picture files are read from.
QString Folder();

// One picture's slot: empty until a load succeeds, then held.
class PictureSlot {
public:
    // The held picture, or the picture read from path now (null when it
    // cannot be read; nothing is held then).
    QImage Get(const QString& path);

private:
    QMutex mutex_;
    QImage picture_;
};

} // namespace Pictures
