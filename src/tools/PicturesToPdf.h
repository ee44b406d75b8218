#pragma once

// Pictures to one PDF, without the window: one page per picture, in list
// order, each page exactly its picture. A picture goes onto its page as it is
// stored (its orientation tag is not applied), turned a quarter turn
// clockwise when it is wider than tall, flattened onto white, as RGB JPEG data
// at quality 80, one point per pixel.
//
// A listed file that no longer exists gives no page. A picture that cannot be
// read stops the run before anything is written, with a message naming it;
// so does a list of which no file is left (a PDF without pages is never
// written). Only one picture is held in memory at a time. The file is written
// whole or not at all (through the chosen output filter when there is one).

#include "platform/pdf/PdfFilter.h"

#include <QImage>
#include <QSize>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

struct ProgramState;

namespace PicturesToPdf {

// The size of the picture in `path` as stored (not turned); invalid when the
// file is no picture that can be read.
QSize StoredSize(const QString& path);

// The picture in `path` as stored; null when it cannot be read, with the
// reason in `error` when given.
QImage ReadPicture(const QString& path, QString* error = nullptr);

// "These pictures cannot be read:" and the names, one a line.
QString UnreadableMessage(const QStringList& names);

// What a run stopped by the picture `name` says: that it cannot be read, and
// that nothing was written for the other pictures either.
QString StoppedMessage(const QString& name);

struct Result {
    bool ok = false;
    int pages = 0;
    // The run stopped before it wrote: a picture could not be read, or no
    // listed file was left.
    bool stopped = false;
};

// Writes the pictures of `files` (in order) as one PDF at `destination`;
// `step` is called once per listed file. Failures are told through the
// state's messages and the run log.
Result Write(ProgramState& state, const QStringList& files, const QString& destination,
             const std::optional<platform::PdfFilter>& filter = std::nullopt,
             const std::function<void()>& step = {});

} // namespace PicturesToPdf
