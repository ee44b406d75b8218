/*
 * Plays a print server over plain sockets. Serve accepts connections on one thread and gives each
 * a thread running Converse, which reads HTTP requests, decodes their IPP bodies with ParseIpp and
 * answers through IppOut. The fixed behaviour_ decides where that path is left early: at accept,
 * inside a chunked body, or before the body is parsed. The records and socket lists are shared
 * under mutex_, while stopping_ and changed_ release a held transfer. Shutdown has a strict order:
 * accepting ends first, then the conversations, because Serve is what adds them.
 */
#include "IppStandIn.h"
#include "LoopbackListener.h"

#include <QList>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <optional>

namespace testsupport {

namespace {

constexpr const char* kQueue = "Office";

// IPP's tags and codes, as the protocol numbers them.
enum Tag : char {
    OperationGroup = 0x01,
    JobGroup = 0x02,
    EndOfAttributes = 0x03,
    PrinterGroup = 0x04,
    Integer = 0x21,
    Boolean = 0x22,
    Enum = 0x23,
    BeginCollection = 0x34,
    EndCollection = 0x37,
    Text = 0x41,
    Name = 0x42,
    Keyword = 0x44,
    Uri = 0x45,
    Charset = 0x47,
    Language = 0x48,
    MemberName = 0x4A,
};
enum Operation : int {
    PrintJob = 0x0002,
    CreateJob = 0x0005,
    SendDocument = 0x0006,
    CancelJob = 0x0008,
    GetPrinterAttributes = 0x000B,
    GetDefault = 0x4001,
    GetPrinters = 0x4002,
};
enum Status : int {
    Ok = 0x0000,
    NotFound = 0x0406,
    NotSupported = 0x0501,
    NotAcceptingJobs = 0x0506,
};

// send may take only part of the bytes, so the loop goes on from where it stopped. MSG_NOSIGNAL
// turns a peer that hung up into a failed call instead of a SIGPIPE, which would end the test
// process.
bool SendAll(int socket, const QByteArray& bytes) {
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::send(socket, bytes.constData() + done,
                                 static_cast<size_t>(bytes.size() - done), MSG_NOSIGNAL);
        if (n <= 0)
            return false;
        done += n;
    }
    return true;
}

// Reads a connection by lines and by counts.
class Reader {
public:
    explicit Reader(int socket) : socket_(socket) {}
    std::optional<QByteArray> Line() {
        qsizetype end;
        while ((end = buffer_.indexOf("\r\n")) < 0) {
            if (!Fill())
                return std::nullopt;
        }
        QByteArray line = buffer_.left(end);
        buffer_.remove(0, end + 2);
        return line;
    }
    std::optional<QByteArray> Exactly(qsizetype count) {
        while (buffer_.size() < count) {
            if (!Fill())
                return std::nullopt;
        }
        QByteArray bytes = buffer_.left(count);
        buffer_.remove(0, count);
        return bytes;
    }

private:
    bool Fill() {
        char chunk[16384];
        const ssize_t n = ::recv(socket_, chunk, sizeof chunk, 0);
        // 0 means that the peer closed its side, a negative value an error; either ends the
        // reading, and so does the destructor's shutdown of the socket.
        if (n <= 0)
            return false;
        buffer_.append(chunk, n);
        return true;
    }
    int socket_;
    // Holds bytes received beyond what was asked for, possibly the start of the next request. One
    // Reader must therefore serve a connection for its whole life.
    QByteArray buffer_;
};

// An IPP message being written.
class IppOut {
public:
    // Begins an answer with version 2.0, the status and the request's own id, by which the client
    // matches the two. IPP wants the charset and the language first in the operation group, so
    // they are written before a caller can add anything.
    IppOut(int status, quint32 requestId) {
        bytes_.append('\x02').append('\x00');
        Short(status);
        Long(requestId);
        Group(OperationGroup);
        Add(Charset, "attributes-charset", "utf-8");
        Add(Language, "attributes-natural-language", "en");
    }
    void Group(char tag) { bytes_.append(tag); }
    // Layout: tag, two-byte name length, name, two-byte value length, value. An empty name
    // continues the attribute before it, which is how collection members and further values are
    // written.
    void Add(char tag, const QByteArray& name, const QByteArray& value) {
        bytes_.append(tag);
        Short(static_cast<int>(name.size()));
        bytes_.append(name);
        Short(static_cast<int>(value.size()));
        bytes_.append(value);
    }
    void AddInteger(char tag, const QByteArray& name, quint32 value) {
        QByteArray bytes;
        // Most significant byte first, as IPP orders integers: 14800 becomes 00 00 39 D0.
        for (int shift = 24; shift >= 0; shift -= 8)
            bytes.append(static_cast<char>((value >> shift) & 0xff));
        Add(tag, name, bytes);
    }
    // Appends the end tag to the message itself, so it is to be called once, after the last
    // attribute.
    QByteArray Finished() {
        Group(EndOfAttributes);
        return bytes_;
    }

private:
    void Short(int value) {
        bytes_.append(static_cast<char>((value >> 8) & 0xff))
            .append(static_cast<char>(value & 0xff));
    }
    void Long(quint32 value) {
        for (int shift = 24; shift >= 0; shift -= 8)
            bytes_.append(static_cast<char>((value >> shift) & 0xff));
    }
    QByteArray bytes_;
};

// An IPP request as read: its operation, its attributes by name (every
// group together), and the document data after them.
struct IppIn {
    int operation = 0;
    quint32 requestId = 0;
    std::map<QByteArray, QByteArray> attributes;
    QByteArray data;
};

// Reads `count` bytes from `at`, most significant first: 01 2C gives 300. The caller checks
// beforehand that the bytes exist. The cast to quint8 keeps a byte above 7F from being
// sign-extended over the higher bits.
quint32 Number(const QByteArray& bytes, qsizetype at, int count) {
    quint32 value = 0;
    for (int i = 0; i < count; ++i)
        value = (value << 8) | static_cast<quint8>(bytes[at + i]);
    return value;
}

QByteArray ValueText(char tag, const QByteArray& value) {
    if ((tag == Integer || tag == Enum) && value.size() == 4)
        return QByteArray::number(static_cast<qint32>(Number(value, 0, 4)));
    if (tag == Boolean && value.size() == 1)
        return value[0] ? "true" : "false";
    return value;
}

// Bytes 2 and 3 hold the operation, 4 to 7 the request id, and the tagged attributes start at 8.
// The shortest message is thus 9 bytes, the header and an end tag. A body that runs out before the
// end tag gives nullopt.
std::optional<IppIn> ParseIpp(const QByteArray& body) {
    if (body.size() < 9)
        return std::nullopt;
    IppIn in;
    in.operation = static_cast<int>(Number(body, 2, 2));
    in.requestId = Number(body, 4, 4);
    qsizetype at = 8;
    QByteArray last;
    while (at < body.size()) {
        const char tag = body[at++];
        if (tag == EndOfAttributes) {
            in.data = body.mid(at);
            return in;
        }
        // Group tags carry neither name nor value, so only the tag is skipped. Without the cast, a
        // tag of 80 or above could be negative where char is signed and pass for a group.
        if (static_cast<quint8>(tag) < 0x10)
            continue; // a group begins
        if (at + 2 > body.size())
            return std::nullopt;
        const int nameLength = static_cast<int>(Number(body, at, 2));
        // mid() shortens a name that runs past the body; `at` then lies beyond the end and the
        // next check refuses the message. A value cut short ends the loop instead, with the same
        // result.
        const QByteArray name = body.mid(at + 2, nameLength);
        at += 2 + nameLength;
        if (at + 2 > body.size())
            return std::nullopt;
        const int valueLength = static_cast<int>(Number(body, at, 2));
        const QByteArray value = body.mid(at + 2, valueLength);
        at += 2 + valueLength;
        if (!name.isEmpty())
            last = name;
        // A named value starts its entry afresh, so the last attribute of a name wins. A nameless
        // one joins the entry before it: "a" followed by a nameless "b" gives "a,b". Collections
        // are flattened into one text in the same way.
        QByteArray& text = in.attributes[last];
        if (!name.isEmpty())
            text.clear();
        else if (!text.isEmpty())
            text.append(',');
        text.append(ValueText(tag, value));
    }
    return std::nullopt;
}

// The queue a request names in its printer-uri ("ipp://h/printers/NAME").
QByteArray QueueOf(const IppIn& in) {
    const auto uri = in.attributes.find("printer-uri");
    if (uri == in.attributes.end())
        return {};
    const qsizetype at = uri->second.lastIndexOf("/printers/");
    // 10 is the length of "/printers/". A missing uri or path gives an empty name, which does not
    // match kQueue.
    return at < 0 ? QByteArray() : uri->second.mid(at + 10);
}

// Each member is a nameless MemberName holding the member's name, followed by its nameless value.
// The inner collection has to end before the margins, or they would become members of media-size.
void AddMediaCol(IppOut& out) {
    out.Add(BeginCollection, "media-col-default", {});
    out.Add(MemberName, {}, "media-size");
    out.Add(BeginCollection, {}, {});
    out.Add(MemberName, {}, "x-dimension");
    out.AddInteger(Integer, {}, IppStandIn::kPaperWidth);
    out.Add(MemberName, {}, "y-dimension");
    out.AddInteger(Integer, {}, IppStandIn::kPaperLength);
    out.Add(EndCollection, {}, {});
    for (const char* edge :
         {"media-bottom-margin", "media-left-margin", "media-right-margin", "media-top-margin"}) {
        out.Add(MemberName, {}, edge);
        out.AddInteger(Integer, {}, IppStandIn::kMargin);
    }
    out.Add(EndCollection, {}, {});
}

void AddPrinter(IppOut& out, bool accepting) {
    out.Group(PrinterGroup);
    out.Add(Name, "printer-name", kQueue);
    out.Add(Uri, "printer-uri-supported", QByteArray("ipp://localhost/printers/") + kQueue);
    out.AddInteger(Enum, "printer-state", 3);
    // A single byte of value 0 or 1, not a digit; the first argument is the length.
    out.Add(Boolean, "printer-is-accepting-jobs", QByteArray(1, accepting ? 1 : 0));
    out.AddInteger(Enum, "printer-type", 0x1006);
    out.Add(Keyword, "media-default", "iso_a5_148x210mm");
    AddMediaCol(out);
}

void AddJob(IppOut& out, int id) {
    out.Group(JobGroup);
    out.AddInteger(Integer, "job-id", static_cast<quint32>(id));
    out.Add(Uri, "job-uri", "ipp://localhost/jobs/" + QByteArray::number(id));
    out.AddInteger(Enum, "job-state", 3);
}

// An HTTP request: its head, and its body as it is read.
struct HttpHead {
    QByteArray method;
    bool chunked = false;
    bool expectsContinue = false;
    qsizetype length = 0;
};

// Header names are lowered because HTTP ignores their case. A head without a length leaves 0,
// which later reads as an empty body.
std::optional<HttpHead> ReadHead(Reader& reader) {
    std::optional<QByteArray> line = reader.Line();
    if (!line || line->isEmpty())
        return std::nullopt;
    HttpHead head;
    head.method = line->split(' ').value(0);
    while ((line = reader.Line()) && !line->isEmpty()) {
        const qsizetype colon = line->indexOf(':');
        const QByteArray name = line->left(colon).trimmed().toLower();
        const QByteArray value = line->mid(colon + 1).trimmed().toLower();
        if (name == "transfer-encoding")
            head.chunked = value.contains("chunked");
        else if (name == "content-length")
            head.length = value.toLongLong();
        else if (name == "expect")
            head.expectsContinue = value.startsWith("100");
    }
    // The loop ends at the blank line, with `line` set, or at the connection's end, with `line`
    // empty; only the first is a complete head.
    return line ? std::optional<HttpHead>(head) : std::nullopt;
}

// The next chunk of a chunked body; empty at its end, nullopt when the
// connection ends first.
std::optional<QByteArray> ReadChunk(Reader& reader) {
    const std::optional<QByteArray> size = reader.Line();
    if (!size)
        return std::nullopt;
    bool ok = false;
    // The size is hexadecimal and may carry an extension after ';', which is dropped: "1a;x" gives
    // 26.
    const qsizetype count = size->split(';').value(0).trimmed().toLongLong(&ok, 16);
    if (!ok)
        return std::nullopt;
    std::optional<QByteArray> chunk = reader.Exactly(count);
    // Takes the line break that follows the data; left unread, it would be mistaken for the next
    // size line. After the chunk of size 0 it is the blank line that ends the body.
    if (!chunk || !reader.Line())
        return std::nullopt;
    return chunk;
}

// HTTP says 200 for a refused job too, since IPP reports failure in the status inside its own
// message.
bool SendIpp(int client, const QByteArray& ipp) {
    return SendAll(client, "HTTP/1.1 200 OK\r\nContent-Type: application/ipp\r\nContent-Length: " +
                               QByteArray::number(ipp.size()) + "\r\n\r\n" + ipp);
}

} // namespace

