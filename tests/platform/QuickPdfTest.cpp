// The page library module of the twin page view: what the program runs with
// is the empty backend, which answers every operation with 0, nothing or ""
// whatever it is asked, and the module values start at 0 or empty.

#include "platform/quickpdf/QuickPdf.h"

#include <gtest/gtest.h>

#include <QVariant>

#include <functional>

namespace {

// Runs a table of calls over a range of arguments and judges each result by the type it comes back
// as. The module's backend is shared state, so this needs the empty one to be in place when it
// starts.
TEST(QuickPdfEmptyBackend, EveryOperationGivesZeroNothingOrEmpty) {
    // The pointer form of the cast gives null for another backend instead of throwing, and the
    // fatal check then stops the test before the table is run.
    ASSERT_NE(dynamic_cast<QuickPdf::EmptyBackend*>(&QuickPdf::CurrentBackend()), nullptr);
    // Read before the calls below, so that nothing this test does can have set them.
    EXPECT_EQ(QuickPdf::InstanceID, 0);
    EXPECT_EQ(QuickPdf::View, 0);
    EXPECT_TRUE(QuickPdf::QPDFErrCode.isEmpty());

    const struct {
        const char* name;
        // Wrapping each result in a QVariant lets operations that return numbers, text or bytes
        // share one table; rows whose operation takes no argument ignore it.
        std::function<QVariant(int)> call;
    } cases[] = {
        {"QPDFRenderPageToString",
         [](int a) { return QVariant(QuickPdf::QPDFRenderPageToString(a, a, 1, 48)); }},
        {"QPDFSelectPage", [](int a) { return QVariant(QuickPdf::QPDFSelectPage(a, a)); }},
        {"QPdfMovePage", [](int a) { return QVariant(QuickPdf::QPdfMovePage(a)); }},
        {"QPdfPageRotation", [](int) { return QVariant(QuickPdf::QPdfPageRotation()); }},
        {"QPdfOutlineGetFirst", [](int) { return QVariant(QuickPdf::QPdfOutlineGetFirst()); }},
        {"QPdfOutlineGetFirstChild",
         [](int a) { return QVariant(QuickPdf::QPdfOutlineGetFirstChild(a)); }},
        {"QPdfOutlineGetNext", [](int a) { return QVariant(QuickPdf::QPdfOutlineGetNext(a)); }},
        {"QPdfOutlineGetPrev", [](int a) { return QVariant(QuickPdf::QPdfOutlineGetPrev(a)); }},
        {"QPdfOutlineTitle", [](int a) { return QVariant(QuickPdf::QPdfOutlineTitle(a)); }},
        {"QPdfOutlineDest", [](int a) { return QVariant(QuickPdf::QPdfOutlineDest(a)); }},
        {"QPdfGetDestPage", [](int a) { return QVariant(QuickPdf::QPdfGetDestPage(a)); }},
        {"QpdfOutLineGetActionId",
         [](int a) { return QVariant(QuickPdf::QpdfOutLineGetActionId(a)); }},
        {"GetActionId", [](int a) { return QVariant(QuickPdf::GetActionId(a)); }},
        {"QpdfGetActionDest", [](int a) { return QVariant(QuickPdf::QpdfGetActionDest(a)); }},
        {"QPdfStringError_", [](int a) { return QVariant(QuickPdf::QPdfStringError_(a)); }},
        {"thread's render",
         [](int a) {
             // Goes through OpenForThread rather than the module's functions, so the backend given
             // to a thread is held to the same rule.
             return QVariant(
                 QuickPdf::CurrentBackend().OpenForThread()->QPDFRenderPageToString(a, a, 1, 48));
         }},
    };
    for (const auto& c : cases) {
        // An operation that echoed its argument would pass with 0 alone; the other values show it.
        for (int argument : {-9001, -9000, -1, 0, 1, 2, 1000}) {
            SCOPED_TRACE(std::string(c.name) + " " + std::to_string(argument));
            const QVariant result = c.call(argument);
            switch (result.typeId()) {
            case QMetaType::Int:
                EXPECT_EQ(result.toInt(), 0);
                break;
            case QMetaType::QString:
                EXPECT_TRUE(result.toString().isEmpty());
                break;
            case QMetaType::QByteArray:
                EXPECT_TRUE(result.toByteArray().isEmpty());
                break;
            default:
                // Without this, a result of a type not listed above would pass unchecked.
                ADD_FAILURE() << "unexpected result type";
            }
        }
    }
}

TEST(QuickPdfModule, TheOpenErrorTextAndTheBackendSwap) {
    EXPECT_EQ(QuickPdf::kQPDFOpenError(), "Unable to open the document");

    // Overrides a single operation with a value the empty backend never gives, so 90 or 0 tells
    // which backend answered.
    struct Counting : QuickPdf::Backend {
        int QPdfPageRotation() override { return 90; }
    };
    // SetBackend hands back the backend it displaces; it is kept here for the last line.
    auto previous = QuickPdf::SetBackend(std::make_unique<Counting>());
    EXPECT_EQ(QuickPdf::QPdfPageRotation(), 90);
    // Null puts the empty backend back.
    auto replaced = QuickPdf::SetBackend(nullptr);
    EXPECT_EQ(QuickPdf::QPdfPageRotation(), 0);
    // The displaced backend is now owned by the caller, so it can still be looked at.
    EXPECT_NE(dynamic_cast<Counting*>(replaced.get()), nullptr);
    // The checks above are not fatal, so a failed one still reaches this line and later tests get
    // the first backend back.
    QuickPdf::SetBackend(std::move(previous));
}

} // namespace
