// Rendering without waiting: the call returns at once, the result comes
// back once on the interface thread, a render past its limit is abandoned,
// and dropping the document while a render runs waits for nothing.

#include "PdfRawFixtures.h"
#include "PdfTestSupport.h"

#include "platform/pdf/PdfDocument.h"

#include <QEventLoop>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <optional>

using namespace platform;
using pdftest::RawPdf;

namespace {

// One page of many thousands of small filled squares: slow to draw at a
// large scale, and poppler looks at its abort signal between them.
QByteArray heavyPage() {
    QByteArray ops;
    for (int i = 0; i < 60000; ++i)
        ops +=
            QByteArray::number(i % 200) + " " + QByteArray::number((i / 200) % 200) + " 1 1 re f\n";
    RawPdf pdf;
    pdf.add("<< /Type /Catalog /Pages 2 0 R >>");
    pdf.add("<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
    pdf.add(RawPdf::Page(2, "/Contents 4 0 R"));
    pdf.add(RawPdf::StreamObject({}, ops));
    return pdf.bytes();
}

class PdfRenderAsyncTest : public ::testing::Test {
protected:
    std::unique_ptr<PdfDocument> open(const QByteArray& bytes) {
        const QString path = dir_.filePath(QString("f%1.pdf").arg(count_++));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size());
        file.close();
        return pdftest::OpenOk(path);
    }

    // Runs the event loop until `done` has been called; the job's own time
    // limit guarantees it is.
    struct Delivery {
        int calls = 0;
        PdfRenderResult result;
    };
    std::shared_ptr<PdfRenderJob> start(const PdfPage& page, double scale, Delivery& delivery,
                                        int limitMs) {
        return page.renderAsync(scale, &context_,
                                [&delivery, this](const PdfRenderResult& result) {
                                    ++delivery.calls;
                                    delivery.result = result;
                                    loop_.quit();
                                },
                                {limitMs});
    }
    void waitFor(const Delivery& delivery) {
        if (delivery.calls == 0)
            loop_.exec();
    }

    QTemporaryDir dir_;
    int count_ = 0;
    QObject context_;
    QEventLoop loop_;
};

TEST_F(PdfRenderAsyncTest, ReturnsAtOnceAndDeliversTheImageOnTheEventLoop) {
    auto doc = open(RawPdf::bytes2Pages());
    ASSERT_TRUE(doc);
    Delivery delivery;
    auto job = start(*doc->page(0), 0.5, delivery, kPdfRenderTimeLimitMs);
    // Delivered through the event loop only: never from inside the call.
    EXPECT_EQ(delivery.calls, 0);
    waitFor(delivery);
    EXPECT_EQ(delivery.calls, 1);
    ASSERT_EQ(delivery.result.outcome, PdfRenderOutcome::Rendered);
    EXPECT_EQ(delivery.result.image.size(), QSize(100, 100));
    EXPECT_TRUE(pdftest::Near(delivery.result.image.pixel(50, 50), Qt::blue));
    EXPECT_TRUE(job->isFinished());
}

TEST_F(PdfRenderAsyncTest, RenderPastItsLimitIsAbandonedAndReportedOnce) {
    auto doc = open(heavyPage());
    ASSERT_TRUE(doc);
    Delivery delivery;
    auto job = start(*doc->page(0), 20, delivery, 1);
    waitFor(delivery);
    EXPECT_EQ(delivery.result.outcome, PdfRenderOutcome::TimedOut);
    EXPECT_TRUE(delivery.result.image.isNull());
    // The late image, if the render thread ever gets one, is dropped.
    EXPECT_FALSE(job->finish({PdfRenderOutcome::Rendered, QImage(1, 1, QImage::Format_RGB32)}));
    EXPECT_EQ(delivery.calls, 1);
}

TEST_F(PdfRenderAsyncTest, WaitingCallerGetsTimedOutAtTheLimit) {
    auto doc = open(heavyPage());
    ASSERT_TRUE(doc);
    const QImage image = doc->page(0)->render(0.5); // the page itself draws
    EXPECT_FALSE(image.isNull());
    auto slow = doc->page(0)->renderAsync(20, &context_, [](const PdfRenderResult&) {},
                                          {kPdfRenderTimeLimitMs});
    EXPECT_EQ(slow->wait(1).outcome, PdfRenderOutcome::TimedOut);
    EXPECT_TRUE(slow->isFinished());
}

TEST_F(PdfRenderAsyncTest, ShortWaitGivesAQuickResultAndLeavesASlowRenderGoing) {
    auto quick = open(RawPdf::bytes2Pages());
    ASSERT_TRUE(quick);
    auto done = quick->page(0)->renderAsync(0.5, &context_, [](const PdfRenderResult&) {});
    const auto result = done->waitFor(kPdfRenderTimeLimitMs);
    ASSERT_TRUE(result.has_value());
    EXPECT_EQ(result->outcome, PdfRenderOutcome::Rendered);
    EXPECT_EQ(result->image.size(), QSize(100, 100));

    auto heavy = open(heavyPage());
    ASSERT_TRUE(heavy);
    Delivery delivery;
    auto slow = start(*heavy->page(0), 20, delivery, kPdfRenderTimeLimitMs);
    EXPECT_FALSE(slow->waitFor(0).has_value());
    // Not abandoned: the render goes on and delivers its one result.
    waitFor(delivery);
    EXPECT_EQ(delivery.calls, 1);
    EXPECT_NE(delivery.result.outcome, PdfRenderOutcome::Cancelled);
}

TEST_F(PdfRenderAsyncTest, DroppingTheDocumentOrCancellingWaitsForNothing) {
    auto doc = open(heavyPage());
    ASSERT_TRUE(doc);
    Delivery delivery;
    std::shared_ptr<PdfRenderJob> job;
    {
        std::shared_ptr<PdfPage> page = doc->page(0);
        job = start(*page, 20, delivery, kPdfRenderTimeLimitMs);
    }
    doc.reset(); // returns while the render runs: it holds what it needs
    job->cancel();
    EXPECT_TRUE(job->isFinished());
    // A cancelled job delivers nothing; a later render of another document
    // still comes back.
    auto other = open(RawPdf::bytes2Pages());
    Delivery second;
    start(*other->page(1), 0.25, second, kPdfRenderTimeLimitMs);
    waitFor(second);
    EXPECT_EQ(second.result.outcome, PdfRenderOutcome::Rendered);
    EXPECT_EQ(delivery.calls, 0);
}

} // namespace
