// The stamping commands of the window: stamp the page named in the page
// field, stamp every page after the last stamped one as one group, choose the
// preset and edit its counter, prefix and suffix.
//
// The date and time that stamps print are taken at the start of each
// command, one value for the whole command, so that a program left open for
// hours never prints the time it started. A page number that names no page
// places nothing and says so: the stamps, the counters and the modified flag
// stay as they were.

#include "common/RunLog.h"
#include "common/SoundUtil.h"
#include "common/Strings.h"
#include "controls/AlertModule.h"
#include "controls/CC1Button.h"
#include "core/AppPrefs.h"
#include "doclist/WaitScope.h"
#include "doclist/wWait.h"
#include "document/DocumentModel.h"
#include "docwindow/TextNumbers.h"
#include "docwindow/wMain.h"
#include "engine/Marquillo.h"
#include "model/Stampy.h"
#include "model/StampyModule.h"
#include "model/StampyModule_Shared.h"
#include "model/StampySizesModule.h"
#include "pageview/CCVavUdo.h"
#include "pageview/CustomScrollBar.h"
#include "pageview/WinDisplayCanvas.h"

#include <QDateTime>
#include <QLineEdit>
#include <QPointer>

void wMain::CCTampon_Action() {
    RunLog::SystemLog(QStringLiteral("Corvelle : Stamp one page "));
    BStampOneAction();
}

qint64 wMain::pageFieldIndex() const {
    const double number = Val(TFNumPage->text());
    // "0.5" is no page number, although it truncates to the first page.
    return number < 1 ? -1 : static_cast<qint64>(number) - 1;
}

void wMain::BStampOneAction() {
    app_.d = QDateTime::currentDateTime();
    StampPageOfPageField();
}

bool wMain::StampPageOfPageField() {
    const auto& preset = StampyModule_Shared::TheCurrentStamp;
    const qint64 p = pageFieldIndex();
    if (!preset || !doc_->isValidIndex(static_cast<int>(p))) {
        app_.WriteCommandLineDebugLog(QStringLiteral("Corvelle : Stamp one page : no page ") +
                                      TFNumPage->text());
        app_.ShowMessage(preset ? tr("There is no page %1 in this document.").arg(TFNumPage->text())
                                : tr("No stamp is chosen."));
        return false;
    }
    const qint64 dx = app_.Pref_DocListX, dy = app_.Pref_DocListY;
    const QString position = Marquillo::GetTheStampingPosition(app_);
    const int page = static_cast<int>(p);
    std::vector<PicturesToDraw> pages = ThePicturesToDraw();
    const qint64 renumbered = Marquillo::UpdateStampsInWindowInsert(app_, pages, p, *preset);
    if (renumbered != -1) {
        for (int i = page + 1; i < doc_->pageCount(); ++i)
            doc_->editStamps(i, [](PicturesToDraw&) {}); // their pictures were composed again
    }
    const auto media = doc_->page(page);
    QRectF rect = Marquillo::NewGetTheStampingRect(position, media->mediaWidth(),
                                                   media->mediaHeight(), doc_->rotation(page));
    rect = QRectF(rect.left() + dx, rect.top() + dy, StampySizesModule::TamponWidth,
                  StampySizesModule::TamponHeight);
    if (!view_->CreateNewPic_Sub(0, 0, page, 0, 0, rect, 0))
        return false; // the page view said why; nothing was placed
    AddDefaultPos(page, position, dx, dy);
    view_->WinDisplayCanvas1->update();
    IncrementCounter();
    if (renumbered != -1) {
        const qint64 next = Marquillo::GetLastCounterUsed(ThePicturesToDraw(), *preset) + 1;
        preset->Counter = next;
        app_.Pref_Counter = next;
        LCounter->setText(QString::number(app_.Pref_Counter));
    }
    UpdateTamponMultiple();
    setDocIsModified(true);
    SoundUtil::PlaySound(false, app_);
    return true;
}

void wMain::IncrementCounter() {
    const auto& preset = StampyModule_Shared::TheCurrentStamp;
    if (!app_.Pref_IncrementAuto || !preset)
        return;
    preset->IncrementCounter(app_);
    LCounter->setText(QString::number(app_.Pref_Counter));
}

void wMain::AddDefaultPos(int page, const QString& position, qint64 x, qint64 y) {
    doc_->editStamps(page, [&](PicturesToDraw& list) {
        if (!list.ThePictures.empty() && list.ThePictures.back())
            list.ThePictures.back()->AddDefaultStampingPos(position, x, y);
    });
}

