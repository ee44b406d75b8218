// The name, counter and placement fields, and the picture: choosing it,
// its scale, revealing its file, behind the text, transparency, alignment.

#include "stampeditor/wStamps.h"

#include "common/ProgramState.h"
#include "common/Strings.h"
#include "controls/AlertModule.h"
#include "engine/Marquillo.h"
#include "model/Stampy.h"
#include "model/StampySizesModule.h"
#include "stampeditor/RoundStampModule.h"
#include "stampeditor/StampEditorHooks.h"
#include "storage/DB.h"
#include "windowkit/AppHost.h"
#include "windowkit/CounterField.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>
#include <QTextEdit>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// The number a field's text begins with, cut toward zero; 0 for none, and
// held within 64 bits.
qint64 IntegerOf(const QString& text) {
    // NumberOf gives 0 for a text with no number, so an empty field becomes 0; "12.9" becomes 12
    // and "-3.7" becomes -3.
    const double value = std::trunc(RoundStampModule::NumberOf(text));
    // Converting a double outside the range of qint64 is undefined, so the limit stays a little
    // below 2^63, which is about 9.22e18.
    constexpr double limit = 9.0e18;
    return static_cast<qint64>(std::clamp(value, -limit, limit));
}

// Both bounds are percentages, shared by the choice of a picture and the typed scale.
constexpr double kMinScale = 1;
constexpr double kMaxScale = 1000;

// Fifteen significant digits show 12.5 as "12.5", without the binary rounding noise more digits
// could bring out.
QString ScaleText(double scale) {
    return QString::number(scale, 'g', 15);
}

} // namespace

// Like the other handlers that test Editing(), this one does nothing while a LoadingScope is open,
// so filling the controls does not write back into the preset. The name goes only to the preset
// and the selected list row; the preview is not redrawn.
void wStamps::TFName_TextChange() {
    if (!Editing() || !Current())
        return;
    Current()->StampyName = TFName->text();
    const QList<QTableWidgetSelectionRange> ranges = LbStamp->selectedRanges();
    if (!ranges.isEmpty())
        UpdateLbStamps(ranges.first().topRow());
}

// DrawCanvas takes the prefix from the field itself; the assignment keeps the preset in step with
// what is drawn.
void wStamps::TFPrefix_TextChange() {
    if (!Editing() || !Current())
        return;
    Current()->CounterPrefix = TFPrefix->text();
    DrawCanvas();
}

// The typed counter is taken before the redraw because DrawCanvas hands the preset's Counter to
// the recipe, while the counter tag uses the field's own text.
void wStamps::TFCounter_TextChange() {
    if (!Editing() || !Current())
        return;
    // The user's new counter (and its preference), as typed in the window's
    // counter field.
    counterField_->TakeTyped();
    DrawCanvas();
}

void wStamps::TFSuffix_TextChange() {
    if (!Editing() || !Current())
        return;
    Current()->CounterSuffix = TFSuffix->text();
    DrawCanvas();
}

void wStamps::CbIncrementAuto_Action() {
    if (Editing() && Current())
        Current()->CounterAutoIncrement = CbIncrementAuto->isChecked();
}

void wStamps::CBPerPage_Action() {
    if (Editing() && Current())
        Current()->DocListParPage = CBPerPage->isChecked();
}

void wStamps::PmPosition_Change() {
    // An index of -1 means that no row is shown, as for a stored position outside the list; that
    // stored position is then kept.
    if (Editing() && Current() && PmPosition->currentIndex() >= 0)
        Current()->DocListPositionInd = PmPosition->currentIndex();
}

void wStamps::TFx_TextChange() {
    if (Editing() && Current())
        Current()->DocListX = IntegerOf(TFx->text());
}

void wStamps::TFy_TextChange() {
    if (Editing() && Current())
        Current()->DocListY = IntegerOf(TFy->text());
}

