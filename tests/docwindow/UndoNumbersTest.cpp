// Undo and redo never give a number back: a stamp they take off keeps its
// number out of use, a stamp they bring back is shown once (the later stamps
// that took its number since are pushed on, and a number that another window
// or the document list took meanwhile is not shown again) and the counter
// moves on past it, in the window and in the database. Checked on the cases a
// user meets and on random sequences of two windows' commands mixed with the
// document list's runs and command-line runs on the same data folder.

#include "DocWindowTestSupport.h"

#include "MouseInput.h"
#include "common/CounterRange.h"
#include "doclist/DocLB.h"
#include "doclist/IndexChoices.h"
#include "doclist/wTheDocList.h"
#include "document/DocumentStamping.h"
#include "docwindow/wReNumberStamps.h"
#include "engine/Marquillo.h"
#include "platform/sql/RowSet.h"
#include "platform/sql/SqlDatabase.h"
#include "storage/DB.h"
#include "storage/DB_Shared.h"

#include <QComboBox>
#include <QDir>
#include <QStringList>

#include <map>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

namespace {

using namespace dwtest;

class UndoNumbers : public DocWindowTest {
protected:
    void SetUp() override {
        DocWindowTest::SetUp();
        other = AddPreset(0, QStringLiteral("Blue"), 0x000000C0u);
        ASSERT_NO_FATAL_FAILURE(StartLibrary({preset.get(), other.get()}));
        runInput = writePlain(2, 100, 100);
        // Another run has a connection of its own to the same database,
        // opened once: the key's derivation is slow under the sanitizers.
        run.ZRDB = std::make_unique<platform::SqlDatabase>();
        ASSERT_TRUE(run.ZRDB->Connect(
            QDir(home.path()).filePath(QStringLiteral("com.corvelle.Marquillo/Marquillo.db")),
            DB_Shared::DatabaseKey()));
        run.TabPosition = app.TabPosition;
        run.Pref_IncrementAuto = true;
        // Nothing here outlives the test: the writes need not reach the disk.
        for (platform::SqlDatabase* db : {app.ZRDB.get(), run.ZRDB.get()})
            ASSERT_TRUE(db->SQLExecute(QStringLiteral("pragma synchronous = off")));
    }
    void TearDown() override {
        CloseList();
        run.ZRDB.reset();
        DocWindowTest::TearDown();
    }

    // ---- The window's commands ----
    void ControlClick(wMain& window, double x, double y) {
        CCVavUdo& view = *window.MyMacPdfCC();
        const WinDisplayCanvas& canvas = *view.WinDisplayCanvas1;
        const double s = view.ScaleFactor();
        const QPoint at =
            QPoint(canvas.XPagePic(), canvas.YPagePic()) + QPoint(int(x * s), int(y * s));
        for (const auto type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease})
            MouseInput::Send(*view.WinDisplayCanvas1, type, at, Qt::LeftButton,
                             type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton,
                             Qt::ControlModifier);
    }
    void Select(wMain& window, int page, size_t index) {
        window.doc().editStamps(
            page, [&](PicturesToDraw& list) { list.ThePictures[index]->IsSelected = true; });
    }
    void Key(wMain& window, int key) { window.MyMacPdfCC()->Event_KeyDown(key, Qt::NoModifier); }
    void Renumber(wMain& window, const Stampy& chosen, qint64 from) {
        QPointer<wReNumberStamps> dialog = new wReNumberStamps(&window);
        dialog->show();
        dialog->PMStamps->setCurrentIndex(dialog->PMStamps->findData(chosen.ID));
        dialog->TFFrom->setText(QStringLiteral("1"));
        dialog->TFTo->setText(QString::number(window.doc().pageCount()));
        dialog->TFCounter->setText(QString::number(from));
        dialog->PBOk_Action();
        EXPECT_TRUE(WaitUntil([&] { return dialog.isNull(); }));
    }

