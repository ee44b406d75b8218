// The print system through its platform layer, on a print server of the
// test's own: a job is done only when the server took all of it; a refusal,
// a queue that does not exist, a transfer cut off and a silence each come
// back as what they are, with the server's own words; the default
// destination comes with its paper and margins.

#include "platform/print/PrintJob.h"
#include "IppStandIn.h"
#include "ScopedEnv.h"
#include "TestFiles.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <optional>

using platform::PrintOutcome;
using testsupport::IppStandIn;
using Behaviour = testsupport::IppStandIn::Behaviour;

namespace {

// A wait that a silent server runs out quickly; servers that answer get the
// program's own.
constexpr int kShortWaitMs = 500;

platform::PrintServer On(const IppStandIn& server, bool silent) {
    return {server.Address(), silent ? kShortWaitMs : platform::PrintServer::DefaultWaitMs()};
}

} // namespace

TEST(PrintJob, AJobIsDoneOnlyWhenThePrintSystemTookAllOfIt) {
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("job.pdf"));
    // Several parts long, so that a transfer cut off stops half-way.
    const QByteArray document = "%PDF-1.4\n" + QByteArray(600 * 1024, 'x');
    testsupport::WriteFile(file, document);
    const struct {
        const char* what;
        Behaviour behaviour;
        const char* queue;
        PrintOutcome outcome;
        const char* reason;
    } rows[] = {
        {"taken", Behaviour::Accepting, "Office", PrintOutcome::Done, ""},
        {"refused", Behaviour::NotAccepting, "Office", PrintOutcome::Refused, IppStandIn::kRefusal},
        {"no such queue", Behaviour::Accepting, "Gone", PrintOutcome::Refused, "does not exist"},
        {"cut off", Behaviour::CutsTransfer, "Office", PrintOutcome::Refused, ""},
        {"silent", Behaviour::Silent, "Office", PrintOutcome::NoAnswer, ""},
        {"asks for a password", Behaviour::AsksForPassword, "Office", PrintOutcome::NeedsPassword,
         ""},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        const IppStandIn server(row.behaviour);
        const platform::PrintJobRequest request{
            QString::fromUtf8(row.queue),
            QStringLiteral("Report.pdf"),
            file,
            {{QStringLiteral("copies"), QStringLiteral("2")},
             {QStringLiteral("sides"), QStringLiteral("two-sided-long-edge")}}};
        const platform::PrintJobResult result =
            platform::SubmitPrintJob(On(server, row.behaviour == Behaviour::Silent), request);
        EXPECT_EQ(result.outcome, row.outcome);
        EXPECT_TRUE(result.reason.contains(QLatin1String(row.reason)))
            << result.reason.toStdString();
        const bool taken = row.outcome == PrintOutcome::Done;
        if (row.outcome == PrintOutcome::Refused) {
            EXPECT_FALSE(result.reason.isEmpty());
        }
        EXPECT_EQ(server.Documents(),
                  taken ? std::vector<QByteArray>{document} : std::vector<QByteArray>{});
        // A job created and then not taken whole does not stay in the queue.
        const bool created = taken || row.behaviour == Behaviour::CutsTransfer;
        ASSERT_EQ(server.Jobs().size(), created ? 1u : 0u);
        EXPECT_EQ(server.Cancelled(), created && !taken ? std::vector<int>{1} : std::vector<int>{});
        if (!created)
            continue;
        std::map<QByteArray, QByteArray> job = server.Jobs()[0];
        EXPECT_EQ(job["job-name"], "Report.pdf");
        EXPECT_EQ(job["copies"], "2");
        EXPECT_EQ(job["sides"], "two-sided-long-edge");
    }
    // Without a print server, there is nothing to print on.
    const platform::PrintJobRequest request{
        QStringLiteral("Office"), QStringLiteral("Report.pdf"), file, {}};
    EXPECT_EQ(platform::SubmitPrintJob({dir.filePath(QStringLiteral("none.sock")), 30000}, request)
                  .outcome,
              PrintOutcome::NoPrinter);
}

