#pragma once

// The progress window of the application's long operations: a heading
// (LProcess, "Processing..." until the operation writes its own), a detail
// line (LExplain) and a bar (ProgressBar1), 600 x 100, without title, close
// box or buttons. It has no behaviour of its own and offers no cancel: the
// operation writes its texts and its bar, shows it and closes it.
//
// Operations never hold a wWait themselves: they go through WaitScope, which
// closes it on every path.

#include <QDialog>

class QLabel;
class QProgressBar;

class wWait : public QDialog {
    Q_OBJECT

public:
    // Built hidden, without a parent; ShowWithin gives it one.
    wWait();

    QProgressBar* ProgressBar1() const { return progressBar1_; }
    QLabel* LProcess() const { return lProcess_; }
    QLabel* LExplain() const { return lExplain_; }

    // Shown as a sheet of `parent`'s window: that window takes no user input
    // while it is shown. Returns at once.
    void ShowWithin(QWidget* parent);
    // Shown on its own, blocking no other window. Returns at once.
    void Show();
    // Hides it for good, releasing the window it was a sheet of.
    void Close();

protected:
    // Neither Escape nor the window system closes it: only its operation.
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void Layout();
    void CreateControls();
    QLabel* MakeLabel(const QRect& geometry);

    QProgressBar* progressBar1_ = nullptr;
    QLabel* lProcess_ = nullptr;
    QLabel* lExplain_ = nullptr;
    bool closing_ = false;
};
