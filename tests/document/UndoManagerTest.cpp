// The undo list of a document: records name their page by id and their stamp
// by itself, a new record drops the undone ones, and a record whose page or
// stamp is gone is skipped.

#include "DocumentTestSupport.h"

#include <map>

using namespace doctest;

namespace {

// Runs a script of steps on a model of three pages A, B, C (told apart by
// their width), as the page view's commands do them, and describes the
// pages' stamps afterwards.
//
// Steps: "add B a" (stamp a appended to page B, recorded), "nudge B a 10 0"
// (moved, recorded), "remove B a" (removed, recorded), "replace B a"
// (removed without a record, as renumbering does), "delete B", "movepage A 2"
// (page A to index 2), "undo", "redo".
class UndoScript : public DocumentTest {
protected:
    void SetUp() override {
        model = openPages(3);
        ASSERT_TRUE(model);
    }

    void run(const QString& script) {
        for (const QString& step : script.split(';', Qt::SkipEmptyParts))
            runStep(step.simplified().split(' '));
    }

    // "A:a@0,b@10 B: C:c@0": each page in its current order, its stamps with
    // their left edges.
    QString describe() const {
        QStringList pages;
        for (int i = 0; i < model->pageCount(); ++i) {
            QStringList stamps;
            for (const auto& pic : model->stamps(i)->ThePictures)
                stamps << QString("%1@%2").arg(nameOf(pic)).arg(pic->TheRect.left());
            pages << QString("%1:%2").arg(pageName(i), stamps.join(','));
        }
        return pages.join(' ');
    }

    std::unique_ptr<DocumentModel> model;

private:
    void runStep(const QStringList& w) {
        UndoManager& undo = model->TheUndoManager();
        if (w[0] == "undo") {
            undo.UndoAction();
            return;
        }
        if (w[0] == "redo") {
            undo.RedoAction();
            return;
        }
        const int page = pageIndex(w[1]);
        if (w[0] == "delete") {
            ASSERT_TRUE(model->removePage(page));
        } else if (w[0] == "movepage") {
            ASSERT_TRUE(model->movePage(page, w[2].toInt()));
        } else if (w[0] == "add") {
            auto pic = stamp(0, 0);
            names[pic.get()] = w[2];
            const int index = model->addStamp(page, pic);
            undo.AddUndoAction(UndoAction::Added, page, index, pic->TheRect, 0, 0, pic);
        } else if (w[0] == "nudge") {
            const int index = stampIndex(page, w[2]);
            const QRectF before = model->stamps(page)->ThePictures[index]->TheRect;
            const double dx = w[3].toDouble(), dy = w[4].toDouble();
            ASSERT_TRUE(model->setStampRect(page, index, before.translated(dx, dy)));
            undo.AddUndoAction(UndoAction::Moved, page, index, before, dx, dy);
        } else if (w[0] == "remove" || w[0] == "replace") {
            const int index = stampIndex(page, w[2]);
            auto pic = model->removeStamp(page, index);
            ASSERT_TRUE(pic);
            if (w[0] == "remove")
                undo.AddUndoAction(UndoAction::Removed, page, index, pic->TheRect, 0, 0, pic);
        } else {
            FAIL() << "unknown step " << w.join(' ').toStdString();
        }
    }

    int pageIndex(const QString& name) const {
        for (int i = 0; i < model->pageCount(); ++i) {
            if (pageName(i) == name)
                return i;
        }
        return -1;
    }
    QString pageName(int index) const {
        return QString(QChar('A' + model->page(index)->mediaWidth() - 100));
    }
    int stampIndex(int page, const QString& name) const {
        const auto& pics = model->stamps(page)->ThePictures;
        for (size_t i = 0; i < pics.size(); ++i) {
            if (nameOf(pics[i]) == name)
                return static_cast<int>(i);
        }
        return -1;
    }
    QString nameOf(const std::shared_ptr<CustomPic>& pic) const {
        const auto found = names.find(pic.get());
        return found == names.end() ? QString("?") : found->second;
    }

