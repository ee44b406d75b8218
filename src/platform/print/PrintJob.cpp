#include "platform/print/PrintJob.h"

#include "platform/QuitSignals.h"

#include <QCoreApplication>
#include <QFile>

#include <cups/cups.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <functional>
#include <memory>

// libcups waits for the print server in several places (a request's
// answer, room to write, the 100-continue of a request) and gives each wait
// its own length. The connection here asks libcups to check back every
// quarter of a second, and answers from the time the current step began:
// so every step, however libcups splits it into waits, ends within the
// server's wait, and a silence is told from a refusal. Only requests on
// that connection are made: the library's conveniences that look a queue
// up by name (cupsCreateJob, cupsGetNamedDest with a name) fall back on
// connections of their own, with waits of a minute, when the server is
// silent.

namespace platform {

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kDefaultWaitMs = 30000;
constexpr std::chrono::milliseconds kCheck(250);
constexpr qint64 kPartBytes = 64 * 1024;
// The longest wait of each of the two steps of a cancel on a quit (the
// connection, the request); half the print's own wait when that is
// shorter, though libcups's own wait for a request's 100-continue (a
// second) is not shortened.
constexpr int kQuitCancelStepMs = 2000;

// A host and port libcups connects to.
struct Endpoint {
    QByteArray host;
    int port = 0;
};

Endpoint EndpointOf(const QString& address) {
    if (address.isEmpty())
        return {QByteArray(cupsServer()), ippPort()};
    if (address.startsWith(QLatin1Char('/')))
        return {QFile::encodeName(address), ippPort()};
    const qsizetype colon = address.lastIndexOf(QLatin1Char(':'));
    bool numbered = false;
    const int port = colon > 0 ? address.mid(colon + 1).toInt(&numbered) : 0;
    if (numbered && port > 0)
        return {address.left(colon).toUtf8(), port};
    return {address.toUtf8(), ippPort()};
}

// One connection to the print server, each step of which waits at most
// the server's wait for an answer. While it is open, a print server that
// asks for a password on this thread (libcups keeps the password callback
// per thread, and falls back on asking the terminal) gets none, and the
// connection remembers that it asked.
class Connection {
public:
    explicit Connection(const PrintServer& server) : wait_(std::max(server.waitMs, 1)) {
        cupsSetPasswordCB2(&Connection::NoPassword, &askedForPassword_);
        const Endpoint endpoint = EndpointOf(server.address);
        const Clock::time_point start = Clock::now();
        http_ = httpConnect2(endpoint.host.constData(), endpoint.port, nullptr, AF_UNSPEC,
                             cupsEncryption(), 1, wait_.count(), nullptr);
        if (!http_) {
            timedOut_ = Clock::now() - start >= wait_;
            return;
        }
        httpSetTimeout(http_, std::chrono::duration<double>(kCheck).count(),
                       &Connection::StillWaiting, this);
    }
    ~Connection() {
        if (http_)
            httpClose(http_);
        cupsSetPasswordCB2(&Connection::NoPassword, nullptr);
    }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    http_t* http() const { return http_; }
    // A new step begins: its wait starts now. libcups checks back a
    // quarter of a second late at most, so the step gives up that much
    // before the end of its wait.
    void Begin() { deadline_ = Clock::now() + std::max(wait_ - kCheck, kCheck); }
    bool TimedOut() const { return timedOut_; }
    // True once the print system asked for a password (which it did not get).
    bool AskedForPassword() const {
        return askedForPassword_ ||
               cupsLastError() == IPP_STATUS_ERROR_CUPS_AUTHENTICATION_CANCELED ||
               cupsLastError() == IPP_STATUS_ERROR_NOT_AUTHENTICATED;
    }
    // What the connection's failure, or the last step's, was: a silence, a
    // password asked for, or the print system's words.
    PrintOutcome Failure() const {
        if (timedOut_)
            return PrintOutcome::NoAnswer;
        if (http_ && AskedForPassword())
            return PrintOutcome::NeedsPassword;
        return http_ ? PrintOutcome::Refused : PrintOutcome::NoPrinter;
    }

private:
    static const char* NoPassword(const char*, http_t*, const char*, const char*, void* asked) {
        if (asked)
            *static_cast<bool*>(asked) = true;
        return nullptr;
    }

