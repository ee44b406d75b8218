// Every counter field shows, at every moment, the number that the next stamp
// prints: the toolbar of each document window, the document list and the
// stamp editor, whatever moved the counter and in whichever window, another
// run on the same data folder included. Each check takes the fields' texts,
// then stamps and compares them with the number the stamp printed.

#include "../docwindow/DocWindowTestSupport.h"
#include "ProgramProcess.h"

#include "common/CounterNotice.h"
#include "common/CounterRange.h"
#include "core/ExitCode.h"
#include "doclist/wTheDocList.h"
#include "document/DocumentModel.h"
#include "docwindow/wReNumberStamps.h"
#include "platform/sql/RowSet.h"
#include "platform/sql/SqlDatabase.h"
#include "stampeditor/wStamps.h"
#include "storage/DB.h"
#include "storage/DB_Shared.h"
#include "windowkit/CounterField.h"

#include <QComboBox>
#include <QLineEdit>
#include <QStyle>
#include <QTemporaryDir>

#include <functional>

namespace {

using namespace dwtest;

class CounterFields : public DocWindowTest {
protected:
    void SetUp() override {
        DocWindowTest::SetUp();
        blue = AddPreset(8, QStringLiteral("Blue"), 0x000000C0u);
        // A size of its own the database knows, so that a command-line run
        // composes it too.
        blue->FinalPicSize = QStringLiteral("36mm x 12mm");
        ASSERT_NO_FATAL_FAILURE(StartLibrary({preset.get(), blue.get()}));
        ASSERT_TRUE(other.Connect(DB_Shared::DBPath(), DB_Shared::DatabaseKey()));
        a = &open(writePlain(40));
        b = &open(writePlain(4));
    }
    void TearDown() override {
        if (list) {
            list->RemoveAllDoc();
            delete list.data();
        }
        delete editor.data();
        other.Close();
        DocWindowTest::TearDown();
    }

    // The number stamp one page prints on window A's last page.
    qint64 StampInA() {
        const int last = a->doc().pageCount() - 1;
        stampPage(*a, last + 1);
        return stamps(*a, last).ThePictures.back()->TheCounter;
    }
    // The counter fields open now, by name.
    std::vector<std::pair<const char*, QLineEdit*>> Fields() const {
        std::vector<std::pair<const char*, QLineEdit*>> fields = {{"window A", a->LCounter},
                                                                  {"window B", b->LCounter}};
        if (list)
            fields.emplace_back("document list", list->TFCounter());
        if (editor)
            fields.emplace_back("stamp editor", editor->TFCounter);
        return fields;
    }
    // Every field shows the number that the next stamp prints.
    void ExpectFieldsShowTheNextStamp(const std::string& act) {
        std::vector<std::pair<const char*, QString>> shown;
        for (const auto& [name, field] : Fields())
            shown.emplace_back(name, field->text());
        const QString printed = QString::number(StampInA());
        for (const auto& [name, text] : shown)
            EXPECT_EQ(text.toStdString(), printed.toStdString()) << act << ": " << name;
    }
    // After another run moved the stored counter: the fields show the
    // number it leaves once the database write reaches this program.
    void WaitForTheFieldsToShow(qint64 number) {
        EXPECT_TRUE(WaitUntil([&] {
            for (const auto& [name, field] : Fields()) {
                if (field->text() != QString::number(number))
                    return false;
            }
            return true;
        }));
    }
    // Another run stores `counter` for the current preset.
    void StoreElsewhere(qint64 counter) {
        ASSERT_TRUE(other.SQLExecute(QStringLiteral("update Stamps set Counter = ? where Id = ?"),
                                     {counter, StampyModule_Shared::TheCurrentStamp->ID}));
    }
    // Every counter field of the program, the document list and the stamp
    // editor open.
    void OpenEveryField() {
        list = new wTheDocList(app, app);
        list->show();
        editor = wStamps::instance(app, app);
    }
    qint64 Stored(const Stampy& of) {
        return other.SQLSelect(QStringLiteral("select Counter from Stamps where Id = ?"), {of.ID})
            ->IntegerValue(1);
    }
    void Renumber(wMain& window, const Stampy& of, const QString& counter) {
        QPointer<wReNumberStamps> dialog = new wReNumberStamps(&window);
        dialog->show();
        dialog->PMStamps->setCurrentIndex(dialog->PMStamps->findData(of.ID));
        dialog->TFFrom->setText(QStringLiteral("1"));
        dialog->TFTo->setText(QString::number(window.doc().pageCount()));
        dialog->TFCounter->setText(counter);
        dialog->PBOk_Action();
        EXPECT_TRUE(WaitUntil([&] { return dialog.isNull(); }));
    }
    void Choose(wMain& window, const Stampy& chosen) {
        window.CCTampon_ActionMenu(chosen.ID, chosen.StampyName);
    }

