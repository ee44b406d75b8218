// The seal out of the designer: saved as a PNG picture, or made into a new
// stamp preset with a counter. Both take the seal drawn at the export zoom
// from the settings shown; the zoom the user looks at is never changed.

#include "stampeditor/wRoundStamp.h"

#include "common/ProgramState.h"
#include "stampeditor/RoundStampHooks.h"
#include "stampeditor/RoundStampModule.h"
#include "stampeditor/RoundStampPreset.h"
#include "windowkit/AppHost.h"

QImage wRoundStamp::ExportPicture() const {
    return SealDrawing::Draw(ReadSettings(), kExportZoom);
}

void wRoundStamp::BSave_Action() {
    const std::optional<QString> path =
        RoundStampHooks::SavePicture()(this, QStringLiteral("Mon cachet.png"));
    if (!path)
        return;
    if (!RoundStampPreset::WritePng(ExportPicture(), *path))
        state_.ShowMessage(RoundStampModule::kPictureNotSaved() + QLatin1Char(' ') + *path);
}

// The stamp editor saves its library when it closes, so it closes before
// the new preset is made and comes back on it afterwards.
void wRoundStamp::BUse_Action() {
    const QImage seal = ExportPicture();
    RoundStampHooks::StampEditor& editor = RoundStampHooks::Editor();
    const bool wasOpen = editor.IsOpen();
    if (wasOpen)
        editor.Close();
    if (RoundStampPreset::MakePreset(state_, seal) <= 0) {
        if (wasOpen)
            editor.Show(state_, host_);
        return;
    }
    host_.LoadPicForStamps();
    editor.Show(state_, host_);
}