    std::map<const CustomPic*, QString> names;
};

TEST_F(UndoScript, StepsBackAndForth) {
    const struct {
        const char* name;
        const char* script;
        const char* expected;
        qint64 current;
        int records;
    } cases[] = {
        {"nothing to undo or redo", "undo; redo", "A: B: C:", -1, 0},
        {"add, undo", "add B a; undo", "A: B: C:", -1, 1},
        {"add, undo twice, redo", "add B a; undo; undo; redo", "A: B:a@0 C:", 0, 1},
        {"redo past the end", "add B a; undo; redo; redo", "A: B:a@0 C:", 0, 1},
        {"nudge", "add A a; nudge A a 10 0", "A:a@10 B: C:", 1, 2},
        {"nudge, undo, redo, undo", "add A a; nudge A a 10 0; undo; redo; undo", "A:a@0 B: C:", 0,
         2},
        {"nudges alternate", "add A a; nudge A a 10 0; undo; redo; undo; redo", "A:a@10 B: C:", 1,
         2},
        // Cleared from the last index down: undo puts each stamp back at its
        // own index, not at the end.
        {"clear, undo", "add C x; add C y; add C z; remove C z; remove C x; undo",
         "A: B: C:x@0,y@0", 3, 5},
        {"clear, undo all", "add C x; add C y; add C z; remove C z; remove C x; undo; undo",
         "A: B: C:x@0,y@0,z@0", 2, 5},
        {"clear, undo all, redo all",
         "add C x; add C y; add C z; remove C z; remove C x; undo; undo; redo; redo", "A: B: C:y@0",
         4, 5},
        {"remove from the middle, undo", "add A x; add A y; add A z; remove A y; undo",
         "A:x@0,y@0,z@0 B: C:", 2, 4},
        // A record after undos drops the undone ones: nothing to redo.
        {"record after undo", "add A a; add A b; undo; add A c; redo", "A:a@0,c@0 B: C:", 1, 2},
        {"record after undo, undo all", "add A a; add A b; undo; add A c; undo; undo; redo",
         "A:a@0 B: C:", 0, 2},
        // Records follow their page when pages move.
        {"page moved", "add A a; add B b; movepage A 2; undo", "B: C: A:a@0", 0, 2},
        {"page moved, undo twice", "add A a; add B b; movepage A 2; undo; undo", "B: C: A:", -1, 2},
        // A record whose page is gone is skipped, and the one before it taken.
        {"page deleted", "add A a; add B b; delete B; undo", "A: C:", -1, 2},
        {"page deleted, redo", "add A a; add B b; delete B; undo; redo; redo", "A:a@0 C:", 1, 2},
        // A record whose stamp was replaced without a record acts on nothing.
        {"stamp replaced", "add A a; add B b; replace B b; undo", "A: B: C:", -1, 2},
        {"moved stamp replaced", "add A a; nudge A a 5 0; replace A a; add B b; undo; undo",
         "A: B: C:", -1, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        run(c.script);
        EXPECT_EQ(describe(), c.expected);
        EXPECT_EQ(model->TheUndoManager().UndoCurrentIndice(), c.current);
        EXPECT_EQ(model->TheUndoManager().UndoActionArray().size(), size_t(c.records));
    }
}

TEST_F(UndoScript, AnUndoOrRedoThatChangesAStampMarksTheDocumentModified) {
    run("add A a; nudge A a 3 3");
    ASSERT_FALSE(model->isModified());
    run("undo");
    EXPECT_TRUE(model->isModified()); // after a save, the undone nudge is unsaved work
    model->setModified(false);
    run("redo");
    EXPECT_TRUE(model->isModified());
    model->setModified(false);
    run("redo"); // nothing left to redo: nothing changes
    EXPECT_FALSE(model->isModified());
}

TEST_F(UndoScript, SkippedRecordsAreLoggedAndChangeNothing) {
    run("add A a; replace A a; add B b; delete B");
    logLines.clear();
    ModelSignals emitted(*model);
    EXPECT_FALSE(model->TheUndoManager().UndoAction());
    EXPECT_EQ(logLines.size(), 2); // both records skipped, nothing changed
    EXPECT_EQ(emitted.events, QStringList());
    EXPECT_FALSE(model->TheUndoManager().canUndo());
    EXPECT_TRUE(model->TheUndoManager().canRedo());
}

TEST_F(UndoScript, ARecordNamingNoPageOrStampIsRefused) {
    UndoManager& undo = model->TheUndoManager();
    undo.AddUndoAction(UndoAction::Added, 7, 0, QRectF(), 0, 0, stamp(0, 0));
    undo.AddUndoAction(UndoAction::Moved, 0, 3, QRectF(), 1, 1);
    EXPECT_TRUE(undo.UndoActionArray().empty());
    EXPECT_EQ(undo.UndoCurrentIndice(), -1);
    EXPECT_EQ(logLines.size(), 2);
}

TEST_F(UndoScript, UndoSignalsTheStampsOfItsPage) {
    run("add B b");
    ModelSignals emitted(*model);
    run("undo; redo");
    const QString changed = QString("stamps %1").arg(model->idAt(1));
    // The first change also marks the document modified.
    EXPECT_EQ(emitted.events, (QStringList{changed, "modified 1", changed}));
}

} // namespace