IppStandIn::IppStandIn(Behaviour behaviour) : behaviour_(behaviour) {
    // The socket is opened before the thread starts, because Serve accepts on listener_ at once.
    listener_ = ListenOnLoopback(&port_);
    thread_ = std::thread([this] { Serve(); });
}

IppStandIn::~IppStandIn() {
    {
        // Although stopping_ is atomic, it is set under the lock: Hold tests it under the same
        // lock, so the notification cannot fall between that test and the wait.
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    changed_.notify_all();
    ::shutdown(listener_, SHUT_RDWR);
    // The shutdown makes a blocked accept4 fail, so Serve returns. After this join nothing is
    // added to clients_ or conversations_.
    thread_.join();
    {
        std::lock_guard lock(mutex_);
        // Wakes conversations blocked in recv. The descriptors are not closed here, as each
        // conversation closes its own.
        for (int client : clients_)
            ::shutdown(client, SHUT_RDWR);
    }
    // Joined without the lock, because a conversation needs mutex_ to leave clients_ before its
    // thread can end.
    for (std::thread& conversation : conversations_)
        conversation.join();
    ::close(listener_);
    // Silent connections stay open until now, so that a client meets a server that does not
    // answer, not one that hangs up.
    for (int held : held_)
        ::close(held);
}

QString IppStandIn::Address() const {
    return QStringLiteral("127.0.0.1:%1").arg(port_);
}

std::vector<std::map<QByteArray, QByteArray>> IppStandIn::Jobs() const {
    std::lock_guard lock(mutex_);
    return jobs_;
}

std::vector<QByteArray> IppStandIn::Documents() const {
    std::lock_guard lock(mutex_);
    return documents_;
}

std::vector<int> IppStandIn::Cancelled() const {
    std::lock_guard lock(mutex_);
    return cancelled_;
}

bool IppStandIn::WaitUntilHolding(int boundMs) const {
    std::unique_lock lock(mutex_);
    // holding_ is not reset once set, so a call made after the hold began returns true at once.
    return changed_.wait_for(lock, std::chrono::milliseconds(boundMs), [this] { return holding_; });
}

void IppStandIn::Serve() {
    while (!stopping_) {
        // SOCK_CLOEXEC keeps the connection out of programs started by the test, which could
        // otherwise hold it open.
        const int client = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
        if (client < 0)
            break;
        // Held until the loop turns, so a conversation that ends at once still finds its client
        // listed when it comes to erase it.
        std::lock_guard lock(mutex_);
        // HoldsDocumentThenSilent serves normally until Hold has set holding_; connections
        // accepted after that are kept unanswered.
        if (behaviour_ == Behaviour::Silent ||
            (behaviour_ == Behaviour::HoldsDocumentThenSilent && holding_)) {
            held_.push_back(client);
            continue;
        }
        clients_.push_back(client);
        conversations_.emplace_back([this, client] {
            Converse(client);
            std::lock_guard done(mutex_);
            // Erased and closed under one lock, so the destructor cannot shut down a descriptor
            // number that was already closed and given out again.
            std::erase(clients_, client);
            ::close(client);
        });
    }
}

// A document held: nothing more is read until the stand-in stops.
void IppStandIn::Hold() {
    std::unique_lock lock(mutex_);
    holding_ = true;
    changed_.notify_all();
    // The wait releases mutex_, so other connections are still served and recorded during the
    // hold.
    changed_.wait(lock, [this] { return stopping_.load(); });
}

// Requests on one connection, each answered, until it ends.
void IppStandIn::Converse(int client) {
    Reader reader(client);
    for (;;) {
        const std::optional<HttpHead> head = ReadHead(reader);
        if (!head)
            return;
        // A client that asked for this waits for it before sending the body, so it must go out
        // before the body is read.
        if (head->expectsContinue && !SendAll(client, "HTTP/1.1 100 Continue\r\n\r\n"))
            return;
        QByteArray body;
        // Cutting and holding happen in this branch, where a document can be recognised before it
        // is whole.
        if (head->chunked) {
            for (;;) {
                const std::optional<QByteArray> chunk = ReadChunk(reader);
                if (!chunk)
                    return;
                if (chunk->isEmpty())
                    break;
                body.append(*chunk);
                // Cut off, or held, once the document has begun to come.
                const bool document = body.size() >= 4 && Number(body, 2, 2) == SendDocument;
                // Checked after each chunk, so the transfer stops at the first one that completes
                // the four bytes holding the operation. The document is then not recorded.
                if (behaviour_ == Behaviour::CutsTransfer && document)
                    return;
                const bool holds = behaviour_ == Behaviour::HoldsDocument ||
                                   behaviour_ == Behaviour::HoldsDocumentThenSilent;
                if (holds && document) {
                    Hold();
                    return;
                }
            }
        } else {
            const std::optional<QByteArray> whole = reader.Exactly(head->length);
            if (!whole)
                return;
            body = *whole;
        }
        // The body has been read by now even though it is not used; otherwise its bytes would be
        // taken for the next request's head.
        if (behaviour_ == Behaviour::AsksForPassword) {
            if (!SendAll(client, "HTTP/1.1 401 Unauthorized\r\nWWW-Authenticate: Basic "
                                 "realm=\"CUPS\"\r\nContent-Length: 0\r\n\r\n"))
                return;
            continue;
        }
        if (behaviour_ == Behaviour::Garbage) {
            const QByteArray page = "<html><body>No print server here</body></html>";
            if (!SendAll(client, "HTTP/1.1 200 OK\r\nContent-Type: text/html\r\nContent-Length: " +
                                     QByteArray::number(page.size()) + "\r\n\r\n" + page))
                return;
            continue;
        }
        if (head->method != "POST") {
            if (!SendAll(client, "HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\n\r\n"))
                return;
            continue;
        }
        const std::optional<IppIn> in = ParseIpp(body);
        if (!in)
            return;
        const bool known = QueueOf(*in) == kQueue;
        int status = Ok;
        QByteArray message;
        // The first match wins: creating a job for an unknown queue gives NotFound even under
        // NotAccepting. GetDefault and GetPrinters name no queue that is checked, and neither do
        // SendDocument and CancelJob.
        if ((in->operation == GetPrinterAttributes || in->operation == CreateJob ||
             in->operation == PrintJob) &&
            !known) {
            status = NotFound;
            message = "The printer or class does not exist.";
        } else if (in->operation == GetDefault && behaviour_ == Behaviour::NoDefault) {
            status = NotFound;
            message = "No default destination.";
        } else if ((in->operation == CreateJob || in->operation == PrintJob) &&
                   behaviour_ == Behaviour::NotAccepting) {
            status = NotAcceptingJobs;
            message = kRefusal;
        }
        const std::vector<int> answered = {PrintJob,   CreateJob,   SendDocument,        CancelJob,
                                           GetDefault, GetPrinters, GetPrinterAttributes};
        // No branch above sets a message for an operation outside this list, so NotSupported goes
        // out without one.
        if (std::find(answered.begin(), answered.end(), in->operation) == answered.end())
            status = NotSupported;
        IppOut out(status, in->requestId);
        if (!message.isEmpty())
            out.Add(Text, "status-message", message);
        // A refused request gets the operation group alone and leaves no record, so Jobs() holds
        // only accepted jobs.
        if (status == Ok) {
            switch (in->operation) {
            case GetDefault:
            case GetPrinters:
            case GetPrinterAttributes:
                // The three lookups share one answer, whatever attributes the request asks for.
                AddPrinter(out, behaviour_ != Behaviour::NotAccepting);
                break;
            case CreateJob:
            case PrintJob: {
                // Kept until the number is taken from the size below, so two connections creating
                // jobs together cannot get the same one.
                std::lock_guard lock(mutex_);
                jobs_.push_back(in->attributes);
                if (in->operation == PrintJob)
                    documents_.push_back(in->data);
                // The count after adding is the job's number: the first job is 1, which leaves 0
                // for a request without a job-id.
                AddJob(out, static_cast<int>(jobs_.size()));
                break;
            }
            case SendDocument:
            case CancelJob: {
                const auto id = in->attributes.find("job-id");
                // The number is recorded and echoed as sent, without being looked up in jobs_.
                const int job = id == in->attributes.end() ? 0 : id->second.toInt();
                std::lock_guard lock(mutex_);
                if (in->operation == SendDocument)
                    documents_.push_back(in->data);
                else
                    cancelled_.push_back(job);
                AddJob(out, job);
                break;
            }
            default:
                break;
            }
        }
        if (!SendIpp(client, out.Finished()))
            return;
    }
}

} // namespace testsupport
