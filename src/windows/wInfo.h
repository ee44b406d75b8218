#pragma once

// The document-information window: the file's name and path, nine document
// properties, the page count and, in a part that folds out, one row per page
// with the sizes of its five boxes and its rotation. At most one exists: the
// accessor gives the open one or makes a new one, folded and hidden until a
// caller shows it; closing destroys it. It floats over the document windows.
//
// The window computes nothing: the filling routines beside it (DocInfos.h)
// write its values. It builds its controls with their fixed texts, folds and
// unfolds its page table, shades the table's rows and records whether it is
// the active window.

#include <QImage>
#include <QWidget>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QTableWidget;
class QToolButton;

class wInfo : public QWidget {
    Q_OBJECT

public:
    static constexpr int kWidth = 550;
    static constexpr int kFoldedHeight = 285;
    static constexpr int kUnfoldedHeight = 500;
    static constexpr int kUnfoldedMaximumHeight = 1000;
    static constexpr int kMinimumWidth = 400;
    static constexpr int kMaximumWidth = 2000;
    // The rows of LBInfoDoc, each with its label in column 0.
    static constexpr int kInfoRows = 9;

    // The open window, or a new one (folded, not shown).
    static wInfo* instance();
    // The open window, or null; never makes one.
    static wInfo* existing();

    // True from the window's activation to its deactivation.
    bool IsActivated = false;

    // ---- Controls
    QLabel* Label2 = nullptr;
    QLineEdit* TFTitle = nullptr;
    QLabel* Label3 = nullptr;
    QPlainTextEdit* TAPath = nullptr;
    QTableWidget* LBInfoDoc = nullptr;
    QToolButton* PopupArrow1 = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* LNbPages = nullptr;
    QTableWidget* LBPages = nullptr;

    // Whether the page table is folded away.
    bool IsFolded() const;

    // ---- Event handlers
    void LBPages_Open();
    void LBInfoDoc_Open();
    // Folds an unfolded window, unfolds a folded one.
    void PopupArrow1_MouseDown();
    void Event_Open();
    void Event_Activate();
    void Event_Deactivate();

protected:
    void changeEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    wInfo();
    void Layout();
    void CreateControls();
    void CreatePageTable();
    void placeAnchored();
    void fold();
    void unfold();

    QImage backdrop_;
    bool placed_ = false;
};
