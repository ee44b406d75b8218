/*
 * Turns the constant table kControls into the settings window's widgets, puts them in focus order
 * and then calls BindControls, which ties them to the theme. CreateControl handles one row at a
 * time: MakeWidget picks the class, then the name, place and font are set. The object name links
 * the steps: group boxes, button connections, focus order and bindings all find their control
 * through Control<T>(name). A row must therefore have been created before anything asks for it,
 * and a renamed row must be renamed wherever it is looked up.
 */
#include "windows/wReglages.h"

#include "common/BuildingOptions.h"
#include "controls/BevelButton.h"
#include "controls/ColorCanvas.h"
#include "controls/DesignControls.h"

#include <QCoreApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

using Kind = wReglages::Kind;

// The controls in creation order. Places are in window coordinates, also for
// the controls inside a group box; a group box comes before what it holds.
// The captions are English, shown in the running language (Caption); a size
// field's text is its starting number, shown as it is. One row a line.
// clang-format off
constexpr wReglages::ControlRow kControls[] = {
    {"GroupBox1", Kind::GroupBox, nullptr, {20, 20, 586, 119}, QT_TRANSLATE_NOOP("wReglages", "Tabs"), 0},
    {"LstartColor1", Kind::Label, "GroupBox1", {57, 55, 84, 20}, QT_TRANSLATE_NOOP("wReglages", "Base Color"), 3},
    {"LEndColor1", Kind::Label, "GroupBox1", {57, 91, 84, 20}, QT_TRANSLATE_NOOP("wReglages", "Pressed Color"), 4},
    {"CBaseColor", Kind::ColorCanvas, "GroupBox1", {175, 55, 20, 20}, "", 5},
    {"CPressedColor", Kind::ColorCanvas, "GroupBox1", {175, 91, 20, 20}, "", 6},
    {"LBorderColor", Kind::Label, "GroupBox1", {242, 91, 84, 20}, QT_TRANSLATE_NOOP("wReglages", "Border Color"), 7},
    {"LEndColor3", Kind::Label, "GroupBox1", {435, 91, 84, 20}, QT_TRANSLATE_NOOP("wReglages", "Text Color"), 8},
    {"LstartColor2", Kind::Label, "GroupBox1", {242, 55, 84, 20}, QT_TRANSLATE_NOOP("wReglages", "Selected Color"), 9},
    {"CBorderColor", Kind::ColorCanvas, "GroupBox1", {368, 89, 20, 20}, "", 11},
    {"CSelectedColor", Kind::ColorCanvas, "GroupBox1", {368, 57, 20, 20}, "", 12},
    {"CTextColor", Kind::ColorCanvas, "GroupBox1", {560, 91, 20, 20}, "", 14},
    {"LstartColor4", Kind::Label, "GroupBox1", {435, 55, 99, 20}, QT_TRANSLATE_NOOP("wReglages", "Font Size"), 15},
    {"TFTextSize", Kind::TextField, "GroupBox1", {560, 56, 23, 20}, "10", 16},
    {"GBGradiant", Kind::GroupBox, nullptr, {20, 151, 309, 90}, QT_TRANSLATE_NOOP("wReglages", "Window Gradiant"), 1},
    {"LStart", Kind::Label, "GBGradiant", {219, 175, 95, 20}, QT_TRANSLATE_NOOP("wReglages", "Start"), 0},
    {"LEnd", Kind::Label, "GBGradiant", {219, 205, 95, 20}, QT_TRANSLATE_NOOP("wReglages", "End"), 1},
    {"LEndColor", Kind::Label, "GBGradiant", {36, 205, 84, 20}, QT_TRANSLATE_NOOP("wReglages", "End Color"), 2},
    {"LstartColor", Kind::Label, "GBGradiant", {36, 173, 84, 20}, QT_TRANSLATE_NOOP("wReglages", "Start Color"), 3},
    {"CEndColor", Kind::ColorCanvas, "GBGradiant", {175, 205, 20, 20}, "", 4},
    {"CStartColor", Kind::ColorCanvas, "GBGradiant", {175, 173, 20, 20}, "", 5},
    {"GroupBox3", Kind::GroupBox, nullptr, {20, 253, 406, 100}, QT_TRANSLATE_NOOP("wReglages", "Buttons"), 4},
    {"LButtonTextColor2", Kind::Label, "GroupBox3", {32, 275, 84, 20}, QT_TRANSLATE_NOOP("wReglages", "Text Color"), 0},
    {"CBackGroundColor", Kind::ColorCanvas, "GroupBox3", {175, 307, 20, 20}, "", 1},
    {"LButtonTextColor3", Kind::Label, "GroupBox3", {32, 307, 113, 20}, QT_TRANSLATE_NOOP("wReglages", "BackGround Color"), 2},
    {"LSelectColor", Kind::Label, "GroupBox3", {242, 307, 113, 20}, QT_TRANSLATE_NOOP("wReglages", "Select Color"), 3},
    {"CButtonTextColor", Kind::ColorCanvas, "GroupBox3", {175, 275, 20, 20}, "", 4},
    {"LButtonTextFontSize", Kind::Label, "GroupBox3", {242, 275, 99, 20}, QT_TRANSLATE_NOOP("wReglages", "Font Size"), 5},
    {"TFButtonTextSize", Kind::TextField, "GroupBox3", {367, 275, 23, 20}, "10", 6},
    {"BButtonBackGroundColor", Kind::ColorCanvas, "GroupBox3", {368, 307, 20, 20}, "", 7},
    {"bApply", Kind::BevelButton, nullptr, {490, 578, 100, 22}, QT_TRANSLATE_NOOP("wReglages", "Apply"), 5},
    {"bDefault", Kind::BevelButton, nullptr, {369, 576, 100, 22}, QT_TRANSLATE_NOOP("wReglages", "Default"), 6},
    {"PCancel", Kind::PushButton, nullptr, {679, 9, 80, 20}, QT_TRANSLATE_NOOP("wReglages", "Cancel"), 7},
    {"GroupBox4", Kind::GroupBox, nullptr, {20, 453, 253, 113}, "Zone de Texte", 8},
    {"LTextAReaTextColor", Kind::Label, "GroupBox4", {31, 506, 113, 20}, QT_TRANSLATE_NOOP("wReglages", "BackGround Color"), 0},
    {"LTextAreaTextSize", Kind::Label, "GroupBox4", {31, 475, 84, 20}, QT_TRANSLATE_NOOP("wReglages", "Text Color"), 1},
    {"CTextAReaTextColor", Kind::ColorCanvas, "GroupBox4", {233, 475, 20, 20}, "", 2},
    {"CTextAReaBackGroundColor", Kind::ColorCanvas, "GroupBox4", {233, 503, 20, 20}, "", 3},
    {"TFTextAReaextSize1", Kind::TextField, "GroupBox4", {232, 532, 23, 20}, "10", 4},
    {"LTextAReaFontSize", Kind::Label, "GroupBox4", {31, 534, 99, 20}, QT_TRANSLATE_NOOP("wReglages", "Font Size"), 5},
    {"GroupBox5", Kind::GroupBox, nullptr, {20, 366, 192, 70}, QT_TRANSLATE_NOOP("wReglages", "Pdf Page"), 9},
    {"LTextAReaTextColor1", Kind::Label, "GroupBox5", {31, 396, 113, 20}, QT_TRANSLATE_NOOP("wReglages", "BackGround Color"), 0},
    {"CPdfBackGroundColor", Kind::ColorCanvas, "GroupBox5", {174, 396, 20, 20}, "", 3},
    {"GroupBox6", Kind::GroupBox, nullptr, {424, 363, 181, 70}, QT_TRANSLATE_NOOP("wReglages", "Standard Objects ( BevelButton, PopMenu,...)"), 10},
    {"LObjectFontSize", Kind::Label, "GroupBox6", {435, 393, 113, 20}, QT_TRANSLATE_NOOP("wReglages", "Font Size"), 0},
    {"TFObjecFontSize", Kind::TextField, "GroupBox6", {560, 393, 23, 19}, "10", 1},
};
// clang-format on

