#pragma once

// The update window: a newer version exists; its release notes; "Download
// and Install" records the update task and starts the updater, "Later..."
// closes the window. There is at most one, reached through instance().
//
// It records the reply that filled it (TaskText), not whatever a later check
// received. Only a self-updating installation (a marked root of the user's
// own) records a task; any other copy is told to update the way it was
// installed.

#include <QPointer>
#include <QString>
#include <QWidget>

class BevelButton;
class CCMacUpdate;
class QLabel;
class QLineEdit;
class QProgressBar;
class QTextEdit;

class WUpdate2 : public QWidget {
    Q_OBJECT

public:
    // The open window, or a new hidden one.
    static WUpdate2* instance();
    // The open window, or nullptr.
    static WUpdate2* existing();

    // The hand-over of a check that found a newer version: fills the window
    // from the module state, inserts the notes in front of those shown, shows
    // it. `reply` is the version file's text that Download and Install records.
    static void TimerUpdateWindow_Action(const QString& reply);

    QString MacAppName;
    QString WinAppName;
    QString VersionNumber;
    QString RtfVersion; // never written
    QString TaskText;   // the version file's text recorded by Download and Install
    QPointer<QTextEdit> scrollview;
    QPointer<QTextEdit> textView;

    BevelButton* BevelButton1() const { return bevelButton1_; }
    BevelButton* BevelButton2() const { return bevelButton2_; }
    QLabel* STMessage() const { return stMessage_; }
    QTextEdit* VersionField() const { return versionField_; }
    QProgressBar* ProgressBar1() const { return progressBar1_; }
    QLineEdit* EditField1() const { return editField1_; }

    // "Download and Install".
    void BevelButton1_Action();
    // "Later...".
    void BevelButton2_Action();
    // Ctrl+X, Ctrl+C and Ctrl+V on the message line; true when handled.
    bool EditField1_KeyDown(QKeyEvent* event);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit WUpdate2(QWidget* parent = nullptr);
    void _CreateControls0();
    void Event_Open();

    BevelButton* bevelButton1_ = nullptr;
    BevelButton* bevelButton2_ = nullptr;
    QLabel* stMessage_ = nullptr;
    QTextEdit* versionField_ = nullptr;
    QProgressBar* progressBar1_ = nullptr;
    QLineEdit* editField1_ = nullptr;
    CCMacUpdate* notes_ = nullptr;
    QImage backdrop_;
};
