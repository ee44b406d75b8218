/*
 * Gets the sizes and words of a range of a PDF's pages from poppler running in a child process,
 * and holds both ends of the pipe. Session starts the child, sends a header line, the password and
 * the file, then parses the answer under one deadline. PdfServeShownPages is the child's end: it
 * loads the bytes, answers the sizes, and adds the words at once or when asked. The code needs
 * sizes() to succeed before words(), which reads one block for each page sizes() stored. The first
 * failure kills the child and ends the session.
 */
#include "platform/pdf/PdfShownPages.h"

#include "platform/QuitSignals.h"
#include "platform/pdf/PdfLibrary.h"

#include <poppler-qt6.h>

#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QRegularExpression>

#include <sys/prctl.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <mutex>

namespace platform {

namespace {

using Clock = std::chrono::steady_clock;

// The first line of a request and of an answer.
constexpr char kHello[] = "MQPAGES 1";
// What asks the reader for the words, after the sizes.
constexpr char kAskWords[] = "words\n";
// The line that ends each part of an answer.
constexpr char kEnd[] = "end";
// No line of an answer is longer.
constexpr qsizetype kMaxLine = 128;
// No page's words take more (a page of a real document holds far less).
constexpr qsizetype kMaxWordBytes = 64 * 1024 * 1024;
// The file is handed to the reader in pieces of this size.
constexpr qsizetype kChunk = 1024 * 1024;
// No page is larger than this on a side (the format's limit is far below).
constexpr double kMaxSide = 1e7;

const char kProgramName[] = "marquillo-pagereader";

std::mutex& standInMutex() {
    static std::mutex mutex;
    return mutex;
}

// Callers hold standInMutex() while they use the reference.
std::optional<PdfPageReaderStandIn>& standInSlot() {
    static std::optional<PdfPageReaderStandIn> standIn;
    return standIn;
}

std::optional<PdfPageReaderStandIn> standIn() {
    const std::lock_guard<std::mutex> lock(standInMutex());
    return standInSlot();
}

// The words of `text`, one a line: the run sorts them itself.
QByteArray wordsOf(const QString& text) {
    // No word can hold a line break, so the other end may split on it: "a  b" and "c" on two lines
    // become "a\nb\nc".
    static const QRegularExpression space(QStringLiteral("\\s+"));
    return text.split(space, Qt::SkipEmptyParts).join(QLatin1Char('\n')).toUtf8();
}

bool readExactly(std::FILE* in, char* data, size_t size) {
    return std::fread(data, 1, size, in) == size;
}

bool writeAll(std::FILE* out, const QByteArray& data) {
    return std::fwrite(data.constData(), 1, static_cast<size_t>(data.size()), out) ==
           static_cast<size_t>(data.size());
}

// Fixed notation with three decimals, so 612 is sent as "612.000" and never with an exponent.
QByteArray number(double value) {
    return QByteArray::number(value, 'f', 3);
}

} // namespace

// The reading as the run sees it: the process, what it answered so far, and
// where the answer has been read to.
class PdfPageReader::Session {
public:
    // A failed start or send leaves alive_ false and throws nothing; the next sizes() or words()
    // reports it. An empty or reversed range gives a limit of 0, so only an answer of no pages
    // passes.
    Session(const QByteArray& bytes, const QByteArray& password, size_t from, size_t to, bool words,
            PdfDeadline deadline)
        : limit_(to > from ? to - from : 0), deadline_(deadline), wordsAsked_(words) {
        const std::optional<PdfPageReaderStandIn> other = standIn();
        if (other) {
            process_.setProgram(other->program);
            process_.setArguments(other->arguments);
        } else {
            process_.setProgram(
                QDir(QCoreApplication::applicationDirPath()).filePath(QLatin1String(kProgramName)));
        }
        process_.setStandardErrorFile(QProcess::nullDevice());
        UnblockQuitSignalsInChild(process_);
        process_.start(QIODevice::ReadWrite);
        alive_ = process_.waitForStarted(remaining());
        if (!alive_) {
            qCWarning(lcPdf) << "The page reader" << process_.program()
                             << "cannot be started:" << process_.errorString();
            return;
        }
        // Seven fields: pages 0 to 10 with words, no password and a file of 2048 bytes give
        // "MQPAGES 1 0 10 1 0 2048". The password follows the line break directly, its length
        // known from the header.
        QByteArray request = QByteArray(kHello) + ' ' + QByteArray::number(quint64(from)) + ' ' +
                             QByteArray::number(quint64(to)) + (words ? " 1 " : " 0 ") +
                             QByteArray::number(password.size()) + ' ' +
                             QByteArray::number(bytes.size()) + '\n' + password;
        // The child writes nothing before it has read the whole request, so sending everything
        // before reading does not leave both ends waiting on a full pipe.
        alive_ = send(request) && send(bytes);
    }

