// Bytes set aside in a spill file: read back as they were put, from any
// thread; what cannot be read back is refused, never made up.

#include "platform/SpillFile.h"

#include <QDir>

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace {

using platform::SpillFile;

// The thread number and colon keep threads' blocks apart, and the run's length jumps between 1 and
// 500: thread 3 with k = 14 gives "3:" and 19 times 'o' (518 % 500 + 1), 21 bytes.
QByteArray Bytes(int thread, int k) {
    return QByteArray::number(thread) + ':' + QByteArray(k * 37 % 500 + 1, char('a' + k % 26));
}

TEST(SpillFileTest, BytesPutOnManyThreadsAtOnceReadBackAsTheyWerePut) {
    const std::shared_ptr<SpillFile> file = SpillFile::Create();
    ASSERT_TRUE(file);
    constexpr int kThreads = 8, kEach = 200;
    // Sized before any thread starts: each thread then appends only to its own inner vector, so
    // the offsets need no lock.
    std::vector<std::vector<qint64>> at(kThreads);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            for (int k = 0; k < kEach; ++k)
                at[size_t(t)].push_back(file->put(Bytes(t, k)).value_or(-1));
        });
    }
    for (auto& thread : threads)
        thread.join();
    for (int t = 0; t < kThreads; ++t) {
        for (int k = 0; k < kEach; ++k) {
            const QByteArray expected = Bytes(t, k);
            // A put that gave no offset was recorded as -1 and stops the test here, before it is
            // used to read.
            ASSERT_GE(at[size_t(t)][size_t(k)], 0);
            EXPECT_EQ(file->read(at[size_t(t)][size_t(k)], expected.size()), expected);
        }
    }
}

TEST(SpillFileTest, BytesBeyondWhatWasPutCannotBeRead) {
    const std::shared_ptr<SpillFile> file = SpillFile::Create();
    ASSERT_TRUE(file);
    const qint64 at = file->put("twelve bytes").value();
    EXPECT_EQ(file->read(at, 12), QByteArray("twelve bytes"));
    // One byte more than the twelve put: the result is null, not the shorter part that exists.
    EXPECT_TRUE(file->read(at, 13).isNull());
    EXPECT_TRUE(file->read(4096, 1).isNull());
    const platform::SpilledBytes lost{file, 4096, 10};
    EXPECT_TRUE(lost.read().isNull());
}

TEST(SpillFileTest, TheFileHasNoNameInTheTemporaryFolder) {
    const QStringList before = QDir::temp().entryList(QDir::Files | QDir::Hidden);
    const std::shared_ptr<SpillFile> file = SpillFile::Create();
    ASSERT_TRUE(file);
    ASSERT_TRUE(file->put("kept").has_value());
    // Compared after a put, so that a file named only at its first write would show too, even a
    // hidden one.
    EXPECT_EQ(QDir::temp().entryList(QDir::Files | QDir::Hidden), before);
}

} // namespace
