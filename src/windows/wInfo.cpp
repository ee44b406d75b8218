// The document-information window's frame, its controls with their fixed
// texts, the fold of the page table and the activation flag. The values are
// written by DocInfos.cpp.

#include "windows/wInfo.h"

#include "common/PictureResources.h"
#include "common/Strings.h"
#include "controls/AlternateRowsDelegate.h"
#include "controls/General_Utilities_Widgets.h"
#include "controls/ThemedWindow.h"

#include <QApplication>
#include <QEvent>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScreen>
#include <QTableWidget>
#include <QToolButton>

namespace {

// The one reference to the window. QPointer turns null by itself when the window is destroyed, so
// after a close, which deletes the window, instance() makes a new one and existing() gives null
// instead of a dangling pointer.
QPointer<wInfo>& OpenWindow() {
    static QPointer<wInfo> window;
    return window;
}

// The small system font of the design, 11 points of its screen.
QFont SmallFont() {
    QFont font = QApplication::font();
    font.setPixelSize(11);
    return font;
}

// Sets both roles because labels draw with WindowText and text fields with Text. Without a colour
// group, setColor covers the active, inactive and disabled states alike, so the text stays black
// in a dark system theme.
void SetBlackText(QWidget* control) {
    QPalette palette = control->palette();
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text})
        palette.setColor(role, Qt::black);
    control->setPalette(palette);
}

// Shared setup for the controls. Control must have a constructor that takes only a parent; that
// parent then owns the control and deletes it with the window, so the member pointers need no
// cleanup.
template <typename Control>
Control* Make(const char* name, const QRect& geometry, QWidget* parent) {
    auto* control = new Control(parent);
    control->setObjectName(QLatin1String(name));
    control->setGeometry(geometry);
    control->setFont(SmallFont());
    control->setAttribute(Qt::WA_MacShowFocusRect, false);
    SetBlackText(control);
    return control;
}

QLabel* MakeLabel(const char* name, const QRect& geometry, const QString& text, QWidget* parent) {
    auto* label = Make<QLabel>(name, geometry, parent);
    // Fixed before the text is set, so that neither this text nor one written later is taken for
    // rich text because it looks like markup.
    label->setTextFormat(Qt::PlainText);
    label->setText(text);
    return label;
}

QTableWidget* MakeList(const char* name, const QRect& geometry, int columns, QWidget* parent) {
    auto* list = Make<QTableWidget>(name, geometry, parent);
    list->setColumnCount(columns);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setSelectionBehavior(QAbstractItemView::SelectRows);
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list->setFocusPolicy(Qt::ClickFocus);
    // Rows and headings of the design's height, so that the nine property
    // rows fit their list without scrolling.
    list->verticalHeader()->hide();
    // The style's own minimum row height can exceed 14, so it is lowered along with the default.
    // Nine rows of 14 make 126, and the heading of 18 brings that to 144, which leaves 6 of
    // LBInfoDoc's 150 for its frame.
    list->verticalHeader()->setMinimumSectionSize(14);
    list->verticalHeader()->setDefaultSectionSize(14);
    list->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    list->horizontalHeader()->setFixedHeight(18);
    list->horizontalHeader()->setFont(SmallFont());
    list->horizontalHeader()->setHighlightSections(false);
    list->setWordWrap(false);
    return list;
}

} // namespace

// The window is made on first use and returned hidden; showing it is left to the caller.
wInfo* wInfo::instance() {
    QPointer<wInfo>& window = OpenWindow();
    if (!window)
        window = new wInfo;
    return window;
}

wInfo* wInfo::existing() {
    return OpenWindow();
}

// The order matters: the three Open steps work on controls that CreateControls makes. Event_Open
// comes last and folds the window, so it is already at its folded height when first shown.
wInfo::wInfo() {
    Layout();
    CreateControls();
    LBPages_Open();
    LBInfoDoc_Open();
    Event_Open();
}

