/*
 * Builds two captioned boxes, one above the other, each holding one text area, and fills both
 * areas from a single call. The constructor sets up the frame and then makes the controls, so
 * UpdateTA can count on both areas being there. SingleWindow handles lookup and creation; it is
 * handed a function that calls the private constructor. Texts flow one way, from UpdateTA's
 * arguments to the public members and on to the areas.
 */
#include "windows/wClipBoardError.h"

#include "common/Strings.h"
#include "controls/DesignControls.h"
#include "windows/ErrWin.h"
#include "windows/SingleWindow.h"

#include <QGroupBox>
#include <QPlainTextEdit>

namespace {

// A box of plain text in black on white, without scroll bars, whose Tab
// key moves the focus on and whose selection hides while it is inactive.
QPlainTextEdit* MakeTextArea(QGroupBox* box, const char* name, const QRect& inWindow) {
    auto* area = new QPlainTextEdit(box);
    area->setObjectName(QLatin1String(name));
    // The rectangle is given in window coordinates, but a child is placed relative to its parent,
    // so the box's corner is subtracted. TAClipboard at (42, 47) in a box at (20, 14) lands at
    // (22, 33). The box must therefore have its geometry before this call.
    area->setGeometry(inWindow.translated(-box->geometry().topLeft()));
    area->setFont(DesignControls::Font());
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area->setTabChangesFocus(true);
    area->setAttribute(Qt::WA_MacShowFocusRect, false);
    QPalette palette = area->palette();
    palette.setColor(QPalette::Base, Qt::white);
    palette.setColor(QPalette::Text, Qt::black);
    palette.setColor(QPalette::Inactive, QPalette::Highlight, Qt::white);
    palette.setColor(QPalette::Inactive, QPalette::HighlightedText, Qt::black);
    area->setPalette(palette);
    return area;
}

QGroupBox* MakeGroupBox(QWidget* window, const char* name, const QRect& geometry,
                        const QString& caption) {
    auto* box = new QGroupBox(caption, window);
    box->setObjectName(QLatin1String(name));
    box->setGeometry(geometry);
    box->setFont(DesignControls::Font());
    return box;
}

} // namespace

wClipBoardError* wClipBoardError::instance() {
    return SingleWindow<wClipBoardError>::instance([] { return new wClipBoardError; });
}

wClipBoardError* wClipBoardError::existing() {
    return SingleWindow<wClipBoardError>::existing();
}

wClipBoardError::wClipBoardError() {
    Layout();
    CreateControls();
}

void wClipBoardError::Layout() {
    setObjectName(QStringLiteral("wClipBoardError"));
    setAttribute(Qt::WA_DeleteOnClose);
    // A floating window with a close button only, at its fixed size.
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    setWindowTitle(ErrWin::kError());
    setFixedSize(400, 313);
}

void wClipBoardError::CreateControls() {
    GroupBox1 =
        MakeGroupBox(this, "GroupBox1", QRect(20, 14, 360, 112), Strings::kClipboardContent());
    TAClipboard = MakeTextArea(GroupBox1, "TAClipboard", QRect(42, 47, 316, 60));
    GroupBox2 = MakeGroupBox(this, "GroupBox2", QRect(20, 138, 360, 155), ErrWin::kError());
    TAError = MakeTextArea(GroupBox2, "TAError", QRect(42, 170, 316, 106));
}

void wClipBoardError::UpdateTA(const QString& clipboardContent, const QString& errorMessage) {
    ClipboardContent = clipboardContent;
    ErrorMessage = errorMessage;
    // Set as plain text, so markup in a clipboard text appears literally instead of being
    // rendered.
    TAClipboard->setPlainText(ClipboardContent);
    TAError->setPlainText(ErrorMessage);
}
