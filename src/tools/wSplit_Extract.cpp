// The Extract button's run: the window hides, the user chooses the folder,
// and the rows are written there under a progress window; the window closes
// when the run ends, or at once when no folder is chosen.

#include "common/ProgramState.h"
#include "common/SoundUtil.h"
#include "common/Strings.h"
#include "tools/ExtractionList.h"
#include "tools/LinkModule.h"
#include "tools/PageExtraction.h"
#include "tools/wSplit.h"
#include "windowkit/WaitScope.h"
#include "windowkit/wWait.h"

#include <QCoreApplication>
#include <QDir>
#include <QLabel>

void wSplit::bExtract_Action() {
    hide();
    const QString folder = ChooseDestinationFolder ? ChooseDestinationFolder()
                                                   : LinkModule::ChooseFolder(parentWidget());
    if (folder.isEmpty()) {
        // Cancelled: nothing is written and the window is not shown again.
        reject();
        return;
    }
    lDestiFolder_->setText(QDir::toNativeSeparators(folder));
    WaitScope wait;
    wait.SetMaximum(lbDoc_->rowCount());
    wait.SetHeading(Strings::kSavingDocument());
    if (parentWidget())
        wait.ShowWithin(parentWidget());
    else
        wait.Show();
    SplitDoc(wait, folder);
    accept();
}

void wSplit::SplitDoc(WaitScope& wait, const QString& folder) {
    std::vector<PageExtraction::Row> rows;
    for (int row = 0; row < lbDoc_->rowCount(); ++row)
        rows.push_back({lbDoc_->item(row, ColName)->text(), lbDoc_->item(row, ColFrom)->text(),
                        lbDoc_->item(row, ColTo)->text()});
    const PageExtraction::Result result = PageExtraction::Run(
        state_, SourceDoc, ThePassword, rows, folder,
        [&wait] {
            wait.SetValue(wait.Value() + 1);
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        },
        OpenDocuments);
    if (result.opened)
        SoundUtil::PlaySound(true, state_);
    wait.Close();
}
