/*
 * Builds the prompt at fixed pixel positions and turns its two buttons into a ButtonPushed value
 * plus the dialog's accepted or rejected result. The constructor sets up the window, then
 * CreateControls makes the controls and connects the buttons. Escape and the close box go through
 * QDialog's own rejection, not BtnCancel_Action, and so rely on ButtonPushed starting at 0.
 */
#include "windows/wPassword.h"

#include "common/Strings.h"

#include <QFontDatabase>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>

namespace {

QFont SmallSystemFont() {
    QFont font = QFontDatabase::systemFont(QFontDatabase::SmallestReadableFont);
    font.setPointSize(11);
    return font;
}

QLabel* MakeLabel(QWidget* parent, const QString& text, const QRect& frame) {
    auto* label = new QLabel(text, parent);
    label->setGeometry(frame);
    label->setFont(SmallSystemFont());
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, Qt::black);
    label->setPalette(palette);
    label->setTextInteractionFlags(Qt::NoTextInteraction);
    return label;
}

} // namespace

wPassword::wPassword(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint) {
    setWindowTitle(Strings::kPassword());
    setModal(true);
    setFixedSize(500, 162);
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, QColor(208, 208, 208));
    setPalette(palette);
    CreateControls();
}

void wPassword::CreateControls() {
    label1_ = MakeLabel(this, Strings::kPassword(), QRect(20, 60, 114, 20));

    // The field ends at 150 + 330 = 480, as do OK and the upper label, which leaves 20 pixels of
    // the 500-wide window.
    tfPass_ = new QLineEdit(this);
    tfPass_->setGeometry(150, 59, 330, 22);
    tfPass_->setFont(SmallSystemFont());
    tfPass_->setEchoMode(QLineEdit::Password);

    btnOK_ = new QPushButton(QStringLiteral("OK"), this);
    btnOK_->setGeometry(380, 122, 100, 20);
    btnOK_->setDefault(true);
    btnOK_->setAutoDefault(true);

    btnCancel_ = new QPushButton(Strings::kCancel(), this);
    btnCancel_->setGeometry(240, 122, 100, 20);
    // Push buttons in a dialog are auto-default unless told otherwise; without this, Cancel would
    // take over the default role from OK on getting focus.
    btnCancel_->setAutoDefault(false);

    label2_ = MakeLabel(this, Strings::kDocProtectedByPassword(), QRect(20, 14, 460, 20));

    setTabOrder(tfPass_, btnOK_);
    setTabOrder(btnOK_, btnCancel_);
    connect(btnOK_, &QPushButton::clicked, this, &wPassword::BtnOK_Action);
    connect(btnCancel_, &QPushButton::clicked, this, &wPassword::BtnCancel_Action);
}

void wPassword::BtnOK_Action() {
    // Set before accept(), whose signals may run code that reads it.
    ButtonPushed = 1;
    accept(); // hides the prompt; the field keeps its text for the caller
}

void wPassword::BtnCancel_Action() {
    ButtonPushed = 0;
    reject();
}

void wPassword::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Done at each show, so that typing goes straight into the field.
    tfPass_->setFocus();
}
