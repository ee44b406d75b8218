// The frame of the document window and its controls: the toolbar band across
// the top (zoom, counter, prefix, suffix and page fields, seven command
// buttons), the two rules that frame the page view, the hidden styled-text
// area of the stamp engine and the tool timer. Positions are the design's,
// in the content area below the menu bar; the page view and the lower rule
// follow the window's size.

#include "common/PictureResources.h"
#include "common/Strings.h"
#include "common/ToolTimer.h"
#include "controls/CC1Button.h"
#include "controls/CC3Button.h"
#include "document/DocumentModel.h"
#include "docwindow/wMain.h"
#include "pageview/CCVavUdo.h"
#include "windowkit/CounterField.h"
#include "windowkit/DocListContent.h"
#include "windowkit/MenuBar1.h"

#include <QFontDatabase>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

namespace {

// Works on a copy of the platform's general font, so only the point size is fixed and the
// application's own font stays as it was.
QFont SmallSystemFont() {
    QFont font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    font.setPointSize(11);
    return font;
}

// Changes one role in a copy of the control's palette and leaves the others. WindowText is the
// role a label draws with; a line edit draws with Text, so MakeField sets its colours itself.
void SetTextColour(QWidget* control, const QColor& colour) {
    QPalette palette = control->palette();
    palette.setColor(QPalette::WindowText, colour);
    control->setPalette(palette);
}

} // namespace

// Has to run before CreateControls, which parents its widgets to content_.
void wMain::Layout() {
    setObjectName(QStringLiteral("wMain"));
    setMenuBar(MenuBar1::instance()->AttachTo(this));
    // "[*]" carries the unsaved-changes mark.
    setWindowTitle(QStringLiteral("Sans_titre[*]"));
    // placeAnchored is handed over as a callback; its guard on UpRect lets it run harmlessly
    // before the rules exist.
    content_ = new DocListContent(
        BackDropPic, [this] { placeAnchored(); }, this);
    content_->setObjectName(QStringLiteral("wMainContent"));
    setCentralWidget(content_);
    content_->setMinimumSize(kMinimumSize);
    content_->setMaximumSize(32000, 32000);
    // The design size covers the content area alone, so the menu bar's height is added: a bar 22
    // pixels high makes the window 22 pixels taller than kDesignSize.
    resize(kDesignSize + QSize(0, menuBar()->sizeHint().height()));
}

QWidget* wMain::Content() const {
    return content_;
}

// The order matters: BindControls connects buttons, fields and timer, so they must all exist by
// then, and placeAnchored comes last to fit the rules to the content's actual size.
void wMain::CreateControls() {
    CreateRules();
    CreateToolbarButtons();
    CreateFields();
    TextAreaResultat = new QPlainTextEdit(content_);
    TextAreaResultat->setObjectName(QStringLiteral("TextAreaResultat"));
    TextAreaResultat->setGeometry(1074, 776, 424, 119);
    TextAreaResultat->setFocusPolicy(Qt::NoFocus);
    // Hidden explicitly, because a child widget otherwise appears together with its parent.
    TextAreaResultat->hide();
    TheToolTimer = new ToolTimer(this);
    TheToolTimer->setObjectName(QStringLiteral("TheToolTimer"));
    BindControls();
    placeAnchored();
}

void wMain::CreateRules() {
    // Top and width are starting values that placeAnchored replaces. With the border off, the
    // background colour alone paints the one-pixel line.
    const auto rule = [this](const char* name, int top) {
        auto* frame = new QFrame(content_);
        frame->setObjectName(QLatin1String(name));
        frame->setFrameShape(QFrame::HLine);
        frame->setGeometry(-25, top, 1094, 1);
        frame->setStyleSheet(QStringLiteral("background: #4c4c4c; border: none;"));
        return frame;
    };
    // placeAnchored takes a non-null UpRect as the sign that both rules exist, so the two must be
    // made together.
    UpRect = rule("UpRect", 71);
    BottomRect = rule("BottomRect", 900);
}