// A TextField's font: the small system font at 10.
QFont FieldFont() {
    QFont font = DesignControls::Font();
    // A pixel size replaces the size the font came with and keeps the digits in scale with the
    // fields' fixed pixel rectangles.
    font.setPixelSize(10);
    return font;
}

// The context has to be the one used in the table's QT_TRANSLATE_NOOP marks, or the lookup misses.
// Where there is no translation, the source text comes back.
QString Caption(const char* text) {
    return QCoreApplication::translate("wReglages", text);
}

// The new widget belongs to `parent`, which deletes it. It has no name or place until
// CreateControl sets them.
QWidget* MakeWidget(const wReglages::ControlRow& row, QWidget* parent) {
    const QString caption =
        row.kind == Kind::TextField ? QString::fromUtf8(row.caption) : Caption(row.caption);
    switch (row.kind) {
    case Kind::GroupBox:
        return new QGroupBox(caption, parent);
    case Kind::Label: {
        auto* label = new QLabel(caption, parent);
        // Keeps Qt from taking a caption, or a text set later, for rich text.
        label->setTextFormat(Qt::PlainText);
        DesignControls::SetTextColour(label, Qt::black);
        return label;
    }
    case Kind::ColorCanvas:
        return new ColorCanvas(parent);
    case Kind::TextField: {
        auto* field = new QLineEdit(caption, parent);
        field->setAlignment(Qt::AlignCenter);
        // Both colours are set together: with only one of them, a dark desktop theme could leave
        // light text on white or black text on a dark ground.
        QPalette palette = field->palette();
        palette.setColor(QPalette::Base, Qt::white);
        palette.setColor(QPalette::Text, Qt::black);
        field->setPalette(palette);
        return field;
    }
    case Kind::BevelButton: {
        auto* button = new BevelButton(parent);
        button->setText(caption);
        // Lets the button take focus by Tab as well as by click, as its place in SetTabOrder's
        // chain requires.
        button->setFocusPolicy(Qt::StrongFocus);
        return button;
    }
    case Kind::PushButton: {
        auto* button = new QPushButton(caption, parent);
        // Without this the dialog could treat the button as its default, the one that Enter
        // presses.
        button->setAutoDefault(false);
        return button;
    }
    }
    // Reached only by a kind without a case above. CreateControl uses the result untested, so a
    // new Kind needs its own case.
    return nullptr;
}

