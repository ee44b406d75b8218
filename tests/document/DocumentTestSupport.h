#pragma once

// A document model over a generated file whose pages are told apart by their
// width (page i of a file is `base` + i points wide), with its log lines
// recorded.

#include "PdfFixtures.h"

#include "document/DocumentModel.h"
#include "model/CustomPic.h"

#include <QColor>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace doctest {

// Every signal of a model, recorded as text: "rotated <id>", "moved <from>
// <to>", "inserted <at> <count>", "removed <index> <id>", "stamps <id>",
// "thumbnail <id>", "modified <0|1>".
struct ModelSignals {
    explicit ModelSignals(DocumentModel& model) {
        auto add = [this](const QString& event) { events << event; };
        QObject::connect(&model, &DocumentModel::pageRotated,
                         [add](PageId id) { add(QString("rotated %1").arg(id)); });
        QObject::connect(&model, &DocumentModel::pagesMoved, [add](int from, int to) {
            add(QString("moved %1 %2").arg(from).arg(to));
        });
        QObject::connect(&model, &DocumentModel::pagesInserted, [add](int at, int count) {
            add(QString("inserted %1 %2").arg(at).arg(count));
        });
        QObject::connect(&model, &DocumentModel::pageRemoved, [add](int index, PageId id) {
            add(QString("removed %1 %2").arg(index).arg(id));
        });
        QObject::connect(&model, &DocumentModel::stampsChanged,
                         [add](PageId id) { add(QString("stamps %1").arg(id)); });
        QObject::connect(&model, &DocumentModel::thumbnailChanged,
                         [add](PageId id) { add(QString("thumbnail %1").arg(id)); });
        QObject::connect(&model, &DocumentModel::modifiedChanged,
                         [add](bool modified) { add(QString("modified %1").arg(int(modified))); });
    }
    QStringList events;
};

class DocumentTest : public ::testing::Test {
protected:
    // Writes a file of `count` pages, widths base, base + 1, …
    QString writeFile(const QString& name, int count, int base,
                      std::vector<fixtures::PdfFixtureLabel> labels = {}) {
        fixtures::PdfFixture fixture;
        fixture.pages.clear();
        for (int i = 0; i < count; ++i) {
            fixtures::PdfFixturePage page;
            page.width = base + i;
            page.height = 300;
            fixture.pages.push_back(page);
        }
        fixture.labels = std::move(labels);
        const QString path = dir.filePath(name);
        EXPECT_TRUE(fixtures::WritePdfFixture(path, fixture));
        return path;
    }

    // Opens `path` as the model under test.
    std::unique_ptr<DocumentModel> openModel(const QString& path) {
        DocumentOpenResult opened =
            DocumentModel::open(path, QString(), [this](const QString& line) { logLines << line; });
        EXPECT_TRUE(opened.ok) << opened.message.toStdString();
        return std::move(opened.model);
    }

    // A model of `count` pages, widths 100, 101, …
    std::unique_ptr<DocumentModel> openPages(int count) {
        return openModel(writeFile("doc.pdf", count, 100));
    }

    // The pages in order, by width.
    static std::vector<int> widths(const DocumentModel& model) {
        std::vector<int> out;
        for (int i = 0; i < model.pageCount(); ++i)
            out.push_back(model.page(i)->mediaWidth());
        return out;
    }

    static std::vector<PageId> ids(const DocumentModel& model) {
        std::vector<PageId> out;
        for (int i = 0; i < model.pageCount(); ++i)
            out.push_back(model.idAt(i));
        return out;
    }

    // A stamp picture of one colour.
    static QImage Filled(QSize size, const QColor& colour) {
        QImage picture(size, QImage::Format_ARGB32_Premultiplied);
        picture.fill(colour);
        return picture;
    }

    static std::shared_ptr<CustomPic> stamp(double left, double top) {
        auto pic = std::make_shared<CustomPic>(40, 20);
        // Each stamp its own colour, so that the writer shares no picture.
        pic->Picture = Filled(pic->Picture.size(),
                              QColor::fromHsv(static_cast<int>(left * 7 + top) % 360, 200, 200));
        pic->TheRect = QRectF(left, top, 10, 5);
        return pic;
    }

    QTemporaryDir dir;
    QStringList logLines;
};

} // namespace doctest
