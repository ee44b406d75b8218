// The document list's Extract button, in the application: the extraction
// window opens modally over the list for the selected document, with the
// pages of its working window.

#include "MenuTestSupport.h"

#include "controls/BevelButton.h"
#include "doclist/DocLB.h"
#include "tools/wSplit.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QTimer>

using namespace menutest;

TEST_F(MenuAppTest, TheListsExtractButtonOpensTheExtractionWindowForTheSelectedDocument) {
    app->OpenDocList();
    wTheDocList& list = *app->wDocList;
    const QString path = writeDocument(3);
    list.AddFiles({path});
    ASSERT_EQ(list.DocLB()->rowCount(), 1);
    list.DocLB()->selectRow(0);
    QString shownFile, shownPages;
    bool modal = false;
    QWidget* parent = nullptr;
    QTimer::singleShot(0, [&] {
        auto* window = qobject_cast<wSplit*>(QApplication::activeModalWidget());
        if (!window)
            return;
        shownFile = window->TFName()->toPlainText();
        shownPages = window->LPages()->text();
        modal = window->isModal();
        parent = window->parentWidget();
        window->BtnCancel()->click();
    });
    list.CCExtraire_Action();
    EXPECT_EQ(shownFile, path);
    EXPECT_EQ(shownPages, "3 Pages");
    EXPECT_TRUE(modal);
    EXPECT_EQ(parent, &list);
}
