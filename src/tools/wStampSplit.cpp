// The stamp-and-split window's life: made by its document window's hand-off,
// placed beside it, opened with the output choices of the preferences,
// refreshed on every hand-off, closed by the user or with its document
// window, when it gives the choices back to the preferences.

#include "tools/wStampSplit.h"

#include "common/PictureResources.h"
#include "common/ProgramState.h"
#include "controls/CC1Button.h"
#include "controls/General_Utilities_Widgets.h"
#include "controls/ThemedWindow.h"
#include "controls/UT_Widgets.h"
#include "docwindow/wMain.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QDate>
#include <QGuiApplication>
#include <QLineEdit>
#include <QLocale>
#include <QPainter>
#include <QScreen>
#include <QTreeWidget>

wStampSplit::wStampSplit(ProgramState& app, wMain& caller)
    : QWidget(&caller, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                           Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint),
      WCaller(&caller), app_(app) {
    setObjectName(QStringLiteral("wStampSplit"));
    setAttribute(Qt::WA_DeleteOnClose);
    Layout();
    CreateControls();
    Event_Open();
    const QRect frame = caller.frameGeometry();
    QScreen* screen = nullptr;
    const int index = UT::ScreenIndex(&caller);
    if (index >= 0 && index < QGuiApplication::screens().size())
        screen = QGuiApplication::screens().at(index);
    const QRect available = screen ? screen->availableGeometry() : QRect();
    if (const auto beside = PlaceBeside(frame, size(), available))
        move(*beside);
    else
        General_Utilities::WinCenter(&caller, this);
}

wStampSplit::~wStampSplit() {
    // The document window was deleted without closing this one first (its
    // members are already gone): the choices still reach the preferences,
    // and the document window is not touched.
    if (!closed_) {
        closed_ = true;
        WritePreferences();
    }
}

std::optional<QPoint> wStampSplit::PlaceBeside(const QRect& caller, QSize window,
                                               const QRect& screen) {
    const int left = caller.x() + caller.width() + 12;
    if (screen.isEmpty() || left + window.width() > screen.x() + screen.width())
        return std::nullopt;
    return QPoint(left, caller.y() + 60);
}

wStampSplit* wStampSplit::MyStampAndSplitWindow(const wMain& caller) {
    for (wStampSplit* window :
         caller.findChildren<wStampSplit*>(QString(), Qt::FindDirectChildrenOnly)) {
        if (!window->closed_)
            return window;
    }
    return nullptr;
}

void wStampSplit::HandleStampAnSplitWIndow(ProgramState& app, wMain& caller,
                                           const StampGroups& groups, bool show) {
    wStampSplit* window = MyStampAndSplitWindow(caller);
    if (!window) {
        if (!show)
            return; // only an open window follows the document's changes
        window = new wStampSplit(app, caller);
    }
    window->WCaller = &caller;
    window->FillPieces(groups);
    window->show();
    window->raise();
    window->HandleDocName();
    window->OpenLastTitle();
}

void wStampSplit::Event_Open() {
    // The numbering mode is the preference's before the first numbering, so
    // that the pieces the window first shows are the ones a Save writes and
    // no activation renumbers them behind the user.
    UpdateCB();
    // The first number runs the numbering once; no name is built before
    // the window is open.
    TFDocNumber()->setText(QStringLiteral("1"));
    BackDropPic = Pictures::GradientBK4();
    CBGenerateDoc()->setChecked(true);
    TFDocName()->setEnabled(true);
    UpdateLB = true;
    TFDate()->setText(QLocale::system().toString(QDate::currentDate(), QLocale::ShortFormat));
    TFDocNumber()->setEnabled(!CBUseStampCounter()->isChecked());
    // Each box whose value changes runs its handler.
    CBGenerateAllFiles()->setChecked(app_.Pref_GenerateAllFiles);
    CBGenerateDoc()->setChecked(app_.Pref_GenerateDoc);
    CBBCP()->setChecked(app_.Pref_GenerateBCP);
    CBTxt()->setChecked(app_.Pref_GenerateTxt);
    CBNumberPages()->setChecked(app_.Pref_NumberPages);
    HandlebSave();
}

void wStampSplit::Event_Activate() {
    // Only a preference changed since the box last took it: the user's own
    // choice in this window stays, and the list keeps the pieces it shows
    // (a Save's folder dialog gives the activation back while the run writes
    // the pieces read before it).
    if (app_.Pref_UseStampCounter != stampCounterShown_)
        UpdateCB();
}

void wStampSplit::Event_Close() {
    // From here on an edit still open in a Title cell reaches no stamp.
    UpdateLB = false;
    TFDocName()->setFocus();
    lbTitle_->update();
    closed_ = true;
    if (WCaller && WCaller->CCTampon)
        WCaller->CCTampon->Enable(true);
    WritePreferences();
}

void wStampSplit::WritePreferences() {
    app_.Pref_GenerateAllFiles = CBGenerateAllFiles()->isChecked();
    app_.Pref_GenerateDoc = CBGenerateDoc()->isChecked();
    app_.Pref_GenerateBCP = CBBCP()->isChecked();
    app_.Pref_GenerateTxt = CBTxt()->isChecked();
    app_.Pref_NumberPages = CBNumberPages()->isChecked();
}

void wStampSplit::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        Event_Activate();
}

void wStampSplit::closeEvent(QCloseEvent* event) {
    if (!closed_)
        Event_Close();
    QWidget::closeEvent(event);
}

void wStampSplit::keyPressEvent(QKeyEvent* event) {
    if (!General_Utilities::EscapeClose(event, this))
        QWidget::keyPressEvent(event);
}

void wStampSplit::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // The gradient spans the whole window at every size.
    ThemedWindow::DrawStretchedBackdrop(painter, rect(), BackDropPic, palette().window());
}

void wStampSplit::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (anchors_)
        anchors_->Apply(size());
}
