#pragma once

// The page list's tests: documents whose pages are told apart by their fill
// colour and width, opened as document models, shown in a bare window, and a
// wait that runs the event loop until asynchronous work is done.

#include "PdfFixtures.h"
#include "RecordingSink.h"

#include "common/ProgramState.h"
#include "document/DocumentModel.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDropEvent>
#include <QMimeData>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

namespace pltest {

// The fill colour of page i of a file whose colours start at `first`.
inline QColor PageColour(int i) {
    static const QColor colours[] = {
        QColor(220, 30, 30),  QColor(30, 160, 40),  QColor(30, 60, 220),  QColor(230, 200, 20),
        QColor(150, 40, 170), QColor(20, 180, 190), QColor(240, 130, 20), QColor(120, 120, 120)};
    return colours[i % 8];
}

// Runs the event loop until `done` holds; false when `limitMs` passes first
// (a bound against a hang, not a timing expectation).
inline bool WaitUntil(const std::function<bool()>& done, int limitMs = 120000) {
    QDeadlineTimer deadline(limitMs);
    QTimer wake; // lets the loop look at `done` and the deadline again
    wake.start(50);
    while (!done()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    }
    return true;
}

// Lets queued calls run.
inline void Settle() {
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
}

// A drag that enters `target`, moves and drops `data` at `pos`, as the window
// system delivers one.
inline void SendDrop(QWidget& target, QMimeData& data, QPoint pos) {
    const Qt::DropActions actions = Qt::CopyAction | Qt::MoveAction;
    QDragEnterEvent enter(pos, actions, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&target, &enter);
    QDragMoveEvent move(pos, actions, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&target, &move);
    QDropEvent dropped(QPointF(pos), actions, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&target, &dropped);
}

inline bool Near(QRgb a, QColor b, int tolerance = 40) {
    return std::abs(qRed(a) - b.red()) <= tolerance &&
           std::abs(qGreen(a) - b.green()) <= tolerance &&
           std::abs(qBlue(a) - b.blue()) <= tolerance;
}

inline int CountNear(const QImage& image, const QRect& area, QColor colour, int tolerance = 40) {
    int n = 0;
    const QRect r = area.intersected(image.rect());
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            n += Near(image.pixel(x, y), colour, tolerance) ? 1 : 0;
    return n;
}

// Writes a file of `count` pages, each filled with PageColour(first + i),
// page i `base` + i points wide (so that pages are told apart by width too),
// with a black square in its top-left corner (so that a turned page shows it
// elsewhere).
inline bool WriteColouredPages(const QString& path, int count, int base = 300, int first = 0,
                               std::vector<fixtures::PdfFixtureLabel> labels = {},
                               std::optional<long long> rotateSecond = {}) {
    fixtures::PdfFixture fixture;
    fixture.pages.clear();
    for (int i = 0; i < count; ++i) {
        fixtures::PdfFixturePage page;
        page.width = base + i;
        page.height = 400;
        page.fill = PageColour(first + i);
        page.content = QString("0 0 0 rg 0 %1 80 80 re f\n").arg(page.height - 80);
        if (i == 1 && rotateSecond)
            page.rotate = rotateSecond;
        fixture.pages.push_back(page);
    }
    fixture.labels = std::move(labels);
    return fixtures::WritePdfFixture(path, fixture);
}

class PageListTest : public ::testing::Test {
protected:
    // WriteColouredPages, into the test's folder.
    QString writeFile(const QString& name, int count, int base = 300, int first = 0,
                      std::vector<fixtures::PdfFixtureLabel> labels = {},
                      std::optional<long long> rotateSecond = {}) {
        const QString path = dir.filePath(name);
        EXPECT_TRUE(WriteColouredPages(path, count, base, first, std::move(labels), rotateSecond));
        return path;
    }

    std::unique_ptr<DocumentModel> openModel(const QString& path) {
        DocumentOpenResult opened =
            DocumentModel::open(path, QString(), [this](const QString& line) { logLines << line; });
        EXPECT_TRUE(opened.ok) << opened.message.toStdString();
        return std::move(opened.model);
    }

    static std::vector<int> widths(const DocumentModel& model) {
        std::vector<int> out;
        for (int i = 0; i < model.pageCount(); ++i)
            out.push_back(model.page(i)->mediaWidth());
        return out;
    }

    static std::shared_ptr<CustomPic> stamp(QColor colour, QRectF rect) {
        auto pic = std::make_shared<CustomPic>(static_cast<int>(rect.width() * 4),
                                               static_cast<int>(rect.height() * 4));
        QImage picture(pic->Picture.size(), QImage::Format_ARGB32_Premultiplied);
        picture.fill(colour);
        pic->Picture = picture;
        pic->TheRect = rect;
        return pic;
    }

    // True once every page has a thumbnail made at its current revision.
    static bool allThumbnailsCurrent(const DocumentModel& model) {
        return model.pagesWantingThumbnails().empty();
    }

    QTemporaryDir dir;
    QStringList logLines;
    Recording<ProgramState> state;
};

} // namespace pltest