void wInfo::Layout() {
    setObjectName(QStringLiteral("wInfo"));
    setAttribute(Qt::WA_DeleteOnClose);
    // A floating window: it stays in front of the program's windows.
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint);
    setWindowTitle(Strings::kInformations());
    setMinimumWidth(kMinimumWidth);
    setMaximumWidth(kMaximumWidth);
    // No control exists yet at this point. Qt holds back the resize event of a hidden window until
    // just before it is shown, so placeAnchored does not run on null pointers.
    resize(kWidth, kUnfoldedHeight);
    backdrop_ = Pictures::GradientBK4();
}

void wInfo::CreateControls() {
    Label2 = MakeLabel("Label2", QRect(20, 14, 100, 20), Strings::kDocument(), this);
    TFTitle = Make<QLineEdit>("TFTitle", QRect(132, 12, 398, 22), this);
    TFTitle->setReadOnly(true);
    Label3 = MakeLabel("Label3", QRect(20, 46, 100, 20), Strings::kPath(), this);
    TAPath = Make<QPlainTextEdit>("TAPath", QRect(133, 44, 397, 49), this);
    TAPath->setReadOnly(true);
    TAPath->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    TAPath->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Read-only: they take the focus only when clicked, so the window opens
    // without a focus mark.
    TFTitle->setFocusPolicy(Qt::ClickFocus);
    TAPath->setFocusPolicy(Qt::ClickFocus);
    // The casts give the braced list a single element type, which the loop needs because the two
    // fields are of different classes.
    for (QWidget* field : {static_cast<QWidget*>(TFTitle), static_cast<QWidget*>(TAPath)}) {
        QPalette palette = field->palette();
        palette.setColor(QPalette::Base, Qt::white);
        field->setPalette(palette);
    }
    LBInfoDoc = MakeList("LBInfoDoc", QRect(20, 105, 510, 150), 2, this);
    LBInfoDoc->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // Blank headings take the place of the column numbers that Qt shows by default.
    LBInfoDoc->setHorizontalHeaderLabels({QStringLiteral(" "), QStringLiteral(" ")});
    PopupArrow1 = Make<QToolButton>("PopupArrow1", QRect(22, 267, 10, 10), this);
    PopupArrow1->setAutoRaise(true);
    PopupArrow1->setFocusPolicy(Qt::NoFocus);
    // The arrow acts on the press, as a disclosure triangle does.
    connect(PopupArrow1, &QToolButton::pressed, this, &wInfo::PopupArrow1_MouseDown);
    Label1 = MakeLabel("Label1", QRect(44, 262, 100, 20), Strings::kPages(), this);
    LNbPages = MakeLabel("LNbPages", QRect(430, 262, 100, 20), QStringLiteral("NbPages"), this);
    LNbPages->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    CreatePageTable();
}

void wInfo::CreatePageTable() {
    LBPages = MakeList("LBPages", QRect(20, 289, 510, 191), 7, this);
    LBPages->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    LBPages->setHorizontalHeaderLabels({Strings::kPage(), QStringLiteral("MediaBox"),
                                        QStringLiteral("CropBox"), QStringLiteral("BleedBox"),
                                        QStringLiteral("TrimBox"), QStringLiteral("ArtBox"),
                                        QStringLiteral("Rotation")});
    // The seven columns share the list's width equally and follow it when the window is resized,
    // which suits a list whose horizontal scroll bar is off.
    LBPages->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    // Light grey and white rows in turn, under the list's own selection.
    LBPages->setItemDelegate(new AlternateRowsDelegate(LBPages));
}

// Aligns the headings made by CreatePageTable. A column without a heading item gives null and is
// skipped.
void wInfo::LBPages_Open() {
    for (int column = 0; column < LBPages->columnCount(); ++column) {
        if (QTableWidgetItem* heading = LBPages->horizontalHeaderItem(column))
            heading->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    }
}