    // words() leaves the child to end by itself; one still running here is killed, then waited for
    // so that it is reaped.
    ~Session() {
        if (process_.state() != QProcess::NotRunning) {
            process_.kill();
            process_.waitForFinished(-1);
        }
    }

    PdfShownPages sizes() {
        PdfShownPages result;
        QByteArray line;
        if (!alive_ || !readLine(line))
            return failed("no answer");
        const QList<QByteArray> head = line.split(' ');
        bool counted = false;
        const qulonglong count = head.size() == 4 ? head[3].toULongLong(&counted) : 0;
        // The count is checked against the range asked for before it sizes the list, so a wrong
        // answer cannot make it allocate more.
        if (!counted || head[0] + ' ' + head[1] != kHello || count > limit_)
            return failed("an answer of another kind");
        if (head[2] == "closed") {
            result.outcome = PdfShownOutcome::NotOpened;
            return result;
        }
        if (head[2] != "shown")
            return failed("an answer of another kind");
        result.pages.resize(count);
        for (PdfShownPage& page : result.pages) {
            if (!readLine(line) || !readPage(line, page))
                return failed("a page's size it cannot have");
        }
        // The closing line shows that the page count and the lines sent agree; without it a
        // surplus line would be taken for the start of the words.
        if (!readLine(line) || line != kEnd)
            return failed("more pages than it said");
        result.outcome = PdfShownOutcome::Shown;
        // Kept for words(), which adds each page's words to its size.
        pages_ = result.pages;
        return result;
    }

    // Sends the request at most once, and not at all when the header already asked. Called early,
    // it lets the child extract text while the run does other work.
    void askWords() {
        if (alive_ && !wordsAsked_) {
            wordsAsked_ = true;
            alive_ = send(kAskWords);
        }
    }

