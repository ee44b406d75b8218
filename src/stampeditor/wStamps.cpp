/*
 * Keeps a single stamp editor and turns Qt's window events into calls of its Event_ handlers.
 * instance() builds the window when none is open; the constructor lays out the frame, makes the
 * controls and runs Event_Open before the window is shown. After that, changeEvent reports
 * activation and deactivation, and closeEvent runs Event_Close before the window goes away.
 */
#include "stampeditor/wStamps.h"

#include "common/ProgramState.h"
#include "common/Strings.h"
#include "controls/PrefModule.h"
#include "model/StampyModule_Shared.h"
#include "windowkit/MenuBar1.h"

#include <QCloseEvent>
#include <QEvent>
#include <QLineEdit>

namespace {

// The one editor; a closed editor deletes itself and the pointer clears.
QPointer<wStamps>& Instance() {
    static QPointer<wStamps> instance;
    return instance;
}

} // namespace

wStamps::wStamps(ProgramState& state, AppHost& host, QWidget* parent)
    : QMainWindow(parent), app_(state), host_(host) {
    setAttribute(Qt::WA_DeleteOnClose);
    Layout();
    CreateControls();
    Event_Open();
}

wStamps::~wStamps() = default;

wStamps* wStamps::instance(ProgramState& state, AppHost& host) {
    if (!Instance()) {
        Instance() = new wStamps(state, host);
        Instance()->show();
    }
    return Instance();
}

wStamps* wStamps::existing() {
    return Instance();
}

void wStamps::Layout() {
    setWindowTitle(Strings::kStampLibrary());
    setMenuBar(MenuBar1::instance()->AttachTo(this));
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::WindowMinimizeButtonHint | Qt::CustomizeWindowHint);
    setMinimumSize(64, 64);
    setMaximumSize(2000, 1000);
    // The menu bar takes its height out of the window, so it is added to the 805 kept for the
    // content. The bar must be attached before this: with a hint of 22 the window is 827 high.
    resize(1034, 805 + menuBar()->sizeHint().height());
}

Stampy* wStamps::Current() const {
    return StampyModule_Shared::TheCurrentStamp.get();
}

void wStamps::UpdateAll() {
    PrefModule::UpdateBackDrop(this);
    PrefModule::UpdateControlInWindow(this);
}

void wStamps::setBackdrop(const QImage& backdrop) {
    backdrop_ = backdrop;
    update();
}

void wStamps::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    // Activation changes that arrive while opened_ is false are ignored.
    if (event->type() != QEvent::ActivationChange || !opened_)
        return;
    if (isActiveWindow())
        Event_Activate();
    else
        Event_Deactivate();
}

void wStamps::closeEvent(QCloseEvent* event) {
    Event_Close();
    event->accept();
}

// The scale is taken when its field loses the focus (not on Return).
bool wStamps::eventFilter(QObject* watched, QEvent* event) {
    if (watched == TFReduction && event->type() == QEvent::FocusOut)
        TFReduction_LostFocus();
    return QMainWindow::eventFilter(watched, event);
}
