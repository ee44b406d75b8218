/*
 * Builds a fixed-size dialog that asks how documents are to be saved and keeps the answer. Edits
 * and radio changes run UpdateButton, which enables or disables OK; either button records itself
 * in ButtonPushed and closes the dialog, and Suffix then gives the choice.
 */
#include "doclist/wSaveAll.h"

#include "common/SafeFileName.h"
#include "common/Strings.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

wSaveAll::wSaveAll(QWidget* parent) : QDialog(parent) {
    setWindowTitle(Strings::kConfirm());
    setFixedSize(492, 149);
    setWindowModality(Qt::WindowModal);
    setStyleSheet(QStringLiteral("wSaveAll { background: #D0D0D0; }"));
    cbReplace_ = new QRadioButton(Strings::kReplaceDoc(), this);
    cbReplace_->setGeometry(20, 20, 258, 20);
    cbSuffix_ = new QRadioButton(Strings::kSuffixDocuments(), this);
    cbSuffix_->setGeometry(20, 60, 258, 20);
    cbSuffix_->setChecked(true);
    label1_ = new QLabel(Strings::kSuffix(), this);
    label1_->setGeometry(306, 60, 78, 20);
    tfSuffix_ = new QLineEdit(QStringLiteral("_"), this);
    tfSuffix_->setGeometry(392, 60, 80, 20);
    btnCancel_ = new QPushButton(Strings::kCancel(), this);
    btnCancel_->setGeometry(232, 109, 100, 20);
    btnOK_ = new QPushButton(QStringLiteral("OK"), this);
    btnOK_->setGeometry(372, 109, 100, 20);
    btnOK_->setDefault(true);
    for (QWidget* small :
         std::initializer_list<QWidget*>{cbReplace_, cbSuffix_, label1_, tfSuffix_}) {
        QFont font = small->font();
        font.setPointSize(11);
        small->setFont(font);
    }
    connect(tfSuffix_, &QLineEdit::textChanged, this, &wSaveAll::UpdateButton);
    // Both radio buttons share one parent, so Qt makes them exclusive: choosing either toggles
    // cbReplace_, and this one connection covers both.
    connect(cbReplace_, &QRadioButton::toggled, this, &wSaveAll::UpdateButton);
    connect(btnOK_, &QPushButton::clicked, this, [this] {
        // Set before accept(), so that whatever the closing triggers already reads 1; Escape runs
        // neither lambda and leaves the value as it was.
        ButtonPushed = 1;
        accept();
    });
    connect(btnCancel_, &QPushButton::clicked, this, [this] {
        ButtonPushed = 0;
        reject();
    });
}

void wSaveAll::UpdateButton() {
    // With cbReplace_ checked the field is not tested, so an unusable suffix left there does not
    // block OK.
    btnOK_->setEnabled(cbReplace_->isChecked() || SafeFileName::IsSafePart(tfSuffix_->text()));
}

QString wSaveAll::Suffix() const {
    return cbReplace_->isChecked() ? QString() : tfSuffix_->text();
}
