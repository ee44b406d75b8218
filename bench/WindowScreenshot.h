#pragma once

// What the editor benchmarks' "--screenshot <file.png>" does: shows a window,
// lets the window system draw it, saves its picture and says so.

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QString>
#include <QWidget>

#include <cstdio>
#include <memory>

namespace benchscreenshot {

// Shows `window` (which it deletes at the end) and saves its picture to
// `path`: 0 when saved, 1 when not.
inline int SaveWindowPicture(std::unique_ptr<QWidget> window, const QString& path) {
    window->show();
    QElapsedTimer shown;
    shown.start();
    while (shown.elapsed() < 1500)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    const bool saved = window->grab().save(path, "PNG");
    window.reset();
    std::printf("%s %s\n", saved ? "saved" : "could not save", qPrintable(path));
    return saved ? 0 : 1;
}

} // namespace benchscreenshot