    static int StillWaiting(http_t*, void* self) {
        auto* connection = static_cast<Connection*>(self);
        if (Clock::now() < connection->deadline_)
            return 1;
        connection->timedOut_ = true;
        return 0;
    }

    const std::chrono::milliseconds wait_;
    http_t* http_ = nullptr;
    Clock::time_point deadline_ = Clock::now();
    bool timedOut_ = false;
    bool askedForPassword_ = false;
};

struct IppDeleter {
    void operator()(ipp_t* ipp) const { ippDelete(ipp); }
};
using IppMessage = std::unique_ptr<ipp_t, IppDeleter>;

bool Succeeded(ipp_status_t status) {
    return status <= IPP_STATUS_OK_CONFLICTING;
}

// Why the last step on `http` failed: the print system's words, else the
// connection's error (libcups does not always record one when the
// connection broke while it wrote). An answer that libcups could not read
// as one of the print system's it words with the system's error, often none
// ("Success"): that answer is said for what it is.
QString FailureReason(http_t* http) {
    const int error = http ? httpError(http) : 0;
    if (Succeeded(cupsLastError()) && error != 0)
        return QString::fromLocal8Bit(strerror(error));
    const QString said = QString::fromUtf8(cupsLastErrorString());
    if (cupsLastError() == IPP_STATUS_ERROR_INTERNAL &&
        (said.isEmpty() || said == QString::fromLocal8Bit(strerror(0))))
        return QCoreApplication::translate("platform::PrintJob", "its answer could not be read");
    return said;
}

// The queue's address and resource, as libcups's own requests name them.
struct QueuePlace {
    char uri[1024];
    QByteArray resource;
};

QueuePlace PlaceOf(const QByteArray& queue) {
    QueuePlace place;
    httpAssembleURIf(HTTP_URI_CODING_ALL, place.uri, sizeof place.uri, "ipp", nullptr, "localhost",
                     ippPort(), "/printers/%s", queue.constData());
    place.resource = "/printers/" + queue;
    return place;
}

// A request about `queue` made on `connection` as one step: the answer,
// null when there is none or it is an error (cupsLastError says which).
IppMessage Ask(Connection& connection, ipp_op_t operation, const QueuePlace& place,
               const std::function<void(ipp_t*)>& fill) {
    ipp_t* request = ippNewRequest(operation);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, place.uri);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr,
                 cupsUser());
    if (fill)
        fill(request);
    connection.Begin();
    IppMessage answer(cupsDoRequest(connection.http(), request, place.resource.constData()));
    if (!Succeeded(cupsLastError()))
        return nullptr;
    return answer;
}

double Points(int hundredthsOfMillimetre) {
    return hundredthsOfMillimetre * 72.0 / 2540.0;
}

int MemberInteger(ipp_t* collection, const char* name) {
    ipp_attribute_t* attribute = ippFindAttribute(collection, name, IPP_TAG_INTEGER);
    return attribute ? ippGetInteger(attribute, 0) : 0;
}

// The paper and margins of a media-col-default value.
void ReadMediaCol(ipp_t* mediaCol, PrintDestination& destination) {
    ipp_attribute_t* size = ippFindAttribute(mediaCol, "media-size", IPP_TAG_BEGIN_COLLECTION);
    if (size) {
        ipp_t* dimensions = ippGetCollection(size, 0);
        const int width = MemberInteger(dimensions, "x-dimension");
        const int length = MemberInteger(dimensions, "y-dimension");
        if (width > 0 && length > 0)
            destination.paper = QSizeF(Points(width), Points(length));
    }
    destination.margins = QMarginsF(Points(MemberInteger(mediaCol, "media-left-margin")),
                                    Points(MemberInteger(mediaCol, "media-top-margin")),
                                    Points(MemberInteger(mediaCol, "media-right-margin")),
                                    Points(MemberInteger(mediaCol, "media-bottom-margin")));
}

// The size of a paper the print system names, in any of its namings.
QSizeF PaperNamed(const QByteArray& media) {
    const pwg_media_t* known = pwgMediaForPWG(media.constData());
    if (!known)
        known = pwgMediaForLegacy(media.constData());
    if (!known)
        known = pwgMediaForPPD(media.constData());
    return known ? QSizeF(Points(known->width), Points(known->length)) : QSizeF();
}

