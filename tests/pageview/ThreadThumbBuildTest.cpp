// The thumbnail thread: every page of a run arrives once, keyed by its id and
// the run; a newer run supersedes an older one; stopping joins the thread.

#include "PageListTestSupport.h"

#include "pageview/ThreadThumbBuild.h"
#include "platform/pdf/PdfPage.h"

#include <map>
#include <set>

using namespace pltest;

namespace {

struct Delivered {
    quint64 generation;
    PageId id;
    quint64 revision;
    QImage image;
};

class ThreadThumbBuildTest : public PageListTest {
protected:
    std::vector<ThumbRequest> requestsFor(const DocumentModel& model) {
        std::vector<ThumbRequest> out;
        for (int i = 0; i < model.pageCount(); ++i) {
            const PageEntry* e = model.entry(i);
            out.push_back({e->id, e->revision + 7, e->page->copy(), {}});
        }
        return out;
    }

    void record(ThreadThumbBuild& thread) {
        QObject::connect(&thread, &ThreadThumbBuild::rendered,
                         [this](quint64 gen, PageId id, quint64 revision, const QImage& image) {
                             delivered.push_back({gen, id, revision, image});
                         });
        QObject::connect(&thread, &ThreadThumbBuild::finished,
                         [this](quint64 gen) { finished.insert(gen); });
    }

    std::vector<Delivered> delivered;
    std::set<quint64> finished;
};

} // namespace

TEST_F(ThreadThumbBuildTest, EveryPageArrivesOnceWithItsIdRevisionAndContent) {
    auto model = openModel(writeFile("doc.pdf", 6));
    ThreadThumbBuild thread;
    record(thread);
    const quint64 gen = thread.start(requestsFor(*model), ThumbNailSizes::fromSlider(200));
    EXPECT_TRUE(thread.isRunning());
    ASSERT_TRUE(WaitUntil([&] { return finished.count(gen) == 1; }));
    EXPECT_FALSE(thread.isRunning());
    ASSERT_EQ(delivered.size(), 6u);
    std::set<PageId> ids;
    for (const Delivered& d : delivered) {
        EXPECT_EQ(d.generation, gen);
        const int index = model->indexOf(d.id);
        ASSERT_GE(index, 0);
        ids.insert(d.id);
        EXPECT_EQ(d.revision, model->entry(index)->revision + 7);
        // Fitted into the box, and showing its own page.
        EXPECT_EQ(d.image.height(), 150);
        EXPECT_TRUE(Near(d.image.pixel(d.image.width() * 3 / 4, d.image.height() * 3 / 4),
                         PageColour(index)))
            << index;
    }
    EXPECT_EQ(ids.size(), 6u);
}

TEST_F(ThreadThumbBuildTest, ANewRunSupersedesTheOneUnderWay) {
    auto model = openModel(writeFile("doc.pdf", 60));
    ThreadThumbBuild thread;
    record(thread);
    const quint64 first = thread.start(requestsFor(*model), ThumbNailSizes::fromSlider(140));
    std::vector<ThumbRequest> two = requestsFor(*model);
    two.resize(2);
    const quint64 second = thread.start(std::move(two), ThumbNailSizes::fromSlider(280));
    EXPECT_GT(second, first);
    EXPECT_EQ(thread.generation(), second);
    ASSERT_TRUE(WaitUntil([&] { return finished.count(second) == 1; }));
    // The second run delivers its two pages; whatever the first delivered
    // before it was superseded names the first run, so it can be told stale.
    int current = 0;
    for (const Delivered& d : delivered) {
        if (d.generation == second) {
            ++current;
            EXPECT_EQ(d.image.height(), 230);
        } else {
            EXPECT_EQ(d.generation, first);
        }
    }
    EXPECT_EQ(current, 2);
}

TEST_F(ThreadThumbBuildTest, StopCancelsAndJoinsAndNothingCurrentFollows) {
    auto model = openModel(writeFile("doc.pdf", 80));
    ThreadThumbBuild thread;
    record(thread);
    thread.start(requestsFor(*model), ThumbNailSizes::fromSlider(200));
    thread.stop();
    EXPECT_FALSE(thread.isRunning());
    EXPECT_TRUE(thread.isStopped());
    Settle();
    for (const Delivered& d : delivered)
        EXPECT_LT(d.generation, thread.generation());
    // A run asked of a stopped thread starts nothing.
    const quint64 gen = thread.start(requestsFor(*model), ThumbNailSizes::fromSlider(200));
    Settle();
    EXPECT_EQ(finished.count(gen), 0u);
    thread.stop(); // idempotent
}
