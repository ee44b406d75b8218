#pragma once

// Builds the picture of a button: a vertical two-colour gradient whose
// outermost rows are shortened to suggest rounded corners, an optional outline
// (rectangle or rounded rectangle) and an optional one-line caption. Set the
// fields, BuildPicButton, then GetPic. A picture handed out earlier keeps its
// content when the next one is built.

#include <QColor>
#include <QImage>
#include <QString>

class GradiantPic {
public:
    QColor BorderColor{0x808080u};
    // 1 or more: corner arcs of the outline and the extent of the shortened
    // rows; below 1: square corners and full rows.
    int Corner = 8;
    QColor EndColor{0xE6E6E6u};
    bool HasBorder = true;
    // Held for the caller; building does not use them.
    QColor SelectForeColor{0xB3B3B3u};
    QColor SelectMask{0xCCCCCCu};
    QColor StartColor{0xFFFFFFu};
    QString Caption;
    QString TextFont = QStringLiteral("System");
    bool TextItalic = false;
    // Caption size in pixels; 0 keeps the default.
    int TextSize = 0;
    bool TextBold = false;
    bool TextUnderline = false;
    int Width = 0;
    int Height = 0;

    // Builds a new picture from the current settings. A width or height of 0
    // gives no picture.
    void BuildPicButton();
    // Draws the shape (outlined, or filled when fill is set) and the caption
    // onto g.
    void BuildPic(QImage& g, const QColor& shapeColor, const QColor& captionColor, bool fill) const;
    // The picture of the last build; null before the first.
    QImage GetPic() const { return _Pic; }

private:
    void CreateRadiant(QImage& g) const;

    QImage _Pic;
    int ButtonHeight = 0;
    int TextOffset = 0;
};