    std::shared_ptr<Stampy> blue;
    platform::SqlDatabase other;
    wMain* a = nullptr;
    wMain* b = nullptr;
    QPointer<wTheDocList> list;
    QPointer<wStamps> editor;
};

} // namespace

// Renumbering the stamps of a preset that is not the current one leaves the
// current preset's number in the toolbar: the number its next stamp prints.
TEST_F(CounterFields, RenumberingAnotherPresetLeavesTheCurrentOnesNumber) {
    Choose(*a, *blue);
    stampPage(*a, 1);
    stampPage(*a, 2);
    Choose(*a, *preset);
    Renumber(*a, *blue, QStringLiteral("20"));
    EXPECT_EQ(blue->Counter, 22);
    EXPECT_EQ(stamps(*a, 1).ThePictures.back()->TheCounter, 21);
    EXPECT_EQ(a->LCounter->text(), QStringLiteral("5"));
    EXPECT_EQ(app.Pref_Counter, 5);
    ExpectFieldsShowTheNextStamp("the renumbering");
    EXPECT_EQ(a->LCounter->text(), QStringLiteral("6"));
}

// Acts that move the counter in another window, or in another run: every
// field follows at once (another run's, once its write reaches this
// program), with no window activated.
TEST_F(CounterFields, EveryFieldFollowsWhatMovesTheCounterAnywhere) {
    list = new wTheDocList(app, app);
    list->AddFiles({writePlain(2)});
    list->show();
    editor = wStamps::instance(app, app);
    QTemporaryDir out;
    const struct {
        const char* act;
        std::function<void()> run;
        bool elsewhere = false; // through the database, from another connection
    } acts[] = {
        {"window B stamps a page", [&] { stampPage(*b, 1); }},
        {"window B stamps the following pages", [&] { EXPECT_EQ(b->StampFollowingPages(), 3); }},
        {"a click on window B's page",
         [&] {
             EXPECT_TRUE(b->MyMacPdfCC()
                             ->CreateNewPic(0, 0, 2, 0, 0, QRectF(100, 10, 40, 20), 0)
                             .has_value());
         }},
        {"window B undoes its last stamp",
         [&] { EXPECT_TRUE(b->doc().TheUndoManager().UndoAction()); }},
        {"window B renumbers its stamps", [&] { Renumber(*b, *preset, QStringLiteral("100")); }},
        {"the user types a counter in window B", [&] { typeCounter(*b, QStringLiteral("140")); }},
        {"the document list stamps", [&] { list->BStampAction(); }},
        {"the user types a counter in the document list",
         [&] { KeyInput::TypeOver(*list->TFCounter(), QStringLiteral("160")); }},
        {"the user types a counter in the stamp editor",
         [&] { KeyInput::TypeOver(*editor->TFCounter, QStringLiteral("180")); }},
        {"window B chooses another preset", [&] { Choose(*b, *blue); }},
        {"another run takes numbers",
         [&] {
             ASSERT_TRUE(other.SQLExecute(
                 QStringLiteral("update Stamps set Counter = Counter + 7 where Id = ?"),
                 {blue->ID}));
         },
         true},
        {"a command-line run",
         [&] {
             // Past the first launch, counting as this program does.
             ASSERT_TRUE(other.SQLExecute(
                 QStringLiteral("update Prefs set IncrementAuto = 1, Pref_FirstLaunch = 1")));
             const programtest::Result run =
                 programtest::Run({writePlain(3), QStringLiteral("--t"), QStringLiteral("1-3"),
                                   QStringLiteral("--d"), out.filePath(QStringLiteral("out.pdf")),
                                   QStringLiteral("--s"), QString::number(blue->ID)},
                                  programtest::Environment(home.path(), DB_Shared::DatabaseKey()));
             ASSERT_TRUE(run.ended);
             EXPECT_EQ(run.exitCode, static_cast<int>(ExitCode::Success)) << run.err.toStdString();
         },
         true},
    };
    for (const auto& act : acts) {
        act.run();
        if (act.elsewhere)
            WaitForTheFieldsToShow(Stored(*StampyModule_Shared::TheCurrentStamp));
        ExpectFieldsShowTheNextStamp(act.act);
    }
}

