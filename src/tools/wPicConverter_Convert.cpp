// Convert: the save panel with its output filters, then the listed pictures
// written as one PDF under a progress window within the converter. The list
// is not changed by a run.

#include "common/ProgramState.h"
#include "common/SoundUtil.h"
#include "common/Strings.h"
#include "tools/PictureList.h"
#include "tools/PicturesToPdf.h"
#include "tools/wPicConverter.h"
#include "windowkit/NSPAnelModule.h"
#include "windowkit/WaitScope.h"
#include "windowkit/wWait.h"

#include <QCoreApplication>

void wPicConverter::bConvert_Action() {
    const int rows = lbPictures_->rowCount();
    if (rows == 0)
        return;
    const std::optional<NSPAnelModule::SaveChoice> choice = NSPAnelModule::SavePanelRun(
        this, QString(), Strings::kMergedDocument(),
        [this](const QString& message) { state_.ShowMessage(message); });
    if (!choice)
        return;
    WaitScope wait;
    wait.SetMaximum(rows);
    wait.SetHeading(Strings::kSavingDocument());
    wait.ShowWithin(this);
    MergePic(wait, *choice);
}

void wPicConverter::MergePic(WaitScope& wait, const NSPAnelModule::SaveChoice& choice) {
    QStringList files;
    for (int row = 0; row < lbPictures_->rowCount(); ++row)
        files << lbPictures_->RowFile(row);
    const PicturesToPdf::Result result =
        PicturesToPdf::Write(state_, files, choice.file, choice.filter, [&wait] {
            wait.SetValue(wait.Value() + 1);
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        });
    // A run stopped before writing (a picture that cannot be read) ends
    // without its sound; a failed write still has it.
    if (!result.stopped)
        SoundUtil::PlaySound(true, state_);
    wait.Close();
}