    // The counter of `chosen`, in the preset and in the database.
    void SetCounter(Stampy& chosen, qint64 counter) {
        ASSERT_TRUE(app.ZRDB->SQLExecute(
            QStringLiteral("update Stamps set Counter = ? where Id = ?"), {counter, chosen.ID}));
        chosen.Counter = counter;
        chosen.StoredCounter = counter;
    }

    // ---- Another run on the same data folder ----
    // The counter the database holds for `chosen`.
    qint64 Stored(const Stampy& chosen) {
        return app.ZRDB
            ->SQLSelect(QStringLiteral("select Counter from Stamps where Id = ?"), {chosen.ID})
            ->IntegerValue(1);
    }
    // A command-line run of `chosen` over a document of two pages, in the
    // program state of another run: the numbers it printed.
    std::vector<qint64> CommandLineRun(const Stampy& chosen) {
        chosen.CopyToAppPref(run);
        Stampy own;
        EXPECT_EQ(own.SearchFromStampTable(run, chosen.ID), 0);
        DocumentOpenResult opened = DocumentModel::open(runInput, QString());
        EXPECT_TRUE(opened.model);
        if (!opened.model)
            return {};
        DocumentModel& doc = *opened.model;
        DocumentStamping stamping(run, doc);
        QString why;
        const auto taken = stamping.TakeNumbers(own, doc.pageCount(), why);
        EXPECT_TRUE(taken) << why.toStdString();
        if (!taken)
            return {};
        DocumentStamping::Batch batch;
        for (int p = 0; p < doc.pageCount(); ++p)
            batch.pages.push_back(p);
        batch.rectOf = [](int) { return QRectF(10, 10, 40, 20); };
        batch.undoable = false;
        batch.taken = taken;
        stamping.StampPages(own, batch);
        EXPECT_TRUE(stamping.EndRun(own, *taken));
        std::vector<qint64> printed;
        for (int p = 0; p < doc.pageCount(); ++p) {
            for (const auto& stamp : doc.stamps(p)->ThePictures)
                printed.push_back(stamp->TheCounter);
        }
        return printed;
    }

    // ---- What must hold ----
    // The numbers the stamps of `chosen` show, page by page.
    static std::vector<std::vector<qint64>> Shown(const DocumentModel& doc, const Stampy& chosen) {
        std::vector<std::vector<qint64>> pages;
        for (int p = 0; p < doc.pageCount(); ++p) {
            pages.emplace_back();
            for (const auto& stamp : doc.stamps(p)->ThePictures) {
                if (stamp->StampyId == chosen.ID && !stamp->IsPageNumberPic)
                    pages.back().push_back(stamp->TheCounter);
            }
        }
        return pages;
    }
    std::vector<std::vector<qint64>> Shown(wMain& window, const Stampy& chosen) {
        return Shown(window.doc(), chosen);
    }
    // Every document open in a window, the document list's included.
    std::vector<const DocumentModel*> Documents() const {
        std::vector<const DocumentModel*> docs;
        for (const QPointer<wMain>& window : windows) {
            if (window)
                docs.push_back(&window->doc());
        }
        for (int row = 0; list && row < list->DocLB()->rowCount(); ++row) {
            if (const wMain* working = list->WorkingWindowOfRow(row))
                docs.push_back(&working->doc());
        }
        return docs;
    }
    // Empty when every number of every preset is shown once in all the
    // documents open, none of them was printed by another run, and no stored
    // counter went down since the last look; else what is wrong.
    std::string Fault() {
        std::ostringstream fault;
        for (const auto& chosen : {preset, other}) {
            std::set<qint64> seen;
            for (const DocumentModel* doc : Documents()) {
                for (const auto& page : Shown(*doc, *chosen)) {
                    for (const qint64 n : page) {
                        if (!seen.insert(n).second)
                            fault << chosen->StampyName.toStdString() << " " << n << " twice; ";
                        if (runNumbers[chosen->ID].count(n) > 0)
                            fault << chosen->StampyName.toStdString() << " " << n
                                  << " also printed by another run; ";
                    }
                }
            }
            const qint64 stored = Stored(*chosen);
            if (stored < storedBefore[chosen->ID])
                fault << chosen->StampyName.toStdString() << " stored counter went from "
                      << storedBefore[chosen->ID] << " to " << stored << "; ";
            storedBefore[chosen->ID] = stored;
        }
        return fault.str();
    }
    void RunOnTheSameData(const Stampy& chosen) {
        for (const qint64 n : CommandLineRun(chosen))
            runNumbers[chosen.ID].insert(n);
    }