void wMain::CCTampon_ActionMenu(qint64 presetId, const QString& presetName) {
    Q_UNUSED(presetId); // the choice is by name, as the menu shows it
    const auto& library = StampyModule::TheStampies;
    if (library.empty())
        return;
    qint64 index = 0;
    for (std::size_t i = 0; i < library.size(); ++i) {
        if (library[i] && library[i]->StampyName.compare(presetName, Qt::CaseInsensitive) == 0) {
            index = static_cast<qint64>(i);
            break;
        }
    }
    StampyModule::ComputeTheCurrentStampy(app_, index);
    showPresetValues();
}

void wMain::showPresetValues() {
    const auto& preset = StampyModule_Shared::TheCurrentStamp;
    if (!preset)
        return;
    LCounter->setText(QString::number(preset->Counter));
    TFPrefix->setText(preset->CounterPrefix);
    TFSuffix->setText(preset->CounterSuffix);
}

void wMain::LCounter_TextChange() {
    app_.Pref_Counter = WholeVal(LCounter->text());
    if (const auto& preset = StampyModule_Shared::TheCurrentStamp)
        preset->Counter = app_.Pref_Counter;
}

void wMain::TFPrefix_TextChange() {
    app_.Pref_CounterPrefix = TFPrefix->text();
    if (const auto& preset = StampyModule_Shared::TheCurrentStamp)
        preset->CounterPrefix = app_.Pref_CounterPrefix;
}

void wMain::TFSuffix_TextChange() {
    app_.Pref_CounterSuffix = TFSuffix->text();
    if (const auto& preset = StampyModule_Shared::TheCurrentStamp)
        preset->CounterSuffix = app_.Pref_CounterSuffix;
}

void wMain::TFNumPageChange(const QString& text) {
    int index = doc_->pageIndexForLabel(text.trimmed());
    // A number outside the document goes to its first or last page.
    if (index < 0)
        index = static_cast<int>(std::clamp<qint64>(WholeVal(text), 1, doc_->pageCount())) - 1;
    if (doc_->isValidIndex(index))
        view_->GoToPage(index + 1);
    // The field reads the page shown, also when the page did not change.
    if (view_->CurrentPage() >= 0)
        TFNumPage->setText(QString::number(view_->CurrentPage() + 1));
}

QRectF wMain::followingRect(int page, const QRectF& model, int modelPage, const QString& position,
                            qint64 x, qint64 y) const {
    const auto source = doc_->page(modelPage);
    const auto target = doc_->page(page);
    if (doc_->rotation(page) == doc_->rotation(modelPage) &&
        target->mediaWidth() <= source->mediaWidth() &&
        target->mediaHeight() <= source->mediaHeight())
        return model; // a copy: each stamp holds its own rectangle
    const QRectF named = Marquillo::NewGetTheStampingRect(
        position, target->mediaWidth(), target->mediaHeight(), doc_->rotation(page));
    return QRectF(named.left() + x, named.top() + y, StampySizesModule::TamponWidth,
                  StampySizesModule::TamponHeight);
}

void wMain::CCTamponMultiple_Action() {
    RunLog::SystemLog(QStringLiteral("Corvelle : Duplicate Stamps "));
    if (GetNumberOfStampsInDoc() == 0 || !StampyModule_Shared::TheCurrentStamp)
        return;
    const int source = GetPageforLastStamp();
    const int last = doc_->pageCount() - 1;
    if (source >= last)
        return; // no page follows the last stamped one: nothing to do
    app_.d = QDateTime::currentDateTime();
    const qint64 runId = TM_GetNb().NextGroupId();
    const QRectF model = doc_->stamps(source)->ThePictures.back()->TheRect;
    const QString position = Marquillo::GetTheStampingPosition(app_);
    const qint64 x = app_.Pref_DocListX, y = app_.Pref_DocListY;
    QPointer<wMain> self(this);
    {
        WaitScope wait;
        wait.SetMaximum(last - source);
        wait.SetHeading(Strings::kInsertingStamps());
        if (!AlertModule::IsSilent())
            wait.ShowWithin(this);
        for (int i = source + 1; i <= last && self; ++i) {
            view_->GoToPage(i + 1);
            const QRectF rect = followingRect(i, model, source, position, x, y);
            if (!view_->CreateNewPic(static_cast<int>(x), static_cast<int>(y), i, 0, 0, rect, 0))
                break; // the message said why; the pages before keep their stamps
            AddDefaultPos(i, position, x, y);
            doc_->editStamps(
                i, [runId](PicturesToDraw& list) { list.ThePictures.front()->Multiple = runId; });
            view_->WinDisplayCanvas1->repaint();
            wait.Step();
        }
    }
    if (!self)
        return;
    view_->GoToPage(last + 1);
    HandleStampAnSplitWIndow();
    view_->WinDisplayCanvas1->update();
    setDocIsModified(true);
    SoundUtil::PlaySound(true, app_);
}
