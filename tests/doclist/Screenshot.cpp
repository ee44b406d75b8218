/*
 * Reads the program's screenshot arguments and saves the document list window as a PNG, opening
 * the window through App, filling it and running the event loop by hand before the picture is
 * taken.
 */
#include "Screenshot.h"

#include "core/App.h"
#include "doclist/wTheDocList.h"

#include <QDeadlineTimer>
#include <QPixmap>
#include <QTextStream>

QString ScreenshotTarget(int argc, char** argv) {
    const QString prefix = QStringLiteral("--screenshot=");
    // The first match wins: --screenshot=a.png --screenshot=b.png gives a.png.
    for (int i = 1; i < argc; ++i) {
        const QString argument = QString::fromLocal8Bit(argv[i]);
        if (argument.startsWith(prefix))
            return argument.mid(prefix.size());
    }
    return {};
}

QStringList ScreenshotDocuments(int argc, char** argv) {
    const QString prefix = QStringLiteral("--add=");
    QStringList documents;
    for (int i = 1; i < argc; ++i) {
        const QString argument = QString::fromLocal8Bit(argv[i]);
        if (argument.startsWith(prefix))
            documents << argument.mid(prefix.size());
    }
    return documents;
}

int SaveDocListScreenshot(App& app, const QString& file, const QStringList& documents) {
    app.OpenDocList();
    wTheDocList* window = app.wDocList;
    window->AddFiles(documents);
    // Until the window system has shown it, with a bound on the wait.
    QDeadlineTimer deadline(5000);
    while (!window->isVisible() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    // Visible does not mean painted, so these passes let queued layout and paint events run before
    // the grab. They follow even when the deadline ran out with the window still hidden.
    for (int i = 0; i < 20; ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    const bool saved = window->grab().save(file, "PNG");
    QTextStream(stderr) << (saved ? "saved " : "could not save ") << file << '\n';
    window->close();
    QCoreApplication::processEvents();
    return saved ? 0 : 1;
}
