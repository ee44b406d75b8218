/*
 * Shows the window that announces a new version with its notes, and starts the installation when
 * the user agrees. TimerUpdateWindow_Action fills the single window from the values held in
 * ZRUpdateModule and keeps the server's reply in TaskText. The install button then checks the
 * installation folder, opens or creates the task database, stores the reply as a task and launches
 * the updater, in that order; a failure in one step ends the sequence. The event filter gives the
 * message field its own cut, copy and paste keys.
 */
#include "update/WUpdate2.h"

#include "common/PicUtility.h"
#include "common/PictureResources.h"
#include "common/Strings.h"
#include "common/UpdateServer.h"
#include "controls/BevelButton.h"
#include "platform/sql/SqlDatabase.h"
#include "storage/Updater_DB.h"
#include "update/CCMacUpdate.h"
#include "update/TheNewUpdater.h"
#include "update/UpdateHooks.h"
#include "update/ZRUpdateModule.h"

#include <QApplication>
#include <QClipboard>
#include <QCoreApplication>
#include <QDir>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QProgressBar>
#include <QTextEdit>

namespace {

// The QPointer turns null when the window is deleted, so the next call to instance() makes a new
// window instead of returning a dangling pointer.
QPointer<WUpdate2>& TheWindow() {
    static QPointer<WUpdate2> window;
    return window;
}

// The window's controls were laid out for an 11-point system font at 72
// dots per inch; at the desktop's 96 the same text would not fit them.
QFont SmallFont() {
    // 11 points are 11 pixels at 72 dots per inch but 11 × 96 / 72, about 14.7, at 96. A size set
    // in pixels stays the same whatever the screen's resolution.
    QFont font = QApplication::font();
    font.setPixelSize(12);
    return font;
}

// Returns the control with its own type, so that it can be made, named, placed and stored in one
// statement. The font is set here as well, so each control placed this way has the same text size.
template <typename Control>
Control* Place(Control* control, const char* name, int left, int top, int width, int height) {
    control->setObjectName(QLatin1String(name));
    control->setGeometry(left, top, width, height);
    control->setFont(SmallFont());
    return control;
}

} // namespace

WUpdate2* WUpdate2::instance() {
    if (!TheWindow())
        TheWindow() = new WUpdate2;
    return TheWindow();
}

// Unlike instance(), this never makes a window; the result is null when none is open.
WUpdate2* WUpdate2::existing() {
    return TheWindow();
}

WUpdate2::WUpdate2(QWidget* parent) : QWidget(parent, Qt::Window) {
    setObjectName(QStringLiteral("WUpdate2"));
    // Closing deletes the window along with its child controls, so callers must not keep a plain
    // pointer to it across a close.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(ZRUpdateModule::kUpdate());
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::WindowMinimizeButtonHint | Qt::CustomizeWindowHint);
    setFixedSize(460, 430);
    // The controls must exist before Event_Open, which sets their text and hides one of them.
    _CreateControls0();
    Event_Open();
}

void WUpdate2::_CreateControls0() {
    bevelButton1_ = Place(new BevelButton(this), "BevelButton1", 290, 388, 150, 22);
    bevelButton1_->setText(Strings::BDownloadAndInstall());
    bevelButton2_ = Place(new BevelButton(this), "BevelButton2", 126, 388, 150, 22);
    bevelButton2_->setText(Strings::BLater());
    stMessage_ = Place(new QLabel(this), "STMessage", 20, 337, 420, 20);
    stMessage_->hide();
    versionField_ = Place(new QTextEdit(this), "VersionField", 20, 46, 420, 280);
    versionField_->setReadOnly(true);
    versionField_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    progressBar1_ = Place(new QProgressBar(this), "ProgressBar1", 20, 367, 420, 12);
    progressBar1_->setRange(0, 100);
    progressBar1_->setValue(0);
    progressBar1_->hide();
    editField1_ = Place(new QLineEdit(this), "EditField1", 20, 14, 420, 20);
    editField1_->installEventFilter(this);
    setTabOrder(bevelButton1_, bevelButton2_);
    setTabOrder(bevelButton2_, editField1_);
    connect(bevelButton1_, &QToolButton::clicked, this, &WUpdate2::BevelButton1_Action);
    connect(bevelButton2_, &QToolButton::clicked, this, &WUpdate2::BevelButton2_Action);
}

void WUpdate2::Event_Open() {
    // The size asked for is 460 + 100 by 430 + 150, that is 560 by 580. It relies on the
    // constructor having fixed the window's size already.
    backdrop_ =
        PicUtility::ResizeImage(Pictures::BigGradientBK3(), width() + 100, height() + 150, true);
    editField1_->setReadOnly(true);
    editField1_->setText(Strings::MesANewVersionIsAvailable());
    editField1_->setCursorPosition(0); // the message reads from its start
    // The notes view takes the same place, 420 by 280 at (20, 46), so only one of the two may
    // show.
    versionField_->hide();
    notes_ = new CCMacUpdate(this);
    // Set before the view is requested: the view is handed over only at its creation, and without
    // it textView stays null and the notes are skipped.
    notes_->MyWIndow = this;
    notes_->move(20, 46);
    notes_->CocoaControlMBS1_GetView();
}