    // The document list, over one document of `pages` pages.
    wTheDocList& OpenList(int pages) {
        list = new wTheDocList(app, app);
        list->AddFiles({writePlain(pages, 100, 100)});
        EXPECT_EQ(list->DocLB()->rowCount(), 1);
        list->DocLB()->item(0, ::DocLB::PerPage)->setCheckState(Qt::Checked);
        list->UpdateCounter();
        return *list;
    }
    void CloseList() {
        if (!list)
            return;
        for (int row = 0; row < list->DocLB()->rowCount(); ++row) {
            if (wMain* working = list->WorkingWindowOfRow(row))
                working->setDocIsModified(false);
        }
        list->RemoveAllDoc();
        delete list.data();
    }

    std::shared_ptr<Stampy> other;
    QPointer<wTheDocList> list;
    ProgramState run; // another program on the same data folder
    QString runInput;
    std::map<qint64, std::set<qint64>> runNumbers; // by preset
    std::map<qint64, qint64> storedBefore;         // by preset
};

// The cases as a user meets them, counter 5 at the start; a command-line run
// on the same data folder afterwards prints none of the numbers shown.
TEST_F(UndoNumbers, UndoAndRedoAmongToolbarStampsShowEachNumberOnce) {
    using Pages = std::vector<std::vector<qint64>>;
    const struct {
        const char* name;
        QStringList acts;
        Pages shown;
        qint64 counter; // the next stamp's number
    } rows[] = {
        {"a click, a toolbar stamp, undo, toolbar stamps",
         {"click", "stamp 2", "undo", "stamp 3", "stamp 4"},
         {{}, {6}, {7}, {8}},
         9},
        {"a click undone, a toolbar stamp, redo",
         {"click", "undo", "stamp 2", "redo"},
         {{5}, {6}, {}, {}},
         7},
        {"toolbar, following pages, toolbar, two undos, toolbar stamps",
         {"stamp 1", "following", "stamp 1", "undo", "undo", "stamp 3", "stamp 4", "stamp 4"},
         {{5, 9}, {6}, {10}, {11, 12}},
         13},
        {"a removal undone after a toolbar stamp took the number that followed",
         {"stamp 1", "stamp 2", "stamp 3", "delete 1", "stamp 4", "undo"},
         {{5}, {6}, {7}, {8}},
         9},
        {"a removal undone after a stamp before it took its number",
         {"stamp 1", "stamp 2", "delete 2", "stamp 1", "undo"},
         {{5, 6}, {7}, {}, {}},
         8},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        SetCounter(*preset, 5);
        StampyModule_Shared::TheCurrentStamp = preset;
        preset->CopyToAppPref(app);
        storedBefore.clear();
        runNumbers.clear();
        wMain& window = open(writePlain(4, 200, 200));
        for (const QString& act : row.acts) {
            const QStringList words = act.split(' ');
            if (words[0] == QLatin1String("click"))
                ControlClick(window, 20, 20);
            else if (words[0] == QLatin1String("stamp"))
                stampPage(window, words[1].toInt());
            else if (words[0] == QLatin1String("following"))
                window.StampFollowingPages();
            else if (words[0] == QLatin1String("undo"))
                window._MenuEditUndo_Action();
            else if (words[0] == QLatin1String("redo"))
                window._MenuEditRedo_Action();
            else if (words[0] == QLatin1String("delete")) {
                Select(window, words[1].toInt() - 1, 0);
                Key(window, Qt::Key_Delete);
            }
            EXPECT_EQ(Fault(), "") << act.toStdString();
        }
        EXPECT_EQ(Shown(window, *preset), row.shown);
        EXPECT_EQ(preset->Counter, row.counter);
        EXPECT_EQ(window.LCounter->text(), QString::number(row.counter));
        RunOnTheSameData(*preset);
        EXPECT_EQ(Fault(), "") << "a command-line run afterwards";
        stampPage(window, 1);
        EXPECT_EQ(Fault(), "") << "a toolbar stamp after the run";
        window.setDocIsModified(false);
        delete &window;
    }
}