// The picture is read and checked before anything changes: a cancelled
// dialog or an unreadable file leaves the preset as it was.
void wStamps::BTImage_Action() {
    Stampy* p = Current();
    if (!p)
        return;
    // DrawCanvas returns at once while this is false, so the control changes below cannot draw a
    // half-applied picture. It has to be true again before the single redraw at the end.
    ShouldDraw = false;
    QImage picture;
    QString path;
    // With the Control key down no dialog opens: the picture comes from the database, and the path
    // holds a plain name instead of a file path.
    if (StampEditorHooks::ControlKeyDown()()) {
        path = QStringLiteral("Marquillo");
        picture = DB::LoadThePicFromStamp(path);
    } else if (const std::optional<QString> chosen = StampEditorHooks::OpenPicture()(this)) {
        const RoundStampModule::PictureRead read = RoundStampModule::ReadPicture(*chosen);
        if (read.picture.isNull()) {
            // A file that exists but cannot be read is reported; a path that leads to no file is
            // passed over silently.
            if (QFileInfo::exists(*chosen))
                AlertModule::Alert(AlertModule::Stop, read.error, QString(), QStringLiteral("OK"),
                                   QString(), QString(), this);
        } else {
            picture = read.picture;
            path = QFileInfo(*chosen).absoluteFilePath();
        }
    }
    // Every way of failing or cancelling leaves the picture null, so only the redraw and the
    // button update remain to be done.
    if (!picture.isNull()) {
        Marquillo::ThePic = picture;
        LabelPicturePath->setText(path);
        LabelPicturePath->setToolTip(path);
        p->PicturePath = path;
        // The picture under this name gets a fixed scale of 17 percent and leaves the text and the
        // background box alone.
        if (path == QLatin1String("Marquillo")) {
            TFReduction->setText(QStringLiteral("17"));
        } else {
            // The word is looked for without its brackets and in any case, so choosing a second
            // picture does not put a second tag in front of the text.
            if (!TextArea1->toPlainText().contains(Strings::kPicture(), Qt::CaseInsensitive))
                TextArea1->setPlainText(QLatin1Char('<') + Strings::kPicture() + QLatin1Char('>') +
                                        TextArea1->toPlainText());
            CBBackgroundPic->setChecked(true);
            // The tighter side decides: a picture of 800 by 600 in a stamp of 200 by 100 gives 25
            // and about 16.7, so the fit is 16.7 and the scale 17. The lower bound of 1 keeps the
            // division away from zero.
            const double fit =
                100 *
                std::min(double(StampySizesModule::TamponWidth) / std::max(1, picture.width()),
                         double(StampySizesModule::TamponHeight) / std::max(1, picture.height()));
            // A fit below half a percent rounds to 0, which is replaced by 10.
            qint64 r = std::llround(fit);
            if (r == 0)
                r = 10;
            if (r > 1)
                TFReduction->setText(QString::number(std::min<qint64>(r, qint64(kMaxScale))));
        }
        // The scale is read back from the field, whichever branch filled it. It must reach the
        // preset before CopyToAppPref, because the scaling calls below are given only the
        // preferences.
        p->PictureScale =
            std::clamp(RoundStampModule::NumberOf(TFReduction->text()), kMinScale, kMaxScale);
        p->CopyToAppPref(app_);
        // A preset not saved yet has no row: its picture is stored with it.
        if (p->ID != 0) {
            // A result other than 0 is an error code. It is reported, but the new picture stays in
            // use in the editor.
            const qint64 stored = DB::SaveStampPicInDb(app_, p->ID, picture);
            if (stored != 0)
                AlertModule::Alert(AlertModule::Stop,
                                   QStringLiteral("wStamps.BtAction.Action : ") +
                                       DB::DBErrors(stored),
                                   QString(), QStringLiteral("OK"), QString(), QString(), this);
        }
        // The picture is scaled before the redraw, since DrawCanvas composes from the scaled
        // palette picture and not from ThePic.
        Marquillo::ScaleThePic(app_);
        Marquillo::ScaleThePicPalette(app_);
    }
    ShouldDraw = true;
    DrawCanvas();
    UpdateButtons();
}

// 1 to 1000 percent: a scale of 0 or below draws nothing, a larger one
// would make pictures too large to hold.
void wStamps::TFReduction_LostFocus() {
    if (!Editing() || !Current())
        return;
    // An empty field reads as 0 and becomes 1, and 2500 becomes 1000. The field is rewritten only
    // when the bounds changed the value, so "12.50" stays as typed.
    const double typed = RoundStampModule::NumberOf(TFReduction->text());
    const double v = std::clamp(typed, kMinScale, kMaxScale);
    if (v != typed)
        TFReduction->setText(ScaleText(v));
    Current()->PictureScale = v;
    Current()->CopyToAppPref(app_);
    Marquillo::ScaleThePicPalette(app_);
    Marquillo::ScaleThePic(app_);
    DrawCanvas();
}

void wStamps::BReveal_Action() {
    // The path comes from the preferences, which DrawCanvas fills from the current preset.
    const QString path = app_.Pref_PicturePath;
    if (path.compare(QLatin1String("Marquillo"), Qt::CaseInsensitive) == 0)
        return;
    // Only an absolute path to an existing file is revealed, and it is the folder holding it that
    // is passed on.
    const QFileInfo file(path);
    if (!file.isAbsolute() || !file.isFile())
        return;
    StampEditorHooks::RevealFolder()(file.absolutePath());
}

void wStamps::CBBackgroundPic_Action() {
    if (!Editing() || !Current())
        return;
    Current()->PictureBk = CBBackgroundPic->isChecked();
    DrawCanvas();
}

void wStamps::CBBackgroundPicTransparence_Action() {
    if (!Editing() || !Current())
        return;
    Current()->TransparentPic = CBBackgroundPicTransparence->isChecked();
    // The order matters: the flag reaches the preferences, the picture is loaded again, then both
    // scaled forms are made from it. Otherwise DrawCanvas would compose with the picture as it was
    // before the change.
    Current()->CopyToAppPref(app_);
    host_.LoadPicForStamps();
    Marquillo::ScaleThePic(app_);
    Marquillo::ScaleThePicPalette(app_);
    DrawCanvas();
}

// The value is stored even when no button has that number; PressPicAlignment then leaves the
// pressed button as it is.
void wStamps::SetPicAlignment(int alignment) {
    PressPicAlignment(alignment);
    if (Current())
        Current()->PicAlignement = alignment;
    DrawCanvas();
}
