#pragma once

// The save-all sheet: replace the listed documents, or write each beside its
// file with a suffix added to its name. OK is offered only for a choice that
// can be carried out: "Replace documents", or a suffix that is a plain part
// of a name (no separator or reserved character).

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

class wSaveAll : public QDialog {
    Q_OBJECT

public:
    explicit wSaveAll(QWidget* parent = nullptr);

    int ButtonPushed = 0; // 1 OK, 0 Cancel

    QLabel* Label1() const { return label1_; }
    QLineEdit* TFSuffix() const { return tfSuffix_; }
    QPushButton* BtnOK() const { return btnOK_; }
    QPushButton* BtnCancel() const { return btnCancel_; }
    QRadioButton* CBReplace() const { return cbReplace_; }
    QRadioButton* CBSuffix() const { return cbSuffix_; }

    void UpdateButton();
    // The suffix chosen: empty for "Replace documents".
    QString Suffix() const;

private:
    QLabel* label1_ = nullptr;
    QLineEdit* tfSuffix_ = nullptr;
    QPushButton* btnOK_ = nullptr;
    QPushButton* btnCancel_ = nullptr;
    QRadioButton* cbReplace_ = nullptr;
    QRadioButton* cbSuffix_ = nullptr;
};
