// Creation of the editor's controls, at the places of the window's layout,
// and the wiring of their handlers, which comes last so that creating the
// controls raises none.

#include "stampeditor/wStamps.h"

#include "common/PictureResources.h"
#include "common/Strings.h"
#include "model/Stampy.h"
#include "stampeditor/AddRemoveButtons.h"
#include "stampeditor/BoundedTextEdit.h"
#include "stampeditor/CCScroll.h"
#include "stampeditor/DateTimeButton.h"
#include "stampeditor/FormControls.h"
#include "windowkit/CounterField.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QDropEvent>
#include <QHeaderView>
#include <QMenu>
#include <QPainter>
#include <QTableWidget>
#include <QTextEdit>
#include <QTimer>

using namespace FormControls;

// Builds the stamp editor's window: CreateControls lays a content widget with the settings panel
// on it, fills the panel group by group, adds the preset list and its buttons above, and ends by
// connecting signals to the window's methods. Each creating method stores its controls in members
// that the connecting methods then use, so all of them must have run first. Positions are written
// in the window's frame even for nested controls: TFCounter at y 312 lies inside GroupBox6, which
// spans 266 to 372. Rows dropped in the list come back to the window as a from and a to row.
class wStamps::Content : public FormControls::BackdropContent {
public:
    using BackdropContent::BackdropContent;
};

// The settings panel: an etched frame open at the top between x 390 and
// W - 390, where the caption "Stamp properties" lies.
class wStamps::Panel : public QWidget {
public:
    using QWidget::QWidget;

protected:
    // The etched look comes from a dark line and a light one beside it. On the right and bottom
    // the dark line stays at W - 2 and H - 2 so that the light one still fits inside the widget at
    // W - 1 and H - 1. At the panel's width of 994 the top gap runs from 390 to 604.
    void paintEvent(QPaintEvent*) override {
        QPainter g(this);
        const int W = width();
        const int H = height();
        g.setPen(QColor(0x33, 0x33, 0x33));
        g.drawLine(0, 0, 390, 0);
        g.drawLine(W - 390, 0, W, 0);
        g.drawLine(0, 0, 0, H - 2);
        g.drawLine(W - 2, 0, W - 2, H - 2);
        g.drawLine(0, H - 2, W, H - 2);
        g.setPen(QColor(0xCC, 0xCC, 0xCC));
        g.drawLine(1, 1, 390, 1);
        g.drawLine(W - 390, 1, W - 3, 1);
        g.drawLine(1, 1, 1, H - 3);
        g.drawLine(W - 1, 0, W - 1, H - 2);
        g.drawLine(1, H - 1, W, H - 1);
    }
};

// The preset list: rows dragged within it are moved by the editor, never by
// the list itself.
class wStamps::PresetList : public QTableWidget {
public:
    PresetList(wStamps* owner, QWidget* parent) : QTableWidget(0, 4, parent), owner_(owner) {}

protected:
    void dropEvent(QDropEvent* event) override {
        const QList<QTableWidgetSelectionRange> ranges = selectedRanges();
        // Only a drag that began in this list is a reorder; anything from elsewhere is refused
        // before a row is looked up.
        if (ranges.isEmpty() || event->source() != this) {
            event->ignore();
            return;
        }
        // With several rows selected only the topmost is moved: rows 2 and 5 dropped on row 7 give
        // from 2 and to 7. Starting from rowCount() works because there is at least one range here
        // and its top row is smaller.
        int from = rowCount();
        for (const auto& range : ranges)
            from = std::min(from, range.topRow());
        // A drop below the last row hits no cell and gives row -1, which is taken as the last row.
        int to = indexAt(event->position().toPoint()).row();
        if (to < 0)
            to = rowCount() - 1;
        // After a drag that ends as a move, Qt's item view may delete the dragged rows itself.
        // Reporting IgnoreAction prevents this, while accept() still marks the drop as handled.
        // The owner then reorders the presets and rebuilds the rows.
        event->setDropAction(Qt::IgnoreAction);
        event->accept();
        owner_->LbStamp_DragReorderRows(from, to);
    }

