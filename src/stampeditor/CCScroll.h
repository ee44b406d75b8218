#pragma once

// A framed view of one picture at its natural size with two scroll bars:
// the canvas CanvasScroller fills the container but for a 17-point strip on
// the right and at the bottom where the bars stand. Setting a picture sets
// the bars' ranges (never below 0) and keeps their values; a secondary click
// on the canvas offers to copy the picture.

#include <QImage>
#include <QWidget>

#include <functional>
#include <optional>

class CanvasScroller;
class QScrollBar;

class CCScroll : public QWidget {
    Q_OBJECT

public:
    explicit CCScroll(QWidget* parent = nullptr);

    CanvasScroller* Canvas1() const { return canvas_; }
    QScrollBar* vScrollBar() const { return vBar_; }
    QScrollBar* hScrollBar() const { return hBar_; }

    // Shows the picture and sets the scroll ranges from its size; no repaint.
    void SetThePic(const QImage& picture);
    // Puts the whole picture on the clipboard; nothing without a picture.
    void CopyThePic();

    // The contextual menu's entries and the chosen one's handling.
    QStringList Canvas1_ConstructContextualMenu() const;
    bool Canvas1_ContextualMenuAction(const QString& item);

    // Pops up a menu of texts and answers the chosen index; tests answer in
    // place of the user.
    using MenuFn = std::function<std::optional<int>(QWidget* owner, const QStringList& items,
                                                    const QPoint& globalPos)>;
    static MenuFn& PopupMenu();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void vScrollBar_ValueChanged(int value);
    void hScrollBar_ValueChanged(int value);
    void ShowContextualMenu(const QPoint& globalPos);
    void UpdateRanges();
    void LayoutChildren();

    CanvasScroller* canvas_;
    QScrollBar* vBar_;
    QScrollBar* hBar_;
};
