#pragma once

// The small modal chooser in which the user ticks which of the documents a
// run will produce the external link hands on. Its whole state is its rows
// (a name and a tick " ✓" each), and the button that ended it (Btn: 1 for
// OK, 0 for Cancel, Escape or the close box).

#include <QDialog>
#include <QStringList>

class QCheckBox;
class QLabel;
class QPushButton;
class QTableWidget;

class wSelectDoc : public QDialog {
    Q_OBJECT

public:
    // The tick of a ticked row.
    static QString Tick();

    explicit wSelectDoc(QWidget* parent = nullptr);

    int Btn = 0;

    QLabel* Label1() const { return label1_; }
    QCheckBox* CBSelect() const { return cbSelect_; }
    QTableWidget* LBDoc() const { return lbDoc_; }
    QLabel* lNb() const { return lNb_; }
    QPushButton* BtCancel() const { return btCancel_; }
    QPushButton* BtOK() const { return btOK_; }

    // Fills the list with one ticked row per name and shows the count.
    void Fill(const QStringList& names);
    // The names of the ticked rows, in row order.
    QStringList TickedNames() const;
    // The number of ticked rows.
    int GetNbDoc() const;

    void LBDoc_CellClick(int row, int column);
    void CBSelect_Action();
    void BtOK_Action();
    void BtCancel_Action();

private:
    void ShowCount();

    QLabel* label1_ = nullptr;
    QCheckBox* cbSelect_ = nullptr;
    QTableWidget* lbDoc_ = nullptr;
    QLabel* lNb_ = nullptr;
    QPushButton* btCancel_ = nullptr;
    QPushButton* btOK_ = nullptr;
};