// A next number of 0 is shown as 0, never as an empty field.
TEST_F(CounterFields, ANextNumberOfZeroIsShown) {
    Choose(*a, *preset);
    preset->Counter = 0;
    QLineEdit field;
    auto* shown = new CounterField(app, field); // owned by the field
    shown->Show();
    EXPECT_EQ(field.text(), QStringLiteral("0"));
}

// In each field, after another run stored a higher counter, the user types 12
// over what the field shows: every field reads 12 and the next stamp prints
// 12, also when another run stores again while the field holds what the user
// typed (the notice of that write reaches the fields as the database watch
// would bring it).
TEST_F(CounterFields, ACounterTypedOverAnotherRunsIsTheOneStamped) {
    OpenEveryField();
    for (const bool writtenAfter : {false, true}) {
        for (const auto& [name, field] : Fields()) {
            const std::string act = std::string("typed in ") + name +
                                    (writtenAfter ? ", another run stores after" : "");
            const qint64 higher = Stored(*preset) + 40;
            StoreElsewhere(higher);
            WaitForTheFieldsToShow(higher);
            KeyInput::TypeOver(*field, QStringLiteral("12"));
            EXPECT_EQ(field->text().toStdString(), "12") << act;
            if (writtenAfter) {
                StoreElsewhere(higher + 7);
                CounterNotice::Program().Tell();
            }
            ExpectFieldsShowTheNextStamp(act);
        }
    }
}

// A counter of more than nine digits, stored by another run or typed, shows
// whole in every field and is the one stamped; the widest counter fits in
// each field.
TEST_F(CounterFields, ACounterOfMoreThanNineDigitsShowsWholeAndIsStamped) {
    OpenEveryField();
    StoreElsewhere(2026000001);
    WaitForTheFieldsToShow(2026000001);
    ExpectFieldsShowTheNextStamp("a stored 2026000001");
    for (const auto& [name, field] : Fields()) {
        KeyInput::TypeOver(*field, QStringLiteral("2026000001"));
        EXPECT_EQ(field->text().toStdString(), "2026000001") << name;
        ExpectFieldsShowTheNextStamp(std::string("2026000001 typed in ") + name);
    }
    const QString widest = QString::number(CounterRange::kHighest);
    for (const auto& [name, field] : Fields()) {
        KeyInput::TypeOver(*field, widest + QStringLiteral("9"));
        EXPECT_EQ(field->text().toStdString(), widest.toStdString()) << name;
        const int frame = field->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, field);
        const int room = field->contentsRect().width() - field->textMargins().left() -
                         field->textMargins().right() - 4 - 2 * frame; // QLineEdit's margins
        EXPECT_LE(field->fontMetrics().horizontalAdvance(widest), room) << name;
    }
}