TEST(PrintJob, TheDefaultDestinationComesWithItsPaperAndMargins) {
    // The user's own choice of destination, if any, stays out of the test.
    const testsupport::ScopedEnv printer("PRINTER");
    const testsupport::ScopedEnv lpdest("LPDEST");
    // A failure comes with the print system's reason: a user's default that
    // names a queue that is gone, an answer that is no IPP message.
    const struct {
        const char* what;
        Behaviour behaviour;
        const char* userDefault;
        PrintOutcome outcome;
        const char* name;
        const char* reason;
    } rows[] = {
        {"a default", Behaviour::Accepting, "", PrintOutcome::Done, "Office", ""},
        {"the user's default", Behaviour::NoDefault, "Office", PrintOutcome::Done, "Office", ""},
        {"none", Behaviour::NoDefault, "", PrintOutcome::NoPrinter, "", "No default destination"},
        {"the user's default is gone", Behaviour::Accepting, "Gone", PrintOutcome::NoPrinter, "",
         "LPDEST environment variable names default destination that does not exist"},
        {"garbage", Behaviour::Garbage, "", PrintOutcome::Refused, "",
         "its answer could not be read"},
        {"silent", Behaviour::Silent, "", PrintOutcome::NoAnswer, "", ""},
        {"asks for a password", Behaviour::AsksForPassword, "", PrintOutcome::NeedsPassword, "",
         ""},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        const IppStandIn server(row.behaviour);
        std::optional<testsupport::ScopedEnv> userDefault;
        if (*row.userDefault)
            userDefault.emplace("LPDEST", QString::fromUtf8(row.userDefault));
        const platform::PrintDestination destination =
            platform::DefaultPrintDestination(On(server, row.behaviour == Behaviour::Silent));
        EXPECT_EQ(destination.outcome, row.outcome) << destination.reason.toStdString();
        EXPECT_EQ(destination.name, QString::fromUtf8(row.name));
        EXPECT_TRUE(destination.reason.contains(QLatin1String(row.reason)))
            << destination.reason.toStdString();
        if (row.outcome == PrintOutcome::Refused) {
            EXPECT_FALSE(destination.reason.isEmpty());
            EXPECT_FALSE(destination.reason.contains(QLatin1String("No default destination")))
                << destination.reason.toStdString();
        }
        if (row.outcome != PrintOutcome::Done)
            continue;
        EXPECT_EQ(destination.media, QStringLiteral("iso_a5_148x210mm"));
        // A5, and a quarter inch on every edge, in points.
        EXPECT_NEAR(destination.paper.width(), 419.53, 0.01);
        EXPECT_NEAR(destination.paper.height(), 595.28, 0.01);
        for (double edge : {destination.margins.left(), destination.margins.top(),
                            destination.margins.right(), destination.margins.bottom()})
            EXPECT_NEAR(edge, 18.0, 0.01);
    }
    QTemporaryDir dir;
    EXPECT_EQ(platform::DefaultPrintDestination({dir.filePath(QStringLiteral("none.sock")), 30000})
                  .outcome,
              PrintOutcome::NoPrinter);
}

// MARQUILLO_PRINT_WAIT gives the wait in whole seconds, at most a day; a
// value that is no positive number leaves the program's own 30 s.
TEST(PrintJob, TheWaitIsTheSecondsAskedForUpToADay) {
    const struct {
        const char* value;
        int waitMs;
    } rows[] = {
        {"3", 3000},
        {"0", 30000},
        {"-4", 30000},
        {"soon", 30000},
        {"86400", 86400000},
        {"4294968", 86400000},
        {"2147483647", 86400000},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.value);
        const testsupport::ScopedEnv wait("MARQUILLO_PRINT_WAIT", QString::fromLatin1(row.value));
        EXPECT_EQ(platform::PrintServer::DefaultWaitMs(), row.waitMs);
    }
}