// The focus order: by the window-level place of each control's group (or of
// the control itself), then by its place within the group.
std::pair<int, int> FocusKey(const wReglages::ControlRow& row) {
    // Members' places start at 0, so -1 would sort a window-level control ahead of them at an
    // equal first number. bApply gives {5, -1}; TFTextSize, at place 16 in GroupBox1, whose own
    // place is 0, gives {0, 16}.
    if (!row.group)
        return {row.tab, -1};
    // Compares the text of the names, not the pointers. The result is dereferenced untested, so a
    // row's group must be the name of a row in the table.
    const auto* group = std::find_if(std::begin(kControls), std::end(kControls),
                                     [&row](const wReglages::ControlRow& candidate) {
                                         return std::strcmp(candidate.name, row.group) == 0;
                                     });
    return {group->tab, row.tab};
}

} // namespace

std::span<const wReglages::ControlRow> wReglages::Controls() {
    return kControls;
}

wReglages::wReglages(std::function<void()> updateOpenWindows, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint),
      updateOpenWindows_(std::move(updateOpenWindows)) {
    setObjectName(QStringLiteral("wReglages"));
    // Closing also deletes the window, so it must be created with new, and a plain pointer kept to
    // it dangles afterwards.
    setAttribute(Qt::WA_DeleteOnClose);
    setModal(false);
    setWindowTitle(BuildingOptions::kInterfaceSettings());
    setFixedSize(626, 616);
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, Qt::white);
    setPalette(palette);
    // The order matters: the two calls after this one look up controls by name, and binding a
    // gradient swatch also writes to its label.
    CreateControls();
    SetTabOrder();
    BindControls();
}

void wReglages::CreateControls() {
    // Table order is required here, because a grouped row looks up its group box, which must
    // already be named and placed.
    for (const ControlRow& row : kControls)
        CreateControl(row);
    // Hidden beyond the right edge: only Escape presses it.
    Control<QPushButton>("PCancel")->setVisible(false);
    // These two labels get their swatch's colour as text when bound; right alignment keeps the end
    // of that text in place as its length changes. setAlignment replaces all the flags, so
    // vertical centring is stated again.
    for (const char* name : {"LStart", "LEnd"})
        Control<QLabel>(name)->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    connect(Control<BevelButton>("bApply"), &BevelButton::clicked, this, &wReglages::bApply_Action);
    connect(Control<BevelButton>("bDefault"), &BevelButton::clicked, this,
            &wReglages::bDefault_Action);
    // Works although the button is hidden: click() asks whether a button is enabled, not whether
    // it is visible.
    connect(Control<QPushButton>("PCancel"), &QPushButton::clicked, this,
            &wReglages::PCancel_Action);
}

QWidget* wReglages::CreateControl(const ControlRow& row) {
    QWidget* parent = this;
    QPoint origin(0, 0);
    if (row.group) {
        parent = Control<QGroupBox>(row.group);
        // The box's geometry is in window coordinates only because the box is a direct child of
        // the window. A group box inside another would give a wrong origin.
        origin = parent->geometry().topLeft();
    }
    QWidget* control = MakeWidget(row, parent);
    // The key for Control<T>, which searches at every depth and returns one match, so names must
    // be unique in the window.
    control->setObjectName(QLatin1String(row.name));
    // Qt places a child relative to its parent, so the box's corner is taken off. CBaseColor at
    // (175, 55) in GroupBox1 at (20, 20) lands at (155, 35); a window-level row has origin (0, 0)
    // and stays as it is.
    control->setGeometry(row.rect.translated(-origin));
    control->setFont(row.kind == Kind::TextField ? FieldFont() : DesignControls::Font());
    return control;
}

void wReglages::SetTabOrder() {
    std::vector<const ControlRow*> focusable;
    for (const ControlRow& row : kControls) {
        // The hidden PCancel is left out, as are the labels and swatches; four size fields and two
        // bevel buttons remain.
        if (row.kind == Kind::TextField || row.kind == Kind::BevelButton)
            focusable.push_back(&row);
    }
    // With the present table the result is TFTextSize, TFButtonTextSize, bApply, bDefault,
    // TFTextAReaextSize1, TFObjecFontSize, from the keys {0, 16}, {4, 6}, {5, -1}, {6, -1}, {8, 4}
    // and {10, 1}.
    std::stable_sort(
        focusable.begin(), focusable.end(),
        [](const ControlRow* a, const ControlRow* b) { return FocusKey(*a) < FocusKey(*b); });
    // Each call puts the second control right after the first, so the pairs must run from front to
    // back. Starting at 1 means that a list of none or one makes no link.
    for (size_t i = 1; i < focusable.size(); ++i)
        setTabOrder(Control<QWidget>(focusable[i - 1]->name), Control<QWidget>(focusable[i]->name));
}