    void resizeEvent(QResizeEvent* event) override {
        QTableWidget::resizeEvent(event);
        // 10, 10, 70 and 20 parts of 110, so that the four fill the width.
        const int w = viewport()->width();
        // Multiplying before dividing keeps the integer rounding small. A viewport 990 wide gives
        // 90, 90 and 630; column 3 is not set here because the header stretches the last section
        // over the remaining 180.
        setColumnWidth(0, w * 10 / 110);
        setColumnWidth(1, w * 10 / 110);
        setColumnWidth(2, w * 70 / 110);
    }

private:
    // Not owned. The list sits inside the owner's central widget, so the window outlives it.
    wStamps* owner_;
};

namespace {

// Adds only right alignment to Field, with no check for digits or range; the counter's prefix and
// suffix, which are free text, use it too.
QLineEdit* NumberField(QWidget* parent, int x, int y, int w, const char* name) {
    auto* field = Field(parent, x, y, w, name);
    field->setAlignment(Qt::AlignRight);
    return field;
}

// The group is exclusive by QButtonGroup's default, so checking one button unchecks its siblings
// and a click cannot uncheck the current one. The ids used below are 1 for left, 2 for centre and
// 3 for right.
BevelButton* Sticky(QWidget* parent, const QImage& icon, const QString& tip, int x, int y,
                    const char* name, QButtonGroup* group, int id) {
    auto* button = IconButton(parent, icon, x, y, 40, 22, name);
    button->setCheckable(true);
    button->setToolTip(tip);
    group->addButton(button, id);
    return button;
}

QComboBox* Popup(QWidget* parent, int x, int y, int w, const char* name) {
    return Make<QComboBox>(parent, x, y, w, 20, name);
}

} // namespace

void wStamps::CreateControls() {
    content_ = new Content(this, backdrop_);
    QFont small = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    small.setPointSize(11);
    // Qt passes this font down to child widgets that set none of their own, so it is set once here
    // instead of on each control.
    content_->setFont(small);
    content_->setProperty("mqFrame", true);
    setCentralWidget(content_);
    Canvas1 = Make<Panel>(content_, 20, 210, 994, 575, "Canvas1");
    Canvas1->setFocusPolicy(Qt::NoFocus);
    // Both groups must exist before CreatePictureGroup and CreateTextGroup, which add buttons to
    // them. Keeping two lets the picture and the text each have their own checked alignment.
    picAlignGroup_ = new QButtonGroup(this);
    textAlignGroup_ = new QButtonGroup(this);
    CreateNameGroups();
    CreatePictureGroup();
    CreateResultGroup();
    CreateTextGroup();
    CreateStrip();
    ConnectHandlers();
    ConnectTextHandlers();
}

void wStamps::CreateNameGroups() {
    LabelName = Label(Canvas1, Strings::kName(), 42, 232, 73, "LabelName");
    TFName = Field(Canvas1, 147, 231, 355, "TFName");
    GroupBox6 = Group(Canvas1, Strings::kCounter(), 42, 266, 460, 106, "GroupBox6");
    // The captions take the same x and width as the fields created below them, so each is centred
    // over its field.
    for (auto [text, x, name] : {std::tuple{Strings::kPrefix(), 62, "LPrefix"},
                                 std::tuple{Strings::kCounter(), 222, "LPrefix1"},
                                 std::tuple{Strings::kSuffix(), 386, "LSuffix"}})
        Label(GroupBox6, text, x, 288, 100, name)->setAlignment(Qt::AlignCenter);
    TFSuffix = NumberField(GroupBox6, 386, 312, 100, "TFSuffix");
    TFCounter = NumberField(GroupBox6, 222, 312, 100, "TFCounter");
    // Takes the field by reference, so TFCounter has to be created first.
    counterField_ = new CounterField(app_, *TFCounter);
    TFPrefix = NumberField(GroupBox6, 62, 312, 100, "TFPrefix");
    CbIncrementAuto = Check(GroupBox6, Strings::kAutoIncrement(), 62, 344, 206, "CbIncrementAuto");
    GroupBox7 = Group(Canvas1, Strings::kDefaultPosition(), 42, 381, 460, 106, "GroupBox7");
    CBPerPage = Check(GroupBox7, Strings::kPerPage(), 62, 414, 100, "CBPerPage");
    Label(GroupBox7, Strings::kDefaultPosition(), 190, 414, 136, "Labelreduction112");
    // Left empty here; FillPopups adds the positions when the editor opens, with signals blocked
    // because the handler is connected by then.
    PmPosition = Popup(GroupBox7, 344, 414, 130, "PmPosition");
    TFy = NumberField(GroupBox7, 404, 448, 70, "TFy");
    Label(GroupBox7, QStringLiteral("Y"), 344, 449, 30, "Labelreduction11211");
    TFx = NumberField(GroupBox7, 124, 448, 70, "TFx");
    Label(GroupBox7, QStringLiteral("X"), 62, 449, 30, "Labelreduction1121");
}

