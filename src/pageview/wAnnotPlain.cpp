/*
 * Builds a small fixed-size note window from three strings. The constructor sets up the window,
 * creates the child controls at fixed positions, then fills them in, so the controls exist before
 * any text is set. The accessors read the text back from the controls themselves, with no separate
 * copy kept.
 */
#include "pageview/wAnnotPlain.h"

#include "platform/pdf/PdfAnnotation.h"

#include <QLabel>
#include <QPainter>
#include <QPlainTextEdit>

namespace {

constexpr QColor kBackground(255, 255, 219);
constexpr QColor kRule(179, 179, 179);
constexpr double kOpacity = 0.9;
constexpr int kSmallSystemSize = 11;

// A window title from a text of the file: no line breaks or other control
// characters.
QString PlainTitle(const QString& text) {
    // Each control or format character becomes a space, and simplified then trims the ends and
    // merges runs of spaces: "A", carriage return, line feed, "B" becomes "A B".
    QString title;
    for (const QChar c : text)
        title += (c.category() == QChar::Other_Control || c.category() == QChar::Other_Format)
                     ? QChar(' ')
                     : c;
    return title.simplified();
}

QFont SmallSystemFont(const QFont& base) {
    QFont font = base;
    // The size is in pixels, not points, so the text keeps its proportion to the controls' fixed
    // pixel geometry.
    font.setPixelSize(kSmallSystemSize);
    return font;
}

// The thin grey rule under the date; it runs to 20 pixels short of the
// window's width, which at the window's own width is the rule's full width.
class RuleCanvas : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setPen(kRule);
        // The window is 280 wide, so the line ends at 260, the width of this canvas.
        painter.drawLine(QPoint(0, 1), QPoint(window()->width() - 20, 1));
    }
};

} // namespace

wAnnotPlain::wAnnotPlain(const QString& title, const QString& dateRaw, const QString& contents,
                         QWidget* parent)
    : QWidget(parent, Qt::Tool) {
    Layout();
    CreateControls();
    LDate->setText(platform::PdfDateDisplayText(dateRaw));
    TAAnnot->setPlainText(contents);
    setWindowTitle(PlainTitle(title));
}

void wAnnotPlain::Layout() {
    // The object is deleted on closing, so it must be created with new, and a pointer kept by the
    // caller dangles afterwards.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::CustomizeWindowHint);
    setFixedSize(280, 152); // not resizable
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, kBackground);
    setPalette(palette);
    // Without this a child widget would not paint the palette's Window colour itself; it keeps the
    // yellow ground whatever parent the note has.
    setAutoFillBackground(true);
    setWindowOpacity(kOpacity);
}

void wAnnotPlain::CreateControls() {
    LDate = new QLabel(QStringLiteral("Date"), this);
    LDate->setObjectName(QStringLiteral("LDate"));
    // QLabel guesses the format by default and would render a text that looks like HTML as rich
    // text.
    LDate->setTextFormat(Qt::PlainText);
    LDate->setFont(SmallSystemFont(font()));
    QPalette labelPalette = LDate->palette();
    // Text colours are set explicitly, here and in the text area, because the grounds are fixed
    // light colours and a dark desktop theme could supply light text.
    labelPalette.setColor(QPalette::WindowText, Qt::black);
    LDate->setPalette(labelPalette);
    LDate->setGeometry(10, 3, 260, 20);

    CanvasLine = new RuleCanvas(this);
    CanvasLine->setObjectName(QStringLiteral("CanvasLine"));
    CanvasLine->setFocusPolicy(Qt::NoFocus);
    CanvasLine->setGeometry(10, 24, 260, 2);

    // Editable, as in any text area, and never read back.
    TAAnnot = new QPlainTextEdit(this);
    TAAnnot->setObjectName(QStringLiteral("TAAnnot"));
    TAAnnot->setFont(SmallSystemFont(font()));
    TAAnnot->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    TAAnnot->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    TAAnnot->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    QPalette textPalette = TAAnnot->palette();
    textPalette.setColor(QPalette::Base, Qt::white);
    textPalette.setColor(QPalette::Text, Qt::black);
    TAAnnot->setPalette(textPalette);
    // Leaves a margin of 10 pixels on the left, right and bottom of the 280 × 152 window: 10 + 260
    // = 270 and 31 + 111 = 142.
    TAAnnot->setGeometry(10, 31, 260, 111);
}

QString wAnnotPlain::DateText() const {
    return LDate->text();
}

// Returns what the area holds now, including anything the user has typed since it opened.
QString wAnnotPlain::ContentsText() const {
    return TAAnnot->toPlainText();
}