void wInfo::LBInfoDoc_Open() {
    // The position in this array is the row number: the title is row 0 and the version row 8. An
    // entry too many does not compile, while one too few leaves a row labelled only with a colon.
    const QString labels[kInfoRows] = {Strings::kTitle(),
                                       Strings::kAuthor(),
                                       Strings::kProducer(),
                                       Strings::kSubject(),
                                       Strings::kCreator(),
                                       Strings::kCreationDate(),
                                       Strings::kModificationDate(),
                                       Strings::kKeywords(),
                                       Strings::kVersion()};
    // The rows must exist before setItem is called, since a table ignores an item placed outside
    // its range.
    LBInfoDoc->setRowCount(kInfoRows);
    for (int row = 0; row < kInfoRows; ++row) {
        auto* label = new QTableWidgetItem(labels[row] + QStringLiteral(": "));
        label->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        LBInfoDoc->setItem(row, 0, label);
        // Gives each value cell an item from the start, so that item(row, 1) is not null when a
        // value is written.
        LBInfoDoc->setItem(row, 1, new QTableWidgetItem);
    }
    // The label column keeps its 160 pixels; the value column takes what is left and absorbs
    // changes of width.
    LBInfoDoc->setColumnWidth(0, 160);
    LBInfoDoc->horizontalHeader()->setStretchLastSection(true);
}

void wInfo::Event_Open() {
    fold();
}

// The arrow's direction is the only record of the fold state, so fold() and unfold() must each set
// it.
bool wInfo::IsFolded() const {
    return PopupArrow1->arrowType() == Qt::RightArrow;
}

void wInfo::PopupArrow1_MouseDown() {
    if (IsFolded())
        unfold();
    else
        fold();
    PopupArrow1->update();
}

void wInfo::fold() {
    // While folded the height is fixed; the bottom edge lies just below the
    // "Pages" row.
    setMinimumHeight(kFoldedHeight);
    setMaximumHeight(kFoldedHeight);
    LBPages->hide();
    PopupArrow1->setArrowType(Qt::RightArrow);
    resize(width(), kFoldedHeight);
}

// Reverses the order used in fold(): the maximum rises to 1000 before the minimum rises to 500.
// The window returns to a height of 500, even if the user had made it taller before folding; its
// width is kept.
void wInfo::unfold() {
    PopupArrow1->setArrowType(Qt::DownArrow);
    LBPages->show();
    setMaximumHeight(kUnfoldedMaximumHeight);
    setMinimumHeight(kUnfoldedHeight);
    resize(width(), kUnfoldedHeight);
}

void wInfo::placeAnchored() {
    // The design's margins at 550 x 500, kept as the window is resized.
    const int w = width();
    // Each constant is the control's left edge plus a right margin of 20. For the title 132 + 20 =
    // 152, so a window 550 wide gives it 398 and one 400 wide gives it 248.
    TFTitle->resize(w - 152, TFTitle->height());
    TAPath->resize(w - 153, TAPath->height());
    LBInfoDoc->resize(w - 40, LBInfoDoc->height());
    LNbPages->move(w - 120, LNbPages->y());
    // 309 is the table's top, 289, plus a bottom margin of 20: a height of 500 gives 191 and the
    // folded 285 gives -24, which is raised to 0.
    LBPages->resize(w - 40, std::max(0, height() - 309));
}

void wInfo::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    placeAnchored();
}

void wInfo::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Placed on the first show only, so that hiding and showing the window again leaves it where
    // the user moved it.
    if (placed_)
        return;
    placed_ = true;
    // Centred on the screen of the window the user works in.
    const QWidget* active = QApplication::activeWindow();
    // There may be no active window, for instance while another program is in front; the window's
    // own screen is then used.
    const QScreen* display = active && active->screen() ? active->screen() : screen();
    if (display) {
        // Centres the frame, title bar included, and not just the content, because move()
        // positions a window by its frame.
        QRect frame = frameGeometry();
        frame.moveCenter(display->availableGeometry().center());
        move(frame.topLeft());
    }
}

void wInfo::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    ThemedWindow::DrawStretchedBackdrop(painter, rect(), backdrop_, palette().window());
}

void wInfo::keyPressEvent(QKeyEvent* event) {
    if (!General_Utilities::EscapeClose(event, this))
        QWidget::keyPressEvent(event);
}

// Qt sends the same event type for gaining and losing activation, so isActiveWindow() is asked
// which of the two happened.
void wInfo::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() != QEvent::ActivationChange)
        return;
    if (isActiveWindow())
        Event_Activate();
    else
        Event_Deactivate();
}

void wInfo::Event_Activate() {
    IsActivated = true;
}

void wInfo::Event_Deactivate() {
    IsActivated = false;
}