void wStamps::CreatePictureGroup() {
    GroupBox3 = Group(Canvas1, Strings::kPicture(), 534, 310, 460, 129, "GroupBox3");
    BTImage = Bevel(GroupBox3, Strings::kChoose(), 554, 340, 150, 22, "BTImage");
    Label(GroupBox3, Strings::kScale(), 828, 340, 72, "Labelreduction");
    TFReduction = Field(GroupBox3, 918, 340, 44, "TFReduction");
    // This field gets no textChanged connection below, unlike the other line edits; the window
    // watches its events through the filter instead.
    TFReduction->installEventFilter(this);
    Label(GroupBox3, QStringLiteral("%"), 970, 341, 17, "Label1");
    LabelPicturePath =
        Label(GroupBox3, QStringLiteral("PicturePath"), 554, 371, 346, "LabelPicturePath");
    // font() gives a read-only reference, so a copy is changed and set back, which keeps the
    // family and size.
    QFont italic = LabelPicturePath->font();
    italic.setItalic(true);
    LabelPicturePath->setFont(italic);
    BReveal = IconButton(GroupBox3, Pictures::folder_grey18(), 938, 370, 40, 22, "BReveal");
    CBBackgroundPic = Check(GroupBox3, Strings::kBackgroundPic(), 554, 404, 140, "CBBackgroundPic");
    CBBackgroundPicTransparence =
        Check(GroupBox3, Strings::kTransparent(), 724, 404, 100, "CBBackgroundPicTransparence");
    // The buttons are 40 wide but placed 39 apart, at 860, 899 and 938, so that neighbours share
    // one pixel column at their edges. The text alignment buttons follow the same step.
    PicLeft = Sticky(GroupBox3, Pictures::TextAlignLeft(), Strings::kAlignLeft(), 860, 402,
                     "PicLeft", picAlignGroup_, 1);
    PicCenter = Sticky(GroupBox3, Pictures::TextAlignCenter(), Strings::kAlignCenter(), 899, 402,
                       "PicCenter", picAlignGroup_, 2);
    PicRight = Sticky(GroupBox3, Pictures::TextAlignRight(), Strings::kAlignRight(), 938, 402,
                      "PicRight", picAlignGroup_, 3);
}

void wStamps::CreateResultGroup() {
    GroupBox1 = Group(Canvas1, Strings::kResult(), 534, 448, 460, 322, "GroupBox1");
    CBBackgroundColor =
        Check(GroupBox1, Strings::kBackgroundColor(), 554, 476, 140, "CBBackgroundColor");
    ColorPickerBk = Swatch(GroupBox1, 704, 476, "ColorPickerBk");
    CBBorder = Check(GroupBox1, Strings::kBorder(), 774, 477, 140, "CBBorder");
    ColorPickerBorder = Swatch(GroupBox1, 920, 475, "ColorPickerBorder");
    Label(GroupBox1, Strings::kSize(), 554, 508, 48, "Labelreduction1");
    // Filled by LoadCustomSizePM. Its first entry also becomes the size of a newly added preset,
    // so the order of the entries matters.
    PMPicSize = Popup(GroupBox1, 842, 508, 136, "PMPicSize");
    CCScroll1 = Make<CCScroll>(GroupBox1, 554, 540, 424, 216, "CCScroll1");
}

