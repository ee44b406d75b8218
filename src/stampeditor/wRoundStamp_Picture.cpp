// The centre picture: choosing it, its reduction, alignment and offsets, and
// showing its folder.

#include "stampeditor/wRoundStamp.h"

#include "common/ProgramState.h"
#include "controls/BevelButton.h"
#include "stampeditor/RoundStampHooks.h"
#include "stampeditor/RoundStampModule.h"

#include <QEvent>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>

#include <cmath>

// Cancelling the dialog is the way to take the picture away.
void wRoundStamp::BTImage_Action() {
    // Three outcomes: no path removes the picture, an existing file is read, and a path where no
    // file exists leaves the picture as it was.
    const std::optional<QString> chosen = RoundStampHooks::OpenPicture()(this);
    if (!chosen)
        RemovePicture();
    else if (QFileInfo::exists(*chosen))
        ChoosePicture(*chosen);
    Run();
}

// An unreadable file is reported and the picture shown so far stays.
void wRoundStamp::ChoosePicture(const QString& path) {
    const RoundStampModule::PictureRead read = RoundStampModule::ReadPicture(path);
    if (read.picture.isNull()) {
        state_.ShowMessage(RoundStampModule::kPictureUnreadable() + QLatin1Char(' ') + path +
                           QStringLiteral(" (") + read.error + QLatin1Char(')'));
        return;
    }
    // Reached only after a good read, so the picture, the path shown and the reveal button change
    // together or not at all.
    BKPic = read.picture;
    // Made absolute because BReveal_Action ignores a relative path.
    const QString absolute = QFileInfo(path).absoluteFilePath();
    LabelPicturePath->setText(absolute);
    LabelPicturePath->setToolTip(absolute);
    BReveal->setEnabled(true);
}

// Undoes all that ChoosePicture sets. It does not redraw; BTImage_Action does that afterwards.
void wRoundStamp::RemovePicture() {
    BKPic = QImage();
    LabelPicturePath->clear();
    LabelPicturePath->setToolTip(QString());
    BReveal->setEnabled(false);
}

void wRoundStamp::TFReduction_LostFocus() {
    // A reduction of 0 becomes 1. The field's textChanged is not connected, so the Run() below is
    // the only redraw.
    if (RoundStampModule::NumberOf(TFReduction->text()) == 0)
        TFReduction->setText(QStringLiteral("1"));
    Run();
}

bool wRoundStamp::eventFilter(QObject* watched, QEvent* event) {
    if (watched == TFReduction && event->type() == QEvent::FocusOut)
        TFReduction_LostFocus();
    // The event is passed on so that the field handles its own loss of focus; returning true would
    // swallow it.
    return QMainWindow::eventFilter(watched, event);
}

void wRoundStamp::BReveal_Action() {
    // Checked again on each click, since the file may have been moved or deleted after it was
    // chosen.
    const QFileInfo file(LabelPicturePath->text());
    if (file.isAbsolute() && file.exists())
        RoundStampHooks::RevealFolder()(file.absolutePath());
}

// The alignment is 1 for left, 2 for centre and 3 for right, and must be stored before Run() draws
// with it.
void wRoundStamp::SetAlignment(int alignment, BevelButton* pressed) {
    PicAlignement = alignment;
    pressed->setChecked(true); // the group releases the other two
    Run();
}

void wRoundStamp::PicLeft_Action() {
    SetAlignment(1, PicLeft);
}

void wRoundStamp::PicCenter_Action() {
    SetAlignment(2, PicCenter);
}

void wRoundStamp::PicRight_Action() {
    SetAlignment(3, PicRight);
}

void wRoundStamp::StepOffset(QLineEdit* field, int step) {
    // The fraction is dropped towards zero before the step: 2.7 stepped by 1 gives 3, and -2.7
    // stepped by -1 gives -3. Setting the text triggers the redraw.
    const double whole = std::trunc(RoundStampModule::NumberOf(field->text()));
    field->setText(QString::number(qint64(whole) + step));
}

void wRoundStamp::BUp_Action() {
    StepOffset(TFVerticalOffset, -1);
}

void wRoundStamp::BDown_Action() {
    StepOffset(TFVerticalOffset, 1);
}

void wRoundStamp::BLeft_Action() {
    StepOffset(TFHorizontalOffset, -1);
}

void wRoundStamp::BRight_Action() {
    StepOffset(TFHorizontalOffset, 1);
}
