#pragma once

// A print server of the test's own on 127.0.0.1, speaking as much IPP as a
// print job needs: the default destination and its attributes, a job's
// creation, its document, its cancellation. It stands for one queue,
// "Office", on A5 paper, and behaves as the test sets it: taking jobs,
// refusing them, cutting a document's transfer off, or accepting
// connections and never answering, asking for a password, answering
// garbage, or holding a document's transfer (and then staying silent). It
// records each job created, each document taken and each job cancelled, on
// any connection. Each connection is served on a thread of its own (libcups
// opens one of its own beside the program's for some lookups); the
// destructor stops them all.

#include <QByteArray>
#include <QString>

#include <atomic>
#include <condition_variable>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

namespace testsupport {

class IppStandIn {
public:
    enum class Behaviour {
        Accepting,       // takes every job for its queue
        NotAccepting,    // answers server-error-not-accepting-jobs to a job's creation
        CutsTransfer,    // closes the connection halfway through a document
        Silent,          // accepts connections, reads nothing, answers nothing
        NoDefault,       // has no default destination
        AsksForPassword, // answers every request that it needs authentication (401)
        Garbage,         // answers every request with bytes that are no IPP message
        HoldsDocument,   // takes a job's creation, then stops reading once its document begins
        // As HoldsDocument, and once it holds a document, it accepts
        // connections and never answers on them (Silent).
        HoldsDocumentThenSilent,
    };
    // What it says when it refuses a job, in its status message.
    static constexpr const char* kRefusal = "Queue \"Office\" is out of service";
    // Its paper, A5, and the margins its printer cannot print on, in
    // hundredths of a millimetre.
    static constexpr int kPaperWidth = 14800, kPaperLength = 21000, kMargin = 635;

    explicit IppStandIn(Behaviour behaviour = Behaviour::Accepting);
    ~IppStandIn();
    IppStandIn(const IppStandIn&) = delete;
    IppStandIn& operator=(const IppStandIn&) = delete;

    // "127.0.0.1:<port>", as CUPS_SERVER names a server.
    QString Address() const;

    // The operation attributes and job attributes of each job created, by
    // name, each value as text (integers in decimal, booleans as
    // "true"/"false", several values joined by ",").
    std::vector<std::map<QByteArray, QByteArray>> Jobs() const;
    // The documents taken whole, in order.
    std::vector<QByteArray> Documents() const;
    // The numbers of the jobs cancelled, in order.
    std::vector<int> Cancelled() const;
    // For HoldsDocument(ThenSilent): waits until a document began to come and is held,
    // at most `boundMs`; false when none came.
    bool WaitUntilHolding(int boundMs) const;

private:
    void Serve();
    void Converse(int client);
    void Hold();

    const Behaviour behaviour_;
    int listener_ = -1;
    int port_ = 0;
    std::atomic<bool> stopping_{false};
    std::vector<int> clients_; // the connections being served
    std::vector<std::thread> conversations_;
    mutable std::mutex mutex_;
    std::vector<std::map<QByteArray, QByteArray>> jobs_;
    std::vector<QByteArray> documents_;
    std::vector<int> cancelled_;
    std::vector<int> held_; // the connections a silent server keeps
    bool holding_ = false;  // a document is held (HoldsDocument)
    mutable std::condition_variable changed_;
    std::thread thread_;
};

} // namespace testsupport