void wStamps::CreateTextGroup() {
    GroupBox2 = Group(Canvas1, Strings::kTexte(), 42, 494, 460, 276, "GroupBox2");
    PMSize = Popup(GroupBox2, 62, 524, 80, "PMSize");
    PMSize->addItems({"9", "10", "11", "12", "13", "14", "16", "18", "20", "22", "24", "28", "32",
                      "36", "48", "64", "72", "96"});
    // Index 4 is the entry "13"; inserting a smaller size into the list above would shift it.
    PMSize->setCurrentIndex(4);
    PMFont = Popup(GroupBox2, 197, 524, 150, "PMFont");
    ColorPicker1 = Swatch(GroupBox2, 428, 523, "ColorPicker1");
    PMBalise = Popup(GroupBox2, 62, 561, 130, "PMBalise");
    PMBalise->addItem(Strings::kInsert());
    // The separator takes an index of its own: the caption is 0, the separator 1, and date, time,
    // counter and picture are 2 to 5. PMBalise_Change is connected to these indexes, so a new
    // entry in between renumbers those after it.
    PMBalise->insertSeparator(1);
    PMBalise->addItems(
        {Strings::kDate(), Strings::kTime(), Strings::kCounter(), Strings::kPicture()});
    PMBalise->setCurrentIndex(0);
    BtnBold = Toggle(GroupBox2, QStringLiteral("B"), 217, 560, "BtnBold", &QFont::setBold);
    BtnItalic = Toggle(GroupBox2, QStringLiteral("I"), 256, 560, "BtnItalic", &QFont::setItalic);
    BtnUnderline =
        Toggle(GroupBox2, QStringLiteral("U"), 295, 560, "BtnUnderline", &QFont::setUnderline);
    TextLeft = Sticky(GroupBox2, Pictures::TextAlignLeft(), Strings::kAlignLeft(), 368, 560,
                      "TextLeft", textAlignGroup_, 1);
    TextCenter = Sticky(GroupBox2, Pictures::TextAlignCenter(), Strings::kAlignCenter(), 407, 560,
                        "TextCenter", textAlignGroup_, 2);
    TextRight = Sticky(GroupBox2, Pictures::TextAlignRight(), Strings::kAlignRight(), 446, 560,
                       "TextRight", textAlignGroup_, 3);
    TextArea1 =
        Make<BoundedTextEdit>(GroupBox2, 62, 601, 424, 155, "TextArea1", Stampy::kMaxTextLength);
    // Pasted text loses its formatting, so the area holds plain characters only.
    TextArea1->setAcceptRichText(false);
    TextArea1->setTabChangesFocus(true);
    TextArea1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Without this policy Qt does not emit customContextMenuRequested, and the menu built in
    // ConnectTextHandlers would not appear.
    TextArea1->setContextMenuPolicy(Qt::CustomContextMenu);
    GroupBox5 = Group(Canvas1, Strings::kDateAndTime(), 534, 231, 460, 70, "GroupBox5");
    BTTime = Make<DateTimeButton>(GroupBox5, 828, 263, 150, 22, "BTTime");
    BTDate = Make<DateTimeButton>(GroupBox5, 554, 263, 150, 22, "BTDate");
}

