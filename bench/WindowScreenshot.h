#pragma once

// What the window benchmarks' "--screenshot <path>" does: shows a window,
// lets the window system draw it, saves its picture and says so.

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <cstdio>
#include <memory>
#include <optional>

namespace benchscreenshot {

// The path given after "--screenshot" when the benchmark was started with
// it (a file or a folder, as the benchmark says); nothing otherwise.
inline std::optional<QString> ScreenshotArgument() {
    const QStringList args = QCoreApplication::arguments();
    if (args.size() == 3 && args.at(1) == QLatin1String("--screenshot"))
        return args.at(2);
    return std::nullopt;
}

// Lets the window system draw the shown `window` for `settleMs`, then saves
// its picture to `path` and says so; true when saved.
inline bool SavePicture(QWidget& window, const QString& path, int settleMs = 1500) {
    QElapsedTimer shown;
    shown.start();
    while (shown.elapsed() < settleMs)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    const bool saved = window.grab().save(path, "PNG");
    std::printf("%s %s\n", saved ? "saved" : "could not save", qPrintable(path));
    return saved;
}

// Shows `window` (which it deletes at the end) and saves its picture to
// `path`: 0 when saved, 1 when not.
inline int SaveWindowPicture(std::unique_ptr<QWidget> window, const QString& path) {
    window->show();
    const bool saved = SavePicture(*window, path);
    window.reset();
    return saved ? 0 : 1;
}

} // namespace benchscreenshot