CC1Button* wMain::MakeButton(const char* name, int left, const QString& caption,
                             const QImage& icon) {
    auto* button = new CC1Button(content_);
    button->setObjectName(QLatin1String(name));
    button->setGeometry(left, 9, 86, 55);
    button->Caption = caption;
    button->Icon = icon;
    button->ButtonBK = QColor(0x808080u);
    button->HasBKColor = true;
    // A click then leaves the keyboard focus where it was, in a field or on the page.
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

void wMain::CreateToolbarButtons() {
    // Built by hand because it is a CC3Button: its Action carries a segment number, which
    // CCZoom_Action reads as 1 enlarge, 2 back to scale 1.0, 3 reduce.
    CCZoom = new CC3Button(content_);
    CCZoom->setObjectName(QStringLiteral("CCZoom"));
    CCZoom->setGeometry(10, 9, 120, 55);
    CCZoom->Caption = Strings::kZoomPage();
    CCZoom->Icon = Pictures::plusWhite20();
    CCZoom->Icon1 = Pictures::moinsWhite20();
    CCZoom->ButtonBK = QColor(0x808080u);
    CCZoom->HasBKColor = true;
    CCZoom->setFocusPolicy(Qt::NoFocus);

    CCDeletePage = MakeButton("CCDeletePage", 671, Strings::kDelete(), Pictures::delWhite20());
    CCIndex = MakeButton("CCIndex", 951, Strings::kTamponner(), Pictures::fusionIndexWhite20());
    CCIndex->Caption2 = Strings::kEtIndexer();
    CCInfos = MakeButton("CCInfos", 853, Strings::kInformations(), Pictures::informationWhite20());
    CCPivoter = MakeButton("CCPivoter", 581, Strings::kRotatePage(), Pictures::rotateWhite20());
    CCPrint = MakeButton("CCPrint", 762, Strings::kPrint(), Pictures::printWhite20());
    CCTampon = MakeButton("CCTampon", 396, Strings::kStampOne(), Pictures::simpleStampWhite20());
    // This is the one button whose ActionMenu signal BindControls connects, beside its plain
    // Action.
    CCTampon->HasMenu = true;
    CCTamponMultiple =
        MakeButton("CCTamponMultiple", 490, Strings::kStamps(), Pictures::multipleStampWhite20());
    CCTamponMultiple->Caption2 = Strings::kStamps2();
}

// Listed from left to right on screen (left edges 10, 396, 490, 581, 671, 762, 853, 951), not in
// the order of creation. The element type is QWidget because the zoom button has another class
// than the rest.
QList<QWidget*> wMain::ToolbarButtons() const {
    return {CCZoom, CCTampon, CCTamponMultiple, CCPivoter, CCDeletePage, CCPrint, CCInfos, CCIndex};
}

QLineEdit* wMain::MakeField(const char* name, const QRect& geometry, const QString& tooltip) {
    auto* field = new QLineEdit(content_);
    field->setObjectName(QLatin1String(name));
    field->setGeometry(geometry);
    field->setToolTip(tooltip);
    field->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    field->setFont(SmallSystemFont());
    QPalette palette = field->palette();
    // Background and text colour are set as a pair, so typed text stays readable whatever palette
    // the field started with.
    palette.setColor(QPalette::Base, QColor(0xFEFFFFu));
    palette.setColor(QPalette::Text, Qt::black);
    field->setPalette(palette);
    return field;
}

QLabel* wMain::MakeLabel(const char* name, const QRect& geometry, const QString& text) {
    auto* label = new QLabel(text, content_);
    label->setObjectName(QLatin1String(name));
    label->setGeometry(geometry);
    // Without this Qt guesses the format, and a text that looks like markup would be rendered
    // instead of shown as written.
    label->setTextFormat(Qt::PlainText);
    label->setFont(SmallSystemFont());
    // A first colour only: UpdateAll later gives these labels the caption colour of the toolbar
    // buttons.
    SetTextColour(label, QColor(0xFFFEFEu));
    return label;
}

void wMain::CreateFields() {
    LabelTotPage1 = MakeLabel("LabelTotPage1", QRect(258, 40, 40, 20), QStringLiteral("TotPage"));
    LabelTotPage1->setAlignment(Qt::AlignCenter);
    LCompteur = MakeLabel("LCompteur", QRect(140, 14, 54, 20), Strings::kCounter());
    LCounter = MakeField("LCounter", QRect(255, 13, 80, 20), Strings::kDefineTheCounter());
    // Takes the field by reference, so LCounter must be made first. UpdateTF calls Fit on this
    // object after showing or hiding the suffix field.
    counterField_ = new CounterField(app_, *LCounter);
    LPage = MakeLabel("LPage", QRect(140, 41, 54, 20), Strings::kPage());
    TFNumPage = MakeField("TFNumPage", QRect(205, 40, 40, 20), Strings::kGotoaspecificpage());
    TFPrefix = MakeField("TFPrefix", QRect(206, 13, 40, 20), Strings::kDefineThePrefix());
    TFSuffix = MakeField("TFSuffix", QRect(344, 13, 40, 20), Strings::kDefineTheSuffix());
    // Each call puts its second field right after its first, so the calls must form a chain. Tab
    // goes counter, page, prefix, suffix, although the prefix stands left of the counter.
    setTabOrder(LCounter, TFNumPage);
    setTabOrder(TFNumPage, TFPrefix);
    setTabOrder(TFPrefix, TFSuffix);
}

// Call it once per window: a second run would connect every signal again, and one click would run
// its handler twice.
void wMain::BindControls() {
    connect(CCZoom, &CC3Button::Action, this, &wMain::CCZoom_Action);
    connect(CCTampon, &CC1Button::Action, this, &wMain::CCTampon_Action);
    connect(CCTampon, &CC1Button::ActionMenu, this, &wMain::CCTampon_ActionMenu);
    connect(CCTamponMultiple, &CC1Button::Action, this, &wMain::CCTamponMultiple_Action);
    connect(CCPivoter, &CC1Button::Action, this, &wMain::CCPivoter_Action);
    connect(CCDeletePage, &CC1Button::Action, this, &wMain::CCDeletePage_Action);
    connect(CCIndex, &CC1Button::Action, this, &wMain::CCIndex_Action);
    // Only what the user types is a new counter; the field shows the
    // stamping operation's moves without writing them back.
    connect(LCounter, &QLineEdit::textEdited, this, &wMain::LCounter_TextChange);
    // Unlike textEdited, textChanged also fires when code sets a different text, so the setText
    // calls in Event_Activate reach these two handlers too.
    connect(TFPrefix, &QLineEdit::textChanged, this, &wMain::TFPrefix_TextChange);
    connect(TFSuffix, &QLineEdit::textChanged, this, &wMain::TFSuffix_TextChange);
    connect(CCPrint, &CC1Button::Action, this, &wMain::CCPrint_Action);
    connect(CCInfos, &CC1Button::Action, this, &wMain::CCInfos_Action);
    // Return (not the keypad's Enter) and leaving the field both apply the
    // number, then the page takes the keyboard focus back.
    TFNumPage->installEventFilter(this);
    connect(TheToolTimer, &QTimer::timeout, this, &wMain::TheToolTimer_Action);
}

// Computes every position afresh from the content's size, so it can be called any number of times.
// A missing view_ is skipped and the rules are still placed.
void wMain::placeAnchored() {
    if (!UpRect)
        return; // the controls are not made yet
    const QSize size = content_->size();
    // Anchored to every edge: the page view fills what the toolbar leaves.
    if (view_)
        view_->setGeometry(0, kPageViewTop, size.width() - 5, size.height() - kPageViewTop - 15);
    // Starts 25 pixels off the left edge and ends 19 past the right one: at a content width of
    // 1000 it spans -25 to 1019, so no end shows.
    UpRect->setGeometry(-25, 71, size.width() + 44, 1);
    BottomRect->setGeometry(-29, size.height() - 20, size.width() + 44, 1);
    // The view ends 15 pixels above the bottom and this rule lies 20 above it: at height 920 the
    // view reaches 905 and the rule is at 900. Raising it keeps the view from covering it.
    BottomRect->raise();
}
