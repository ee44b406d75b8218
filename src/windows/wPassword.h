#pragma once

// The password prompt for an encrypted PDF: a small modal dialog that only
// collects the text typed and which button ended it. It names no document and
// tries no password; the caller does that and then closes the prompt. Each
// prompt is a new window, so each starts with an empty field.

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

class wPassword : public QDialog {
    Q_OBJECT

public:
    explicit wPassword(QWidget* parent = nullptr);

    // 1 after OK; 0 after Cancel, Escape or the close box.
    int ButtonPushed = 0;

    QLabel* Label1() const { return label1_; }
    QLineEdit* TFPass() const { return tfPass_; }
    QPushButton* BtnOK() const { return btnOK_; }
    QPushButton* BtnCancel() const { return btnCancel_; }
    QLabel* Label2() const { return label2_; }

    void BtnOK_Action();
    void BtnCancel_Action();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void CreateControls();

    QLabel* label1_ = nullptr;
    QLineEdit* tfPass_ = nullptr;
    QPushButton* btnOK_ = nullptr;
    QPushButton* btnCancel_ = nullptr;
    QLabel* label2_ = nullptr;
};
