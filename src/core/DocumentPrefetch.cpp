#include "core/DocumentPrefetch.h"

#include <QtConcurrent/QtConcurrentRun>

DocumentPrefetch::~DocumentPrefetch() {
    // The worker owns nothing of ours, but its result must not outlive the
    // program's libraries.
    if (opening_.isValid())
        opening_.waitForFinished();
}

void DocumentPrefetch::Start(const QString& path) {
    if (opening_.isValid() || path.isEmpty())
        return;
    path_ = path;
    // No prompt: nobody can answer one in a silent run, and a locked file is
    // then refused as the password check refuses it.
    opening_ = QtConcurrent::run(
        [path] { return platform::PdfDocument::open(path, platform::PdfPasswordPrompt(), 1); });
}

std::optional<platform::PdfOpenResult> DocumentPrefetch::Take(const QString& path) {
    if (!opening_.isValid() || path != path_)
        return std::nullopt;
    QFuture<platform::PdfOpenResult> opening = std::exchange(opening_, {});
    opening.waitForFinished();
    return opening.takeResult();
}