    PdfShownPages words() {
        askWords();
        if (!alive_)
            return failed("no answer");
        PdfShownPages result;
        // Moved out, so the words can be had only once.
        result.pages = std::move(pages_);
        QByteArray line;
        for (PdfShownPage& page : result.pages) {
            bool counted = false;
            // Each block is a byte count, a line break and that many bytes, with nothing after
            // them: "5\na\nb\nc" is followed at once by the next page's count. A page without
            // words is "0\n".
            const qlonglong size = readLine(line) ? line.toLongLong(&counted) : -1;
            if (!counted || size < 0 || size > kMaxWordBytes)
                return failed("a page's words it cannot have");
            QByteArray block;
            if (!readBlock(size, block))
                return failed("a page's words cut short");
            page.words = QString::fromUtf8(block).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
            // Sorted, so that the order in which the text was extracted does not matter; repeated
            // words stay.
            page.words.sort();
        }
        if (!readLine(line) || line != kEnd)
            return failed("more words than pages");
        result.outcome = PdfShownOutcome::Shown;
        process_.closeWriteChannel();
        return result;
    }

private:
    // Never negative, since QProcess takes -1 as a wait without end: a passed deadline gives 0.
    // The upper bound keeps the value within an int.
    int remaining() const {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline_ - Clock::now());
        return static_cast<int>(std::clamp<long long>(left.count(), 0, 1'000'000'000));
    }

    PdfShownPages failed(const char* what) {
        // Only the first failure is logged. The child's state is read before the kill below, after
        // which any child would look crashed.
        if (!reported_) {
            reported_ = true;
            const bool late = remaining() == 0;
            qCWarning(lcPdf) << "The page reader gave" << what << "("
                             << (late ? "it passed its deadline"
                                 : process_.state() == QProcess::NotRunning
                                     ? (process_.exitStatus() == QProcess::CrashExit ? "it crashed"
                                                                                     : "it ended")
                                     : "it runs")
                             << "): the pages cannot be checked";
        }
        alive_ = false;
        process_.kill();
        process_.waitForFinished(-1);
        return {};
    }

    // Writes `data` to the reader, piece by piece as it takes them.
    bool send(const QByteArray& data) {
        for (qsizetype at = 0; at < data.size(); at += kChunk) {
            const QByteArray piece = data.sliced(at, std::min(kChunk, data.size() - at));
            if (process_.write(piece) != piece.size())
                return false;
            // Waiting for each piece to leave keeps about 1 MiB in QProcess's buffer rather than a
            // second copy of the file.
            while (process_.bytesToWrite() > 0) {
                if (!process_.waitForBytesWritten(remaining()))
                    return false;
            }
        }
        return true;
    }

    // Whether the answer holds `needed` bytes past where it is read to,
    // waiting for them until the deadline.
    bool fill(qsizetype needed) {
        while (buffer_.size() - at_ < needed) {
            buffer_ += process_.readAllStandardOutput();
            if (buffer_.size() - at_ >= needed)
                break;
            const int left = remaining();
            if (left == 0 || !process_.waitForReadyRead(left)) {
                // A child that answered and then ended makes the wait fail, yet its last bytes may
                // still be there to read.
                buffer_ += process_.readAllStandardOutput();
                return buffer_.size() - at_ >= needed;
            }
        }
        return true;
    }

    // Moves the unread rest only once more than 1 MiB has been read past, not at every line. It
    // shifts offsets, so it runs before any is taken.
    void compact() {
        if (at_ > kChunk) {
            buffer_.remove(0, at_);
            at_ = 0;
        }
    }

    bool readLine(QByteArray& line) {
        compact();
        qsizetype end = buffer_.indexOf('\n', at_);
        while (end < 0) {
            // Asks for one byte more than is there, which waits for whatever comes next, then
            // searches again. Over 128 bytes without a line break end the reading.
            if (buffer_.size() - at_ > kMaxLine || !fill(buffer_.size() - at_ + 1))
                return false;
            end = buffer_.indexOf('\n', at_);
        }
        // A long line can arrive whole in one read and so pass the check in the loop.
        if (end - at_ > kMaxLine)
            return false;
        line = buffer_.sliced(at_, end - at_);
        at_ = end + 1;
        return true;
    }

    bool readBlock(qsizetype size, QByteArray& block) {
        compact();
        if (!fill(size))
            return false;
        block = buffer_.sliced(at_, size);
        at_ += size;
        return true;
    }

    // Takes "1 612.000 792.000", or "0 0 0" for a page that could not be shown. The ranges are
    // written as negated conditions so that a NaN, which fails every comparison, is refused.
    static bool readPage(const QByteArray& line, PdfShownPage& page) {
        const QList<QByteArray> fields = line.split(' ');
        if (fields.size() != 3 || (fields[0] != "0" && fields[0] != "1"))
            return false;
        bool wide = false, high = false;
        const double width = fields[1].toDouble(&wide), height = fields[2].toDouble(&high);
        if (!wide || !high || !(width >= 0 && width < kMaxSide) ||
            !(height >= 0 && height < kMaxSide))
            return false;
        page.shown = fields[0] == "1";
        page.size = QSizeF(width, height);
        return true;
    }

    QProcess process_;
    const size_t limit_;
    const PdfDeadline deadline_;
    // Set from the constructor when the header asked for the words.
    bool wordsAsked_ = false;
    // False once a start, a send or a read has failed; nothing is sent or read after that.
    bool alive_ = false;
    bool reported_ = false;
    QByteArray buffer_;
    // Index in buffer_ of the first byte not yet consumed.
    qsizetype at_ = 0;
    PdfShownPageList pages_;
};

PdfPageReader::PdfPageReader(const QByteArray& bytes, const QByteArray& password, size_t from,
                             size_t to, bool words, PdfDeadline deadline)
    : session_(std::make_unique<Session>(bytes, password, from, to, words, deadline)) {}

// Defined here because Session is a complete type only in this file.
PdfPageReader::~PdfPageReader() = default;

PdfShownPages PdfPageReader::sizes() {
    return session_->sizes();
}

void PdfPageReader::askWords() {
    session_->askWords();
}

PdfShownPages PdfPageReader::words() {
    return session_->words();
}

// The child's main routine; the result is its exit code. 0 means it answered, or that the run left
// without asking for words; 1 means a bad request or a failed write.
int PdfServeShownPages() {
    // The reader ends with the run that started it, whatever ends the run.
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    // The death signal comes only for a parent that ends after the call above; a child already
    // handed to process 1 would otherwise stay.
    if (::getppid() == 1)
        return 1;
    PdfLibraryInit();
    std::FILE* in = stdin;
    std::FILE* out = stdout;
    char head[kMaxLine + 1] = {};
    // fgets stops after the line break, so the password and file bytes remain in the stream for
    // readExactly.
    if (!std::fgets(head, sizeof head, in))
        return 1;
    const QList<QByteArray> fields = QByteArray(head).trimmed().split(' ');
    bool ok[4] = {};
    const bool whole = fields.size() == 7;
    const qulonglong from = whole ? fields[2].toULongLong(&ok[0]) : 0;
    const qulonglong to = whole ? fields[3].toULongLong(&ok[1]) : 0;
    const bool wordsAtOnce = whole && fields[4] == "1";
    const qlonglong secretSize = whole ? fields[5].toLongLong(&ok[2]) : -1;
    const qlonglong fileSize = whole ? fields[6].toLongLong(&ok[3]) : -1;
    // With other than seven fields every ok stays false, so the test ends before it indexes the
    // list. The sizes are bounded before the buffers are allocated.
    if (!ok[0] || !ok[1] || !ok[2] || !ok[3] || fields[0] + ' ' + fields[1] != kHello ||
        secretSize < 0 || fileSize < 0 || secretSize > 1'000'000 ||
        fileSize >= (qlonglong(1) << 40))
        return 1;
    QByteArray secret(secretSize, Qt::Uninitialized);
    QByteArray bytes(fileSize, Qt::Uninitialized);
    if (!readExactly(in, secret.data(), size_t(secretSize)) ||
        !readExactly(in, bytes.data(), size_t(fileSize)))
        return 1;
    // The one password is tried both as owner and as user password.
    const std::unique_ptr<Poppler::Document> doc =
        Poppler::Document::loadFromData(bytes, secret, secret);
    if (!doc || doc->isLocked())
        return writeAll(out, QByteArray(kHello) + " closed 0\nend\n") && std::fflush(out) == 0 ? 0
                                                                                               : 1;
    const size_t total = size_t(std::max(doc->numPages(), 0));
    // The range is cut to the document: of 10 pages, from 4 to 20 gives 6, and from 12 gives 0.
    const size_t count =
        std::min<size_t>(total, to) > from ? std::min<size_t>(total, to) - from : 0;
    std::vector<std::unique_ptr<Poppler::Page>> pages(count);
    QByteArray answer = QByteArray(kHello) + " shown " + QByteArray::number(quint64(count)) + '\n';
    for (size_t i = 0; i < count; ++i) {
        pages[i] = doc->page(static_cast<int>(from + i));
        const QSizeF size = pages[i] ? pages[i]->pageSizeF() : QSizeF();
        const bool sane = std::isfinite(size.width()) && std::isfinite(size.height());
        // A page that cannot be loaded or has no finite size still gets a line, so the pages after
        // it keep their places.
        answer += pages[i] && sane ? "1 " + number(size.width()) + ' ' + number(size.height())
                                   : QByteArray("0 0 0");
        answer += '\n';
    }
    answer += QByteArray(kEnd) + '\n';
    // Words asked for at once are answered with the sizes, the whole answer
    // at the end: the run reads it only then, and a pipe filled before would
    // hold the reading up meanwhile.
    if (!wordsAtOnce) {
        if (!writeAll(out, answer) || std::fflush(out) != 0)
            return 1;
        // Room for "words\n" and its terminator. End of input means the run wanted the sizes only,
        // which is no error.
        char ask[sizeof kAskWords] = {};
        if (!std::fgets(ask, sizeof ask, in) || QByteArray(ask) != kAskWords)
            return 0;
        answer.clear();
    }
    for (size_t i = 0; i < count; ++i) {
        // An empty rectangle asks poppler for the text of the whole page.
        const QByteArray words = pages[i] ? wordsOf(pages[i]->text(QRectF())) : QByteArray();
        // Each page is freed once its text is taken, rather than all being held to the end.
        pages[i].reset();
        answer += QByteArray::number(words.size()) + '\n' + words;
    }
    answer += QByteArray(kEnd) + '\n';
    return writeAll(out, answer) && std::fflush(out) == 0 ? 0 : 1;
}

// Affects sessions started afterwards; a running one has already taken its program.
void PdfSetPageReaderStandInForTests(std::optional<PdfPageReaderStandIn> other) {
    const std::lock_guard<std::mutex> lock(standInMutex());
    standInSlot() = std::move(other);
}

std::optional<std::chrono::milliseconds> PdfPageReaderDeadlineForTests() {
    const std::optional<PdfPageReaderStandIn> other = standIn();
    // A deadline of zero or less counts as none set.
    if (!other || other->deadline.count() <= 0)
        return std::nullopt;
    return other->deadline;
}

} // namespace platform