void wStamps::CreateStrip() {
    // A child of the content widget and not of the panel: it starts at y 198, above the panel's
    // top at 210, where a child of the panel would be clipped. Being created after the panel, it
    // is stacked over the gap in the frame.
    Label2 = Label(content_, Strings::kStampProperty(), 403, 198, 228, "Label2");
    Label2->setAlignment(Qt::AlignCenter);
    LbStamp = Make<PresetList>(content_, 20, 15, 994, 150, "LbStamp", this);
    // Several rows can be selected so that they can be removed together; LbStamp_Change makes the
    // first of them current.
    LbStamp->setSelectionMode(QAbstractItemView::ExtendedSelection);
    LbStamp->setSelectionBehavior(QAbstractItemView::SelectRows);
    LbStamp->setEditTriggers(QAbstractItemView::NoEditTriggers);
    LbStamp->setDragDropMode(QAbstractItemView::InternalMove);
    LbStamp->setDragEnabled(true);
    LbStamp->setDropIndicatorShown(true);
    LbStamp->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    LbStamp->verticalHeader()->hide();
    LbStamp->setShowGrid(false);
    // A row number is used directly as an index into TheStampies, so the view must not reorder
    // rows by itself.
    LbStamp->setSortingEnabled(false);
    LbStamp->horizontalHeader()->setSectionsClickable(false);
    LbStamp->horizontalHeader()->setStretchLastSection(true);
    // The labels follow the order of the cells that UpdateLbStamps writes: sort order, ID, name
    // and size.
    LbStamp->setHorizontalHeaderLabels(
        {QStringLiteral("N°"), QStringLiteral("Id"), Strings::kName(), Strings::kSize()});
    AddRemoveButtons1 = Make<AddRemoveButtons>(content_, 20, 177, 45, 20, "AddRemoveButtons1");
    TimerDate = new QTimer(this);
    TimerDate->setObjectName(QStringLiteral("TimerDate"));
    // In milliseconds, so about eight ticks a second. The timer is only prepared here and runs
    // once ConnectHandlers starts it.
    TimerDate->setInterval(120);
    CBDiagonalAutoAdjust =
        Check(content_, Strings::kAutoAdjust(), 328, 856, 158, "CBDiagonalAutoAdjust");
    CBTextInDiagonal = Check(content_, Strings::kTextDiagonal(), 62, 856, 158, "CBTextInDiagonal");
    // Hidden and disabled, yet still connected below: setChecked from code would emit toggled and
    // run their handlers.
    for (QCheckBox* hidden : {CBDiagonalAutoAdjust, CBTextInDiagonal}) {
        hidden->hide();
        hidden->setEnabled(false);
    }
    BExport = Bevel(content_, Strings::kExportAStamp(), 724, 176, 130, 22, "BExport");
    BImport = Bevel(content_, Strings::kImportAStamp(), 884, 176, 130, 22, "BImport");
}

// The choice of signal decides whether code can set off a handler. textChanged, toggled and
// currentIndexChanged also fire when the program changes a value, while clicked does not fire on
// setChecked.
void wStamps::ConnectHandlers() {
    connect(TFName, &QLineEdit::textChanged, this, &wStamps::TFName_TextChange);
    connect(TFSuffix, &QLineEdit::textChanged, this, &wStamps::TFSuffix_TextChange);
    // The counter is the user's only when typed, never when a preset is shown.
    connect(TFCounter, &QLineEdit::textEdited, this, &wStamps::TFCounter_TextChange);
    connect(TFPrefix, &QLineEdit::textChanged, this, &wStamps::TFPrefix_TextChange);
    connect(CbIncrementAuto, &QCheckBox::toggled, this, &wStamps::CbIncrementAuto_Action);
    connect(CBPerPage, &QCheckBox::toggled, this, &wStamps::CBPerPage_Action);
    connect(PmPosition, &QComboBox::currentIndexChanged, this, &wStamps::PmPosition_Change);
    connect(TFy, &QLineEdit::textChanged, this, &wStamps::TFy_TextChange);
    connect(TFx, &QLineEdit::textChanged, this, &wStamps::TFx_TextChange);
    connect(BTImage, &QToolButton::clicked, this, &wStamps::BTImage_Action);
    connect(BReveal, &QToolButton::clicked, this, &wStamps::BReveal_Action);
    connect(CBBackgroundPic, &QCheckBox::toggled, this, &wStamps::CBBackgroundPic_Action);
    connect(CBBackgroundPicTransparence, &QCheckBox::toggled, this,
            &wStamps::CBBackgroundPicTransparence_Action);
    // With toggled, going from left to right would raise two calls, one for the button released
    // and one for the button checked; clicked raises one.
    connect(PicLeft, &QToolButton::clicked, this, &wStamps::PicLeft_Action);
    connect(PicCenter, &QToolButton::clicked, this, &wStamps::PicCenter_Action);
    connect(PicRight, &QToolButton::clicked, this, &wStamps::PicRight_Action);
    connect(CBBackgroundColor, &QCheckBox::toggled, this, &wStamps::CBBackgroundColor_Action);
    connect(ColorPickerBk, &ColorCanvas::MouseDown, this, &wStamps::ColorPickerBk_MouseDown);
    connect(CBBorder, &QCheckBox::toggled, this, &wStamps::CBBorder_Action);
    connect(ColorPickerBorder, &ColorCanvas::MouseDown, this,
            &wStamps::ColorPickerBorder_MouseDown);
    connect(PMPicSize, &QComboBox::currentIndexChanged, this, &wStamps::PMPicSize_Change);
    // Also fires for selectRow and clearSelection, so code that rebuilds the list sets
    // RefreshLBStamps to false around them, which makes LbStamp_Change return at once.
    connect(LbStamp, &QTableWidget::itemSelectionChanged, this, &wStamps::LbStamp_Change);
    connect(AddRemoveButtons1, &AddRemoveButtons::Add, this, &wStamps::AddRemoveButtons1_Add);
    connect(AddRemoveButtons1, &AddRemoveButtons::Remove, this, &wStamps::AddRemoveButtons1_Remove);
    connect(TimerDate, &QTimer::timeout, this, &wStamps::TimerDate_Action);
    connect(BExport, &QToolButton::clicked, this, &wStamps::BExport_Action);
    connect(BImport, &QToolButton::clicked, this, &wStamps::BImport_Action);
    // Started after its connection, with BTTime already created, since each tick refreshes that
    // button.
    TimerDate->start();
}

