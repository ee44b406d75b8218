// The frame of the preferences window: its settings, the page switch with its
// height animation, and the open, close and deactivation sequences.

#include "windows/wPalette.h"

#include "common/ProgramState.h"
#include "common/Strings.h"
#include "controls/CustomToggleButton.h"
#include "controls/General_Utilities_Widgets.h"
#include "controls/PopupMenuWithChange.h"
#include "controls/PrefModule.h"
#include "controls/SoundUtil_Widgets.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QPaintEvent>
#include <QPainter>
#include <QStackedWidget>
#include <QTimer>

namespace {

// Per page selected: the page of the panel, the height at once and the
// reference height of the animation.
struct PageStep {
    int panelPage;
    int height;
    int nextHeight;
};
// Indexed by the preference number, which is not the panel's page order: CreateControls adds Link
// before Update, so number 1 maps to panel page 2 and number 2 to page 1.
constexpr std::array<PageStep, 4> kPages = {{
    {0, 730, 620}, // General
    {2, 222, 280}, // Update
    {1, 700, 650}, // Link
    {3, 500, 470}, // Advanced
}};

} // namespace

wPalette::wPalette(ProgramState& state, PaletteHooks hooks, QWidget* parent)
    : QWidget(parent), state_(state), hooks_(std::move(hooks)) {
    Layout();
    CreateControls();
    Event_Open();
    show();
}

wPalette::~wPalette() = default;

void wPalette::Layout() {
    setObjectName(QStringLiteral("wPalette"));
    setAttribute(Qt::WA_DeleteOnClose);
    // A modeless dialog with a close button only.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    setWindowTitle(QStringLiteral("Marquillo"));
    setMinimumSize(500, 64);
    setMaximumSize(500, 32000);
    resize(500, 730);
}

void wPalette::CreateControls() {
    CreateFrame();
    auto* general = new QWidget;
    auto* link = new QWidget;
    auto* update = new QWidget;
    auto* advanced = new QWidget;
    // The order of this list fixes the page indexes that kPages refers to; changing one means
    // changing the other.
    for (QWidget* page : {general, link, update, advanced}) {
        page->setAttribute(Qt::WA_TranslucentBackground);
        PagePanel1->addWidget(page);
    }
    PagePanel1->setCurrentIndex(0);
    CreateGeneralPage(general);
    CreateLinkPage(link);
    CreateUpdatePage(update);
    CreateAdvancedPage(advanced);
    CreateHiddenControls();
}

// Selecting the current page does nothing. A number outside 0 to 3 is stored, but page and height
// stay as they are. Resetting Bouncer makes a switch during a running animation start again from
// the first tick.
void wPalette::SetSelectedPref(qint64 value) {
    if (value == mSelectedPref)
        return;
    mSelectedPref = value;
    Bouncer = 0;
    if (value < 0 || value > 3)
        return;
    const PageStep& step = kPages[size_t(value)];
    PagePanel1->setCurrentIndex(step.panelPage);
    resize(500, step.height);
    TheNextHeight = step.nextHeight;
    if (value == 3)
        GBOffice->hide();
    Timer1->setSingleShot(false);
    Timer1->start();
}

// Runs for ten ticks. The first overshoots by 10, each even tick steps down by 10, and the other
// odd ticks change nothing. For General, starting from 620, the heights are 630, 619, 609, 599,
// 589 and finally 579.
void wPalette::Timer1_Action() {
    const int reference = TheNextHeight;
    const int tick = ++Bouncer;
    if (tick % 2 == 0) {
        Timer1->setInterval(5);
        TheNextHeight -= 10;
        resize(500, reference - 1);
    }
    if (tick == 1)
        resize(500, reference + 10);
    if (Bouncer == 10) {
        Bouncer = 0;
        Timer1->stop();
    }
}

// The index is both the button's position and the preference number. All buttons are reset first,
// so exactly one ends up marked.
void wPalette::TheToggleButton_Pressed(int index) {
    for (CustomToggleButton* button : TheToggleButton)
        button->SetStateNormal(true);
    TheToggleButton[size_t(index)]->SetStateNormal(false);
    SetSelectedPref(index);
}

void wPalette::Event_Open() {
    setWindowTitle(QStringLiteral("Marquillo"));
    TBLine->hide();
    SoundUtil::InitPmSound(PmSOundOne);
    SoundUtil::InitPmSound(PmSOundMultiple);
    PrefLoad();
    // The selection starts out as 0, so selecting 0 directly would return early. Going through
    // page 2 first makes the later call for page 0 take effect.
    SetSelectedPref(2);
    PmSOundOne->HandleChange = true;
    PmSOundMultiple->HandleChange = true;
    GBJpeg->hide();
    PMOpeningDoc->addItems(
        {Strings::kContents(), Strings::kThumbNails(), Strings::kTableOfContents()});
    // Comes after addItems, because an empty combo box cannot take a row.
    PMOpeningDoc->setCurrentIndex(int(state_.Pref_ViewNumber));
    PrefModule::UpdateBackDrop(this);
    TheToggleButton[0]->SetStateNormal(false);
    SetSelectedPref(0);
    // Replaces the 730 just set for the General page. The timer is already started but fires only
    // once events are processed, so the window opens at 580 and then animates to 579.
    resize(500, 580);
}

// Saves first, so that the other windows refresh with the new preferences.
void wPalette::Event_Close() {
    PrefSave();
    UpdateWindows();
}

void wPalette::Event_Deactivate() {
    PrefSave();
    UpdateWindows();
}

void wPalette::UpdateWindows() {
    // The hook may be unset, and calling an empty std::function throws.
    if (hooks_.UpdateWindows)
        hooks_.UpdateWindows();
}

void wPalette::closeEvent(QCloseEvent* event) {
    if (!closed_) {
        // Set before saving, so that a repeated close event does not save again and changeEvent
        // ignores the deactivation that closing brings.
        closed_ = true;
        Event_Close();
    }
    event->accept();
}

void wPalette::keyPressEvent(QKeyEvent* event) {
    if (!General_Utilities::EscapeClose(event, this))
        QWidget::keyPressEvent(event);
}

void wPalette::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() != QEvent::ActivationChange)
        return;
    const bool active = isActiveWindow();
    // Only a change from active to inactive counts; active_ holds the state from the previous
    // event.
    if (active_ && !active && !closed_)
        Event_Deactivate();
    active_ = active;
}

void wPalette::setBackdrop(const QImage& backdrop) {
    backdrop_ = backdrop;
    update();
}

void wPalette::paintEvent(QPaintEvent* event) {
    QPainter p(this);
    // The backdrop was made at the window's size when it opened; below it
    // the bottom colour goes on.
    ThemedWindow::DrawBackdrop(p, event->rect(), backdrop_, PrefModule::PrefWindowStartColor);
}