// The counter moves on past a stamp brought back: "Exhibit 100", removed,
// the removal undone, the next stamp prints 101.
TEST_F(UndoNumbers, AStampBroughtBackKeepsItsNumberAndTheNextGoesOnPastIt) {
    SetCounter(*preset, 100);
    preset->CopyToAppPref(app);
    wMain& window = open(writePlain(2, 200, 200));
    ControlClick(window, 20, 20);
    Select(window, 0, 0);
    Key(window, Qt::Key_Delete);
    EXPECT_EQ(preset->Counter, 100); // the close-up after a Delete: the number is free again
    window._MenuEditUndo_Action();
    stampPage(window, 2);
    EXPECT_EQ(Shown(window, *preset), (std::vector<std::vector<qint64>>{{100}, {101}}));
    EXPECT_EQ(Fault(), "");
}

// Two windows, or a window and the document list, share the preset's
// counter. Counter 5; A stamps pages 1 to 3 with the toolbar and deletes page
// 3's stamp (the counter goes back to 7); the other stamps and takes 7;
// A's undo brings the stamp back with a new number, never 7 again.
TEST_F(UndoNumbers, AStampBroughtBackInOneWindowDoesNotShowANumberTheOtherTook) {
    using Pages = std::vector<std::vector<qint64>>;
    const struct {
        const char* act;
        Pages a;               // what A's pages show afterwards
        std::vector<qint64> b; // what the other shows
        qint64 counter;        // the next stamp's number
    } steps[] = {
        {"A stamps pages 1 to 3", {{5}, {6}, {7}, {}}, {}, 8},
        {"A deletes page 3's stamp", {{5}, {6}, {}, {}}, {}, 7},
        {"the other stamps", {{5}, {6}, {}, {}}, {7}, 8},
        {"A undoes", {{5}, {6}, {8}, {}}, {7}, 9},
        {"A redoes", {{5}, {6}, {}, {}}, {7}, 9},
        {"A undoes again", {{5}, {6}, {8}, {}}, {7}, 9},
        {"the other stamps again", {{5}, {6}, {8}, {}}, {7, 9}, 10},
    };
    for (const bool theList : {false, true}) {
        SCOPED_TRACE(theList ? "the document list" : "window B");
        SetCounter(*preset, 5);
        StampyModule_Shared::TheCurrentStamp = preset;
        preset->CopyToAppPref(app);
        storedBefore.clear();
        wMain& a = open(writePlain(4, 200, 200));
        wMain* b = theList ? nullptr : &open(writePlain(2, 200, 200));
        if (theList)
            OpenList(1);
        int otherStamps = 0;
        for (const auto& step : steps) {
            const std::string act = step.act;
            if (act == "A stamps pages 1 to 3") {
                for (int page : {1, 2, 3})
                    stampPage(a, page);
            } else if (act == "A deletes page 3's stamp") {
                Select(a, 2, 0);
                Key(a, Qt::Key_Delete);
            } else if (act.rfind("the other stamps", 0) == 0) {
                if (b)
                    stampPage(*b, 1 + otherStamps);
                else
                    list->BStampAction(); // on its one page
                ++otherStamps;
            } else if (act.rfind("A undoes", 0) == 0) {
                a._MenuEditUndo_Action();
            } else if (act == "A redoes") {
                a._MenuEditRedo_Action();
            }
            const DocumentModel& otherDoc = b ? b->doc() : list->WorkingWindowOfRow(0)->doc();
            std::vector<qint64> shown;
            for (const auto& page : Shown(otherDoc, *preset))
                shown.insert(shown.end(), page.begin(), page.end());
            EXPECT_EQ(Shown(a, *preset), step.a) << act;
            EXPECT_EQ(shown, step.b) << act;
            EXPECT_EQ(preset->Counter, step.counter) << act;
            EXPECT_EQ(Fault(), "") << act;
        }
        EXPECT_TRUE(alerts.isEmpty()) << alerts.join('\n').toStdString();
        a.setDocIsModified(false);
        delete &a;
        if (b) {
            b->setDocIsModified(false);
            delete b;
        }
        CloseList();
    }
}

