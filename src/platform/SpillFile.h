#pragma once

// Bytes set aside in a temporary file of the process's own instead of its
// memory: the packed rows of the stamps of a long batch, a few kilobytes
// each, which are read again only when a page is painted or written. Ten
// thousand stamped pages would otherwise hold some 60 MB until they are
// saved, and a hundred thousand ten times that.
//
// The file has no name (or loses it as soon as it is made), so nothing is
// left behind whatever happens to the process; it goes when the last
// picture that refers to it goes. Only the process can read it.
//
// Thread-safe: bytes may be put and read on any thread at once. It is made
// of a few unnamed files, each thread writing to one of them: writes to one
// file wait for one another in the kernel, and the threads of a batch put a
// few kilobytes each.

#include <QByteArray>

#include <array>
#include <atomic>
#include <memory>
#include <optional>
#include <vector>

namespace platform {

class SpillFile {
public:
    // A new file in the temporary folder; null when none can be made.
    static std::shared_ptr<SpillFile> Create();
    ~SpillFile();
    SpillFile(const SpillFile&) = delete;
    SpillFile& operator=(const SpillFile&) = delete;

    // Writes `bytes` after those put before; where they start, or nothing
    // when they could not be written (a full disk): the caller keeps them.
    std::optional<qint64> put(const QByteArray& bytes);
    // The `size` bytes at `offset`; a null array when they cannot be read.
    QByteArray read(qint64 offset, qsizetype size) const;

private:
    // The files threads write to (at most kMaxFiles); where bytes start in
    // one of them is told with the file's index in the top bits.
    static constexpr int kMaxFiles = 4;
    static constexpr int kOffsetBits = 40; // 1 TiB per file
    explicit SpillFile(std::vector<int> descriptors);

    const std::vector<int> descriptors_;
    std::array<std::atomic<qint64>, kMaxFiles> ends_{};
};

// Bytes put in a spill file: where they are.
struct SpilledBytes {
    std::shared_ptr<const SpillFile> file;
    qint64 offset = 0;
    qsizetype size = 0;

    explicit operator bool() const { return file != nullptr; }
    // The bytes; a null array when they cannot be read.
    QByteArray read() const { return file ? file->read(offset, size) : QByteArray(); }
    bool operator==(const SpilledBytes& other) const = default;
};

} // namespace platform