// Reuses the window if it is already open. The values are replaced in that case, but the notes are
// inserted in front of those already in the view.
void WUpdate2::TimerUpdateWindow_Action(const QString& reply) {
    WUpdate2* window = instance();
    window->MacAppName = ZRUpdateModule::MacAppNameForW;
    window->WinAppName = ZRUpdateModule::WinAppNameForW;
    window->VersionNumber = ZRUpdateModule::VersionNumberForW;
    window->TaskText = reply;
    if (window->textView)
        CCMacUpdate::InsertNotes(*window->textView, ZRUpdateModule::VersionFieldRtfForW);
    window->show();
}

void WUpdate2::BevelButton1_Action() {
    UpdateHooks::Hooks& hooks = UpdateHooks::Current();
    const QString bin =
        hooks.ApplicationDir ? hooks.ApplicationDir() : QCoreApplication::applicationDirPath();
    // Only a marked installation of the user's own is replaced; a copy that
    // a package manager (or a build) put in place updates the same way.
    const QString root = UpdateServer::CheckedInstallRoot(QDir(bin).filePath(QStringLiteral("..")));
    if (root.isEmpty()) {
        UpdateHooks::MsgBox(TheNewUpdater::kNotSelfUpdating());
        return;
    }
    if (!hooks.UpdaterDB)
        return;
    // A reference to the holder behind the hook, not a connection of this window's own.
    std::unique_ptr<platform::SqlDatabase>& db = hooks.UpdaterDB();
    switch (Updater_DB::UpdaterOpenDatabase(db)) {
    case Updater_DB::OpenResult::Failed:
        UpdateHooks::MsgBox(Updater_DB::UpdaterDatabaseErrorText(*db));
        return;
    // A missing database is no error: it is defined here, and control then goes on to store the
    // task as with one that was opened.
    case Updater_DB::OpenResult::Missing: {
        QString error;
        if (!Updater_DB::UpdaterDefineDatabase(db, &error)) {
            UpdateHooks::MsgBox(error);
            return;
        }
        break;
    }
    case Updater_DB::OpenResult::Opened:
        break;
    }
    QString error;
    // Zero means that the task is stored. This must come before the launch, because the updater is
    // started without arguments and is told nothing by this call.
    if (Updater_DB::UpdaterAddtask(*db, TaskText, false, Pictures::Marquillo128(),
                                   UpdateServer::BaseUrl(), root, &error) != 0) {
        UpdateHooks::MsgBox(error);
        return;
    }
    // The result can be ignored: each failure has already been shown in a message box, and the
    // window stays open.
    TheNewUpdater::LaunchUpdater(root);
}

void WUpdate2::BevelButton2_Action() {
    close();
}

// Returns true when the key has been dealt with, which keeps it from the field; X and C count as
// dealt with even when nothing is selected.
bool WUpdate2::EditField1_KeyDown(QKeyEvent* event) {
    if (!(event->modifiers() & Qt::ControlModifier))
        return false;
    QClipboard* clipboard = QGuiApplication::clipboard();
    switch (event->key()) {
    case Qt::Key_X:
        if (editField1_->hasSelectedText()) {
            clipboard->setText(editField1_->selectedText());
            QString text = editField1_->text();
            text.remove(editField1_->selectionStart(), editField1_->selectedText().size());
            editField1_->setText(text);
        }
        return true;
    case Qt::Key_C:
        if (editField1_->hasSelectedText())
            clipboard->setText(editField1_->selectedText());
        return true;
    case Qt::Key_V: {
        QString text = editField1_->text();
        // The insertion point is read before the text changes. With "abcd", "bc" selected and "X"
        // on the clipboard, at is 1, the text shrinks to "ad" and becomes "aXd".
        const int at = editField1_->hasSelectedText() ? editField1_->selectionStart()
                                                      : editField1_->cursorPosition();
        if (editField1_->hasSelectedText())
            text.remove(at, editField1_->selectedText().size());
        text.insert(at, clipboard->text());
        editField1_->setText(text);
        return true;
    }
    default:
        return false;
    }
}

bool WUpdate2::eventFilter(QObject* watched, QEvent* event) {
    if (watched == editField1_ && event->type() == QEvent::KeyPress)
        return EditField1_KeyDown(static_cast<QKeyEvent*>(event));
    // Qt sends this event before it tries shortcuts. Accepting it makes the key arrive as an
    // ordinary key press, which the branch above handles.
    if (watched == editField1_ && event->type() == QEvent::ShortcutOverride) {
        auto* key = static_cast<QKeyEvent*>(event);
        if ((key->modifiers() & Qt::ControlModifier) &&
            (key->key() == Qt::Key_X || key->key() == Qt::Key_C || key->key() == Qt::Key_V)) {
            event->accept();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void WUpdate2::keyPressEvent(QKeyEvent* event) {
    // Ctrl+W closes the window, as "Later..." does.
    if ((event->modifiers() & Qt::ControlModifier) && event->key() == Qt::Key_W) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

void WUpdate2::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    // The picture is larger than the window, so the part beyond the right and bottom edges is cut
    // off; a null picture leaves the plain background.
    if (!backdrop_.isNull())
        painter.drawImage(0, 0, backdrop_);
    QWidget::paintEvent(event);
}
