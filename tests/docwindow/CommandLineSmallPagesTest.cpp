// Pages smaller than the stamp, stamped by command-line runs with the
// program's default preset and with the "Exhibit number" preset: the stamp
// is made smaller, its proportions kept, until the whole of it (its number
// included) lies inside the page's crop box; on a page large enough it keeps
// its size.

#include "PdfFixtures.h"
#include "ProgramProcess.h"

#include "core/ExitCode.h"
#include "platform/pdf/PdfDocument.h"
#include "platform/pdf/PdfPage.h"
#include "platform/sql/RowSet.h"
#include "platform/sql/SqlDatabase.h"

#ifndef POINTERHOLDER_TRANSITION
#define POINTERHOLDER_TRANSITION 4 // qpdf's own pointers, as the program builds them
#endif
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFPageObjectHelper.hh>

#include <QDir>
#include <QRectF>
#include <QTemporaryDir>
#include <QTransform>

#include <gtest/gtest.h>

#include <vector>

namespace {

const QByteArray kKey = QByteArrayLiteral("small-pages-key");

// Follows the transformation through a page's content and gathers where
// each image lands, in page space.
class ImagePlaces : public QPDFObjectHandle::ParserCallbacks {
public:
    explicit ImagePlaces(QPDFObjectHandle xobjects) : xobjects_(xobjects) {}

    void handleObject(QPDFObjectHandle object) override {
        if (object.isOperator())
            return apply(object.getOperatorValue());
        operands_.push_back(object);
    }
    void handleEOF() override {}

    // The union of the images' rectangles.
    QRectF bounds() const { return bounds_; }

private:
    void apply(const std::string& op) {
        if (op == "q") {
            saved_.push_back(ctm_);
        } else if (op == "Q" && !saved_.empty()) {
            ctm_ = saved_.back();
            saved_.pop_back();
        } else if (op == "cm" && operands_.size() == 6) {
            double m[6];
            for (int i = 0; i < 6; ++i)
                m[i] = operands_[static_cast<size_t>(i)].getNumericValue();
            ctm_ = QTransform(m[0], m[1], m[2], m[3], m[4], m[5]) * ctm_;
        } else if (op == "Do" && operands_.size() == 1) {
            QPDFObjectHandle xobject = xobjects_.getKey(operands_[0].getName());
            if (xobject.isStream() &&
                xobject.getDict().getKey("/Subtype").isNameAndEquals("/Image"))
                bounds_ |= ctm_.mapRect(QRectF(0, 0, 1, 1));
        }
        operands_.clear();
    }

    QPDFObjectHandle xobjects_;
    std::vector<QPDFObjectHandle> operands_;
    QTransform ctm_;
    std::vector<QTransform> saved_;
    QRectF bounds_;
};

// Where the stamp of each page of `path` lands, in page space.
std::vector<QRectF> StampPlaces(const QString& path) {
    QPDF pdf;
    pdf.processFile(path.toLocal8Bit().constData());
    std::vector<QRectF> places;
    for (QPDFPageObjectHelper& page : QPDFPageDocumentHelper(pdf).getAllPages()) {
        ImagePlaces found(page.getObjectHandle().getKey("/Resources").getKey("/XObject"));
        page.parseContents(&found);
        places.push_back(found.bounds());
    }
    return places;
}

struct SmallPage {
    double width, height;
};

TEST(CommandLineSmallPages, TheWholeStampLiesInsideTheCropBox) {
    // Pages drawn from a larger media box: their crop box is what shows. The
    // last page holds every stamp at its own size.
    const SmallPage pages[] = {{200, 50}, {50, 400}, {150, 150}, {612, 792}};
    fixtures::PdfFixture fixture;
    fixture.pages.clear();
    for (const SmallPage& small : pages) {
        fixtures::PdfFixturePage page;
        page.width = small.width + 40;
        page.height = small.height + 60;
        page.cropBox = fixtures::PdfFixtureBox{20, 30, 20 + small.width, 30 + small.height};
        fixture.pages.push_back(page);
    }
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    const QString in = QDir(home.path()).filePath("small.pdf");
    ASSERT_TRUE(fixtures::WritePdfFixture(in, fixture));
    const QProcessEnvironment env = programtest::Environment(home.path(), kKey);
    const programtest::Result first = programtest::Run({QStringLiteral("--")}, env, 180000);
    ASSERT_EQ(first.exitCode, static_cast<int>(ExitCode::NoDocument));
    platform::SqlDatabase db;
    ASSERT_TRUE(db.Connect(
        QDir(home.path()).filePath(QStringLiteral("com.corvelle.Marquillo/Marquillo.db")), kKey));
    const qint64 exhibit =
        db.SQLSelect(QStringLiteral("select Id from Stamps where StampyName = 'Exhibit number'"))
            ->IntegerValue(1);
    ASSERT_GT(exhibit, 0);

    const QStringList presets[] = {{}, {QStringLiteral("--s"), QString::number(exhibit)}};
    int run = 0;
    for (const QStringList& preset : presets) {
        SCOPED_TRACE(preset.join(' ').toStdString());
        const QString out = QDir(home.path()).filePath(QString("out%1.pdf").arg(run++));
        const programtest::Result stamped =
            programtest::Run(QStringList{in, QStringLiteral("--t")} + preset +
                                 QStringList{QStringLiteral("--d"), out},
                             env, 180000);
        ASSERT_EQ(stamped.exitCode, static_cast<int>(ExitCode::Success));
        const std::vector<QRectF> places = StampPlaces(out);
        ASSERT_EQ(places.size(), std::size(pages));
        const QRectF full = places.back();
        ASSERT_FALSE(full.isEmpty());
        platform::PdfOpenResult written = platform::PdfDocument::open(out);
        ASSERT_TRUE(written.ok());
        for (size_t i = 0; i < std::size(pages); ++i) {
            SCOPED_TRACE(i);
            const QRectF crop(20, 30, pages[i].width, pages[i].height);
            const QRectF place = places[i];
            EXPECT_TRUE(crop.adjusted(-0.01, -0.01, 0.01, 0.01).contains(place))
                << place.x() << "," << place.y() << " " << place.width() << "x" << place.height();
            // Its proportions kept: as wide for its height as at full size.
            EXPECT_NEAR(place.width() / place.height(), full.width() / full.height(), 0.02);
            const bool fits = full.width() <= crop.width() && full.height() <= crop.height();
            if (fits) {
                EXPECT_NEAR(place.width(), full.width(), 0.01);
            } else {
                // As large as the page allows.
                EXPECT_TRUE(std::abs(place.width() - crop.width()) < 0.01 ||
                            std::abs(place.height() - crop.height()) < 0.01);
            }
            // And it shows: the page drawn has the stamp's ink inside it.
            const QImage image = written.document->page(static_cast<int>(i))->render(2.0);
            ASSERT_FALSE(image.isNull());
            const QRect drawn =
                QRectF((place.left() - crop.left()) * 2, (crop.bottom() - place.bottom()) * 2,
                       place.width() * 2, place.height() * 2)
                    .toAlignedRect()
                    .intersected(image.rect());
            int ink = 0;
            for (int y = drawn.top(); y <= drawn.bottom(); ++y)
                for (int x = drawn.left(); x <= drawn.right(); ++x)
                    ink += qGray(image.pixel(x, y)) < 200 ? 1 : 0;
            EXPECT_GT(ink, 20);
        }
    }
}

} // namespace