void wStamps::ConnectTextHandlers() {
    connect(PMSize, &QComboBox::currentIndexChanged, this, &wStamps::PMSize_Change);
    connect(PMFont, &QComboBox::currentIndexChanged, this, &wStamps::PMFont_Change);
    connect(ColorPicker1, &ColorCanvas::MouseDown, this, &wStamps::ColorPicker1_MouseDown);
    // Silent when the chosen entry is already the current one, so the same entry can be picked
    // twice in a row only if the index changes in between.
    connect(PMBalise, &QComboBox::currentIndexChanged, this, &wStamps::PMBalise_Change);
    connect(BtnBold, &QToolButton::clicked, this, &wStamps::BtnBold_Action);
    connect(BtnItalic, &QToolButton::clicked, this, &wStamps::BtnItalic_Action);
    connect(BtnUnderline, &QToolButton::clicked, this, &wStamps::BtnUnderline_Action);
    connect(TextLeft, &QToolButton::clicked, this, &wStamps::TextLeft_Action);
    connect(TextCenter, &QToolButton::clicked, this, &wStamps::TextCenter_Action);
    connect(TextRight, &QToolButton::clicked, this, &wStamps::TextRight_Action);
    connect(TextArea1, &QTextEdit::textChanged, this, &wStamps::TextArea1_TextChange);
    // Passing this as context ends the connection when the window is destroyed.
    connect(TextArea1, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        QMenu menu(TextArea1);
        TextArea1_ConstructContextualMenu(&menu);
        // exec() waits for a choice and returns null when the menu is dismissed. The request's
        // position is in viewport coordinates, hence the mapping through the viewport. The choice
        // is passed on by its text, so entries need distinct texts.
        if (QAction* chosen = menu.exec(TextArea1->viewport()->mapToGlobal(at)))
            TextArea1_ContextualMenuAction(chosen->text());
    });
    connect(BTTime, &DateTimeButton::Action, this, &wStamps::BTTime_Action);
    connect(BTDate, &DateTimeButton::Action, this, &wStamps::BTDate_Action);
    connect(CBTextInDiagonal, &QCheckBox::toggled, this, &wStamps::CBTextInDiagonal_Action);
    connect(CBDiagonalAutoAdjust, &QCheckBox::toggled, this, &wStamps::CBDiagonalAutoAdjust_Action);
}
