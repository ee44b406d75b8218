#pragma once

// A picture file read whole, or refused. Qt's readers fill a JPEG or a GIF
// that ends too soon with grey, and a BMP with black, and call it read; here
// a picture whose data ends before the picture does is refused, as one that
// its reader cannot decode is. Only a regular file is read, opened once and
// read through that descriptor (RegularFile.h); a file that holds more than a
// picture of the allowed size could is refused once the reading goes past it.

#include <QImage>
#include <QSize>
#include <QString>

namespace platform {

struct PictureRead {
    QImage picture; // null when refused
    QString error;  // why, when refused
};

// The picture in `path`, at most `maxMegabytes` once decoded; as stored
// (its orientation tag not applied) unless `autoTransform`.
PictureRead ReadWholePicture(const QString& path, int maxMegabytes, bool autoTransform);

// The size the picture in `path` declares, as stored; invalid when it is no
// regular file or no picture that a reader knows.
QSize PictureFileSize(const QString& path);

} // namespace platform
