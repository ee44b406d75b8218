/*
 * Builds a fixed-size progress dialog that the program closes and the user does not. closeEvent
 * refuses to close until Close has set closing_, and keyPressEvent keeps keys away from QDialog.
 * The dialog starts without a parent: ShowWithin gives it one and blocks that window, while Show
 * blocks nothing.
 */
#include "windowkit/wWait.h"

#include "common/Strings.h"

#include <QCloseEvent>
#include <QFontDatabase>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>

namespace {

constexpr QSize kSize(600, 100);

} // namespace

wWait::wWait() : QDialog(nullptr) {
    Layout();
    CreateControls();
}

void wWait::Layout() {
    // A title bar without any button: the window cannot be closed, minimised
    // or zoomed by the user.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setWindowTitle(QString());
    setFixedSize(kSize);
    setSizeGripEnabled(false);
}

void wWait::CreateControls() {
    // Centred in the fixed width: 116 + 368 + 116 = 600. The labels follow suit with 50 + 500 +
    // 50.
    progressBar1_ = new QProgressBar(this);
    progressBar1_->setObjectName(QStringLiteral("ProgressBar1"));
    progressBar1_->setGeometry(116, 47, 368, 20);
    progressBar1_->setRange(0, 100);
    progressBar1_->setValue(0);
    progressBar1_->setTextVisible(false);

    lProcess_ = MakeLabel(QRect(50, 15, 500, 20));
    lProcess_->setObjectName(QStringLiteral("LProcess"));
    lProcess_->setText(Strings::kProcessing());
    lExplain_ = MakeLabel(QRect(50, 35, 500, 20));
    lExplain_->setObjectName(QStringLiteral("LExplain"));
}

QLabel* wWait::MakeLabel(const QRect& geometry) {
    auto* label = new QLabel(this);
    label->setGeometry(geometry);
    label->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    // File names reach the detail line: shown as they are, never as markup.
    label->setTextFormat(Qt::PlainText);
    label->setTextInteractionFlags(Qt::NoTextInteraction);
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    QFont font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    font.setPointSize(11);
    label->setFont(font);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, Qt::black);
    label->setPalette(palette);
    return label;
}

void wWait::ShowWithin(QWidget* parent) {
    if (!parent) {
        Show();
        return;
    }
    // The flags are passed again because setParent() without them would turn the dialog into a
    // plain child inside the parent. Taking parent->window() lets a caller hand in any inner
    // control. setParent() also hides the widget, so show() has to follow.
    setParent(parent->window(), windowFlags());
    // Set before show(), since a change of modality has no effect on a window already visible.
    setWindowModality(Qt::WindowModal);
    show();
}

void wWait::Show() {
    setWindowModality(Qt::NonModal);
    show();
}

void wWait::Close() {
    // Must come first: close() calls closeEvent before it returns, and without the flag the event
    // would be ignored and the window would stay.
    closing_ = true;
    close();
}

void wWait::closeEvent(QCloseEvent* event) {
    if (closing_)
        event->accept();
    else
        event->ignore();
}

void wWait::keyPressEvent(QKeyEvent* event) {
    // QDialog would take Escape as a rejection and hide the window.
    event->ignore();
}