// A stamp that cannot take a new number stays away, and the user is told
// that it could not be brought back, and why.
TEST_F(UndoNumbers, AnUndoThatCannotTakeANumberSaysTheStampCouldNotBeBroughtBack) {
    SetCounter(*preset, 5);
    preset->CopyToAppPref(app);
    wMain& a = open(writePlain(3, 200, 200));
    wMain& b = open(writePlain(1, 200, 200));
    for (int page : {1, 2, 3})
        stampPage(a, page);
    Select(a, 2, 0);
    Key(a, Qt::Key_Delete);
    stampPage(b, 1); // takes 7
    // The database refuses to store any counter past 8.
    ASSERT_TRUE(app.ZRDB->SQLExecute(
        QStringLiteral("create trigger refuse before update of Counter on Stamps "
                       "when new.Counter > 8 begin select raise(abort, 'the disk is full'); end")));
    app.messages.clear();
    a._MenuEditUndo_Action();
    EXPECT_EQ(Shown(a, *preset), (std::vector<std::vector<qint64>>{{5}, {6}, {}}));
    ASSERT_EQ(app.messages.size(), 1);
    EXPECT_EQ(app.messages[0].toStdString(),
              "The stamp could not be brought back, as no number could be taken for it from the "
              "database: the disk is full.");
    EXPECT_EQ(Fault(), "");
    // Once the database takes the number, the undo brings the stamp back.
    ASSERT_TRUE(app.ZRDB->SQLExecute(QStringLiteral("drop trigger refuse")));
    a._MenuEditUndo_Action();
    EXPECT_EQ(Shown(a, *preset), (std::vector<std::vector<qint64>>{{5}, {6}, {8}}));
    EXPECT_EQ(Fault(), "");
}

// The later stamps that a toolbar stamp pushes on take their new numbers from
// the database first: when it refuses, nothing changes.
TEST_F(UndoNumbers, APushOnThatCannotTakeItsNumbersChangesNothing) {
    SetCounter(*preset, 5);
    preset->CopyToAppPref(app);
    wMain& window = open(writePlain(3, 200, 200));
    stampPage(window, 2);
    stampPage(window, 3); // 5 and 6, the database holds 7
    typeCounter(window, QStringLiteral("5"));
    // The database stores the stamp's own number but not the pushed ones'.
    ASSERT_TRUE(app.ZRDB->SQLExecute(
        QStringLiteral("create trigger refuse before update of Counter on Stamps "
                       "when new.Counter > 7 begin select raise(abort, 'the disk is full'); end")));
    app.messages.clear();
    stampPage(window, 1);
    EXPECT_EQ(Shown(window, *preset), (std::vector<std::vector<qint64>>{{}, {5}, {6}}));
    ASSERT_EQ(app.messages.size(), 1);
    EXPECT_TRUE(app.messages[0].contains(QStringLiteral("Nothing was stamped")))
        << app.messages[0].toStdString();
    EXPECT_LE(preset->Counter, Stored(*preset));
    // Taken, the push goes on.
    ASSERT_TRUE(app.ZRDB->SQLExecute(QStringLiteral("drop trigger refuse")));
    typeCounter(window, QStringLiteral("5"));
    stampPage(window, 1);
    EXPECT_EQ(Shown(window, *preset), (std::vector<std::vector<qint64>>{{5}, {6}, {7}}));
    EXPECT_EQ(Stored(*preset), 8);
}