// Asks the destination for its default paper; false when it did not
// answer. A destination that answers without one keeps no paper.
bool ReadPaper(Connection& connection, PrintDestination& destination) {
    static const char* const wanted[] = {"media-col-default", "media-default"};
    const IppMessage answer = Ask(connection, IPP_OP_GET_PRINTER_ATTRIBUTES,
                                  PlaceOf(destination.name.toUtf8()), [](ipp_t* request) {
                                      ippAddStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD,
                                                    "requested-attributes", 2, nullptr, wanted);
                                  });
    if (connection.TimedOut())
        return false;
    if (!answer)
        return true;
    if (ipp_attribute_t* media = ippFindAttribute(answer.get(), "media-default", IPP_TAG_ZERO)) {
        destination.media = QString::fromUtf8(ippGetString(media, 0, nullptr));
        destination.paper = PaperNamed(destination.media.toUtf8());
    }
    if (ipp_attribute_t* mediaCol =
            ippFindAttribute(answer.get(), "media-col-default", IPP_TAG_BEGIN_COLLECTION))
        ReadMediaCol(ippGetCollection(mediaCol, 0), destination);
    return true;
}

void Cancel(Connection& connection, const QueuePlace& place, int jobId) {
    Ask(connection, IPP_OP_CANCEL_JOB, place, [jobId](ipp_t* request) {
        ippAddInteger(request, IPP_TAG_OPERATION, IPP_TAG_INTEGER, "job-id", jobId);
    });
}

// While it lives, a quit of a silent run (which ends the process wherever
// the print stands) first cancels job `jobId`, on a connection of its own
// from the thread that waits for the quit (libcups keeps its password
// callback per thread: the connection installs ours there too), within
// 4 s at most (two steps): a print server that does not answer by then keeps
// the job.
class CancelledOnQuit {
public:
    CancelledOnQuit(const PrintServer& server, const QueuePlace& place, int jobId) {
        PrintServer quick = server;
        quick.waitMs = std::max(std::min(kQuitCancelStepMs, server.waitMs / 2), 1);
        DoFirstOnQuit([quick, place, jobId] {
            Connection connection(quick);
            if (connection.http())
                Cancel(connection, place, jobId);
        });
    }
    ~CancelledOnQuit() { ClearFirstOnQuit(); }
    CancelledOnQuit(const CancelledOnQuit&) = delete;
    CancelledOnQuit& operator=(const CancelledOnQuit&) = delete;
};

// The job's creation: its number, 0 when the print system did not make it.
int CreateJob(Connection& connection, const QueuePlace& place, const PrintJobRequest& request) {
    const QByteArray title = request.title.toUtf8();
    const IppMessage answer =
        Ask(connection, IPP_OP_CREATE_JOB, place, [&request, &title](ipp_t* ipp) {
            ippAddString(ipp, IPP_TAG_OPERATION, IPP_TAG_NAME, "job-name", nullptr,
                         title.constData());
            cups_option_t* options = nullptr;
            int count = 0;
            for (const auto& [name, value] : request.options)
                count = cupsAddOption(name.toUtf8().constData(), value.toUtf8().constData(), count,
                                      &options);
            cupsEncodeOptions2(ipp, count, options, IPP_TAG_OPERATION);
            cupsEncodeOptions2(ipp, count, options, IPP_TAG_JOB);
            cupsFreeOptions(count, options);
        });
    ipp_attribute_t* id =
        answer ? ippFindAttribute(answer.get(), "job-id", IPP_TAG_INTEGER) : nullptr;
    return id ? ippGetInteger(id, 0) : 0;
}

