#pragma once

// A gradient button or a row of gradient tabs, one of them selected. The mode
// is settled when the control opens: the caption's lines are the tab names,
// fewer than two make a button. A click on a button raises Action; a click on
// another tab selects it and raises Action; a control with a menu pops the
// menu up below itself at a press instead and raises MenuChange with a choice.
//
// The look is built once into a picture (GradiantCanvas13_Drawing.cpp) and the
// paint only copies it: as is, darkened while pressed, faded while disabled.
// The tab geometry is computed when the names are split and on every resize,
// so the picture and the hit test always have one width and one start per tab;
// a selected tab outside the tabs is clamped to them.

#include "controls/MaskedPicture.h"

#include <QColor>
#include <QImage>
#include <QList>
#include <QString>
#include <QStringList>
#include <QWidget>

class QFont;

class GradiantCanvas13 : public QWidget {
    Q_OBJECT

public:
    // Tab widths and starts for names of the given widths on a control
    // totalWidth wide: each name gets an equal share of the room left, and the
    // last tab takes whatever the truncations leave over.
    struct TabLayout {
        QList<int> widths;
        QList<int> starts;
    };
    static TabLayout ComputeTabLayout(const QList<double>& nameWidths, int totalWidth);
    // The tab (counted from 1) under x: the first k with starts[k] >= x gives
    // k, none gives the number of tabs. A point on a tab's start belongs to
    // the tab on its left.
    static int HitTestTab(const QList<int>& starts, int x);

    explicit GradiantCanvas13(QWidget* parent = nullptr);

    QColor StartColor{0xFFFFFFu};
    QColor EndColor{0xE6E6E6u};
    // 1 or more: rounded corners of that arc size; 0 square; -1 an oval
    // button; other negative values a button without outline or body. A tab
    // bar treats every value below 1 as 0.
    int Corner = 8;
    bool HasBorder = true;
    QColor BorderColor{0x808080u};
    QString Caption;
    // Text size in pixels; 0 keeps the default.
    int TextSize = 0;
    QString TextFont = QStringLiteral("System");
    QColor TextColor{0x000000u};
    // The selected tab, counted from 1.
    int TabSelected = 1;
    QColor SelectMask{0xCCCCCCu};
    QColor SelectForeColor{0xB3B3B3u};
    bool TextBold = false;
    bool TextItalic = false;
    bool TextUnderline = false;
    bool AcceptClick = true;
    QImage Icon;
    // 1 centred, 2 left, 3 right, anything else the top-left corner.
    int IconAlign = 0;
    // The menu entries, one per line; not empty means a press shows the menu.
    QString HasMenu;
    QStringList TabMenu;
    // Index of the entry last chosen; -1 when the menu was dismissed.
    int MenuSelected = 0;

    // Splits the names and the menu, lays out the tabs and builds the look;
    // raises Init first and Open last. Runs once, at the first showing unless
    // called before.
    void Event_Open();
    // Rebuilds the look from the current settings.
    void UpdatePics();
    // Sets the caption text and rebuilds; the tab names stay as split at
    // opening.
    void SetCaption(const QString& text);
    // Centres the control horizontally in its parent.
    void PanelPlacement();

    int State() const { return pState; }
    int NbTab() const { return TabName.size(); }
    int tabPressed() const { return TabPressed; }
    const QList<int>& tabWidths() const { return TabWidth; }
    const QList<int>& tabStarts() const { return TabStartPoint; }
    const MaskedPicture& picture() const { return mPic; }

    // The darkened and the faded copies of a picture, at the control's size.
    MaskedPicture makePressedIcon(const MaskedPicture& p, int fromX, int toX) const;
    MaskedPicture makeDisabledIcon(MaskedPicture& p) const;

    void paintTo(QPainter& painter) const;

signals:
    void Action();
    void Init();
    void Open();
    void MenuChange();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void SetState(int state);
    void LayOutTabs();
    int clampedSelection() const;
    void DisplayMenu(int x, int y);
    bool pressInside(QPoint pos) const;

    // Drawing (GradiantCanvas13_Drawing.cpp).
    void CreateRadiant(QImage& g) const;
    void BuildPicButton();
    void BuildPic(QImage& g, const QColor& outline, const QColor& text, bool forMask);
    void BuildPicPanel();
    QFont textFont() const;
    double baseline(const QFont& font) const;

    int pState = 0;
    int ButtonHeight = 0;
    QStringList TabName;
    QList<int> TabWidth;
    QList<int> TabStartPoint;
    int TextOffset = 0;
    int TabPressed = -1;
    MaskedPicture mPic;
    bool mOpened = false;
    bool mPressTaken = false;
};