// A stamp refused at the bound says so in sentences of its own: one number,
// not "1 numbers", and one period.
// A counter past the bound prints nothing, also when it does not advance
// (it would print that one number on every stamp).
TEST_F(UndoNumbers, AStampPastTheBoundIsRefusedInPlainSentences) {
    for (const bool advances : {true, false}) {
        preset->CounterAutoIncrement = advances;
        SetCounter(*preset, CounterRange::kHighest + 1);
        preset->CopyToAppPref(app);
        wMain& window = open(writePlain(1, 200, 200));
        app.messages.clear();
        stampPage(window, 1);
        EXPECT_EQ(Shown(window, *preset), (std::vector<std::vector<qint64>>{{}})) << advances;
        ASSERT_EQ(app.messages.size(), 1) << advances;
        const QString message = app.messages[0];
        EXPECT_TRUE(message.contains(
            QStringLiteral("the counter %1 is outside 0 to").arg(CounterRange::kHighest + 1)))
            << message.toStdString();
        EXPECT_FALSE(message.contains(QStringLiteral(".."))) << message.toStdString();
        EXPECT_TRUE(message.endsWith(QStringLiteral("no number was taken. Nothing was stamped.")))
            << message.toStdString();
    }
}

// Random sequences of the commands of two windows over the same presets,
// with the document list's stamping and index runs and command-line runs on
// the same data folder between them; after every act each number is shown
// once in all the documents open, none is one another run printed, and no
// stored counter went down.
TEST_F(UndoNumbers, RandomSequencesOfCommandsShowEachNumberOnce) {
    constexpr int kSequences = 100;
    constexpr int kActs = 40;
    constexpr int kPages = 4;
    const QString documents[] = {writePlain(kPages, 100, 100), writePlain(kPages - 1, 100, 100)};
    const QString saved = dir.filePath(QStringLiteral("saved.pdf"));
    QTemporaryDir indexed;
    enum Act {
        Toolbar,
        Following,
        Click,
        Drag,
        Arrow,
        Delete,
        Clear,
        RenumberAll,
        RenumberAbove,
        Undo,
        Redo,
        Save,
        OtherRun,
        ChoosePreset,
        ListStamp,
        ListIndex,
        kActCount
    };
    static const char* const names[] = {
        "toolbar",     "following",     "click",          "drag",      "arrow", "delete",
        "clear",       "renumber",      "renumber above", "undo",      "redo",  "save",
        "another run", "choose preset", "list stamp",     "list index"};
    static_assert(std::size(names) == kActCount);
    // Undo and redo come up most, as they are what is tested; the acts that
    // show a progress window or write a file least.
    const std::vector<double> weights = {5,   1, 4, 1,   1, 3, 0.5, 0.5,
                                         0.5, 6, 4, 0.5, 2, 1, 1.5, 0.5};
    std::string firstFault;
    for (int sequence = 0; sequence < kSequences && firstFault.empty(); ++sequence) {
        const unsigned seed = 4049u + static_cast<unsigned>(sequence);
        std::mt19937 random(seed);
        std::discrete_distribution<int> pick(weights.begin(), weights.end());
        auto below = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(random); };
        StampyModule_Shared::TheCurrentStamp = preset;
        preset->CopyToAppPref(app);
        wMain* const both[] = {&open(documents[0]), &open(documents[1])};
        OpenList(2);
        std::string trail;
        for (int act = 0; act < kActs; ++act) {
            const int kind = pick(random);
            const int w = below(2);
            wMain& window = *both[w];
            const int pages = window.doc().pageCount();
            auto anyStamp = [&](int& page, size_t& index) {
                std::vector<std::pair<int, size_t>> all;
                for (int p = 0; p < pages; ++p) {
                    for (size_t i = 0; i < window.doc().stamps(p)->ThePictures.size(); ++i)
                        all.push_back({p, i});
                }
                if (all.empty())
                    return false;
                std::tie(page, index) =
                    all[static_cast<size_t>(below(static_cast<int>(all.size())))];
                return true;
            };
            trail += std::string(names[kind]) +
                     (kind == ListStamp || kind == ListIndex || kind == OtherRun
                          ? " "
                          : (w == 0 ? " A " : " B "));
            int page = 0;
            size_t index = 0;
            switch (kind) {
            case Toolbar:
                stampPage(window, 1 + below(pages));
                break;
            case Following:
                window.StampFollowingPages();
                break;
            case Click:
                // The page's own command for a Ctrl+click on page `page`.
                window.MyMacPdfCC()->CreateNewPic(0, 0, below(pages), 0, 0,
                                                  QRectF(below(40), below(60), 40, 20), 0);
                break;
            case Drag:
                if (CCVavUdo& view = *window.MyMacPdfCC();
                    view.CurrentPage() >= 0 &&
                    !window.doc().stamps(view.CurrentPage())->ThePictures.empty()) {
                    const QRectF rect =
                        window.doc().stamps(view.CurrentPage())->ThePictures.back()->TheRect;
                    const double s = view.ScaleFactor();
                    const QPoint at(view.WinDisplayCanvas1->XPagePic() + int(rect.center().x() * s),
                                    view.WinDisplayCanvas1->YPagePic() +
                                        int(rect.center().y() * s));
                    QWidget& canvas = *view.WinDisplayCanvas1;
                    MouseInput::Send(canvas, QEvent::MouseButtonPress, at, Qt::LeftButton,
                                     Qt::LeftButton, Qt::NoModifier);
                    MouseInput::Send(canvas, QEvent::MouseMove, at + QPoint(6, 4), Qt::NoButton,
                                     Qt::LeftButton, Qt::NoModifier);
                    MouseInput::Send(canvas, QEvent::MouseButtonRelease, at + QPoint(6, 4),
                                     Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
                }
                break;
            case Arrow:
                if (anyStamp(page, index)) {
                    Select(window, page, index);
                    Key(window, below(2) ? Qt::Key_Right : Qt::Key_Down);
                }
                break;
            case Delete:
            case Clear:
                if (anyStamp(page, index)) {
                    Select(window, page, index);
                    if (below(3) == 0 && anyStamp(page, index))
                        Select(window, page, index);
                    if (kind == Delete)
                        Key(window, Qt::Key_Delete);
                    else
                        window.ClearStamps();
                }
                break;
            case RenumberAll:
            case RenumberAbove: {
                // From the number the database gives next, or from one past it.
                const Stampy& chosen = *StampyModule_Shared::TheCurrentStamp;
                Renumber(window, chosen,
                         Stored(chosen) + (kind == RenumberAbove ? 1 + below(3) : 0));
                break;
            }
            case Undo:
                window._MenuEditUndo_Action();
                break;
            case Redo:
                window._MenuEditRedo_Action();
                break;
            case Save:
                window.SaveDoc(true, saved);
                break;
            case OtherRun:
                RunOnTheSameData(below(2) ? *preset : *other);
                break;
            case ChoosePreset:
                window.CCTampon_ActionMenu(0, StampyModule_Shared::TheCurrentStamp == preset
                                                  ? other->StampyName
                                                  : preset->StampyName);
                break;
            case ListStamp:
                list->BStampAction();
                break;
            case ListIndex: {
                // Numbered from what the list's counter field shows, as the
                // index window proposes.
                IndexChoices choices;
                choices.rows = {{list->TFCounter()->text(), "", "", "A"}};
                choices.txt = true;
                choices.docName = "Case";
                list->IndexDoc(indexed.path(), "Case.pdf", choices);
                break;
            }
            default:
                break;
            }
            // Selections are the acts' own: none is left for the next one.
            for (const DocumentModel* doc : Documents()) {
                for (int p = 0; p < doc->pageCount(); ++p) {
                    for (const auto& stamp : doc->stamps(p)->ThePictures)
                        stamp->IsSelected = false;
                }
            }
            const std::string fault = Fault();
            if (!fault.empty()) {
                firstFault = "seed " + std::to_string(seed) + ", act " + std::to_string(act + 1) +
                             " (" + trail + "): " + fault;
                break;
            }
        }
        for (wMain* window : both) {
            window->setDocIsModified(false);
            delete window;
        }
        CloseList();
    }
    EXPECT_EQ(firstFault, "");
}

} // namespace