// The document of job `jobId`, read from `file`, written part by part, and
// the print system's answer to all of it; false, with `reason` set, when it
// did not take it all.
bool SendDocument(Connection& connection, const QueuePlace& place, const QByteArray& queue,
                  int jobId, const QByteArray& title, QFile& file, QString& reason) {
    http_t* http = connection.http();
    connection.Begin();
    bool sent = cupsStartDocument(http, queue.constData(), jobId, title.constData(),
                                  CUPS_FORMAT_PDF, 1) == HTTP_STATUS_CONTINUE;
    for (QByteArray part; sent && !(part = file.read(kPartBytes)).isEmpty();) {
        connection.Begin();
        sent = cupsWriteRequestData(http, part.constData(), static_cast<size_t>(part.size())) ==
               HTTP_STATUS_CONTINUE;
    }
    // A document that could not be read to its end is never finished.
    if (file.error() != QFileDevice::NoError) {
        reason = file.errorString();
        return false;
    }
    // The answer itself, not cupsFinishDocument's status: when the last
    // write finds the connection gone, that status is the one of the
    // request before.
    IppMessage answer;
    if (sent) {
        connection.Begin();
        answer.reset(cupsGetResponse(http, place.resource.constData()));
    }
    if (answer && Succeeded(ippGetStatusCode(answer.get())))
        return true;
    reason = FailureReason(http);
    return false;
}

// libcups says that there is no default destination whatever kept it from
// the server's (an answer that is no IPP message included): the server is
// asked once more, and an error of its own is what is said. Otherwise
// there is indeed no printer to print on, for libcups's reason (the user's
// default names a queue that is gone, or the server has none).
void WhyNoDefault(Connection& connection, PrintDestination& destination) {
    ipp_t* request = ippNewRequest(IPP_OP_CUPS_GET_DEFAULT);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr,
                 cupsUser());
    connection.Begin();
    const IppMessage answer(cupsDoRequest(connection.http(), request, "/"));
    const ipp_status_t status = cupsLastError();
    destination.outcome = connection.Failure();
    if (destination.outcome != PrintOutcome::Refused)
        return;
    if (Succeeded(status) || status == IPP_STATUS_ERROR_NOT_FOUND) {
        destination.outcome = PrintOutcome::NoPrinter;
        return;
    }
    destination.reason = FailureReason(connection.http());
}

} // namespace

int PrintServer::DefaultWaitMs() {
    const int seconds = qEnvironmentVariableIntValue("MARQUILLO_PRINT_WAIT");
    return seconds > 0 ? std::min(seconds, kLongestWaitSeconds) * 1000 : kDefaultWaitMs;
}

PrintDestination DefaultPrintDestination(const PrintServer& server) {
    PrintDestination destination;
    Connection connection(server);
    if (!connection.http()) {
        destination.outcome = connection.Failure();
        return destination;
    }
    connection.Begin();
    cups_dest_t* found = cupsGetNamedDest(connection.http(), nullptr, nullptr);
    if (!found) {
        destination.reason = FailureReason(connection.http());
        destination.outcome = connection.Failure();
        if (destination.outcome == PrintOutcome::Refused &&
            cupsLastError() == IPP_STATUS_ERROR_NOT_FOUND)
            WhyNoDefault(connection, destination);
        return destination;
    }
    destination.name = QString::fromUtf8(found->name);
    cupsFreeDests(1, found);
    destination.outcome =
        ReadPaper(connection, destination) ? PrintOutcome::Done : PrintOutcome::NoAnswer;
    return destination;
}

PrintJobResult SubmitPrintJob(const PrintServer& server, const PrintJobRequest& request) {
    PrintJobResult result;
    QFile file(request.file);
    if (!file.open(QIODevice::ReadOnly)) {
        result.outcome = PrintOutcome::Unsent;
        result.reason = file.errorString();
        return result;
    }
    Connection connection(server);
    if (!connection.http()) {
        result.outcome = connection.Failure();
        return result;
    }
    const QByteArray queue = request.queue.toUtf8();
    const QueuePlace place = PlaceOf(queue);
    result.jobId = CreateJob(connection, place, request);
    if (result.jobId == 0) {
        result.outcome = connection.Failure();
        result.reason = FailureReason(connection.http());
        return result;
    }
    const CancelledOnQuit cancelledOnQuit(server, place, result.jobId);
    if (SendDocument(connection, place, queue, result.jobId, request.title.toUtf8(), file,
                     result.reason)) {
        result.outcome = PrintOutcome::Done;
        return result;
    }
    result.outcome =
        file.error() != QFileDevice::NoError ? PrintOutcome::Unsent : connection.Failure();
    // A job that is not whole is not left waiting in the queue; a silent
    // server is not waited for once more.
    if (result.outcome != PrintOutcome::NoAnswer)
        Cancel(connection, place, result.jobId);
    return result;
}

} // namespace platform
