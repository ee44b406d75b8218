#pragma once

// The document of a silent run, opened on a worker thread while the start-up
// runs (the database's key derivation, the presets), so that the run finds it
// read and parsed when it gets to it. It is opened exactly as the password
// check of a silent run opens it (no prompt), and taken once, by the path it
// was started with; nothing else reads it.

#include "platform/pdf/PdfDocument.h"

#include <QFuture>
#include <QString>

#include <optional>

class DocumentPrefetch {
public:
    DocumentPrefetch() = default;
    DocumentPrefetch(const DocumentPrefetch&) = delete;
    DocumentPrefetch& operator=(const DocumentPrefetch&) = delete;
    // Waits for an opening that nobody took.
    ~DocumentPrefetch();

    // Starts opening `path` on a worker thread; once per object.
    void Start(const QString& path);
    // The file as the worker opened it, waiting for it when needed, when
    // `path` is the path it was started with and it was not taken yet;
    // std::nullopt otherwise (the caller then opens the file itself).
    std::optional<platform::PdfOpenResult> Take(const QString& path);

private:
    QString path_;
    QFuture<platform::PdfOpenResult> opening_;
};
