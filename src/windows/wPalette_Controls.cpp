// The controls of the preferences window: the frame, the four pages and the
// few controls outside them. Group boxes are 460 wide at a left margin of 20;
// their tops are given in window coordinates, the pages starting 61 below the
// window's top. Inside a group the controls stand in rows.

#include "windows/wPalette.h"

#include "common/L10n.h"
#include "common/PictureResources.h"
#include "common/Strings.h"
#include "controls/BevelButton.h"
#include "controls/ColorCanvas.h"
#include "controls/CustomToggleButton.h"
#include "controls/DesignControls.h"
#include "controls/PopupMenuWithChange.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QStackedWidget>
#include <QTimer>

namespace {

// Height in window pixels of the strip above the pages: the toggle buttons fill 0 to 59, Line1 is
// the single pixel at 60, and PagePanel1 starts at 61. Children of a page are placed relative to
// that page, so a top given in window coordinates has this value subtracted.
constexpr int kPanelTop = 61;
// The tops of the rows inside a group box.
constexpr int kRow[] = {22, 50, 78, 106, 134};

// Turns a window coordinate into a page coordinate: a windowTop of 73 gives y = 12 inside the
// page. The page owns the box as its Qt parent, and the member pointers kept by the callers own
// nothing.
QGroupBox* Group(QWidget* page, const char* name, const QString& title, int windowTop, int height) {
    auto* group = new QGroupBox(title, page);
    group->setObjectName(QLatin1String(name));
    group->setGeometry(20, windowTop - kPanelTop, 460, height);
    group->setFont(DesignControls::Font());
    return group;
}

// `row` indexes kRow without a check, so it has to be 0 to 4. The default width ends at 126, clear
// of the controls that start at 153; rows whose field starts at 100 pass 84, which ends exactly
// there.
QLabel* Label(QWidget* parent, const char* name, const QString& text, int row, int width = 110) {
    return DesignControls::MakeLabel(parent, QLatin1String(name), QRect(16, kRow[row], width, 22),
                                     text);
}

// The field starts empty. `left + width` comes to 444 for the wide fields, which leaves the same
// margin of 16 on the right of a 460 wide group as on its left.
QLineEdit* Field(QWidget* parent, const char* name, int left, int row, int width) {
    return DesignControls::MakeField(parent, QLatin1String(name), QRect(left, kRow[row], width, 22),
                                     QString());
}

// Spans the whole usable width of a group, 16 to 444, so nothing else fits on its row; a row that
// also holds a button needs a narrower box made directly.
QCheckBox* Check(QWidget* parent, const char* name, const QString& text, int row) {
    return DesignControls::MakeCheckBox(parent, QLatin1String(name), QRect(16, kRow[row], 428, 22),
                                        text);
}

// A template because the sound pop-ups need PopupMenuWithChange for its Change signal while the
// others are plain QComboBox. No rows are added here. Controls that go through Retire pass an
// empty rectangle, since Retire sets the geometry.
template <class Popup> Popup* Pop(QWidget* parent, const char* name, const QRect& geometry) {
    auto* popup = new Popup(parent);
    popup->setObjectName(QLatin1String(name));
    popup->setGeometry(geometry);
    popup->setFont(DesignControls::Font());
    return popup;
}

BevelButton* Button(QWidget* parent, const char* name, const QString& caption,
                    const QRect& geometry) {
    auto* button = new BevelButton(parent);
    button->setObjectName(QLatin1String(name));
    button->setText(caption);
    button->setGeometry(geometry);
    button->setFont(DesignControls::Font());
    return button;
}

// Ends at 404 + 40 = 444, in line with the right edge of the fields beneath it.
BevelButton* FolderButton(QWidget* parent, const char* name, int row) {
    BevelButton* button = Button(parent, name, QString(), QRect(404, kRow[row], 40, 22));
    button->setIcon(QPixmap::fromImage(Pictures::folder_grey18()));
    return button;
}

// The three rows of an order pop-up: not performed, first, second.
QComboBox* OrderPopup(QWidget* parent, const char* name, int windowTop) {
    // The pop-up is a child of the page, not of the group, and sits 11 above the group's top so
    // that it straddles the title line: for 112 the group starts at y = 51 and the pop-up at 40.
    // It must be created after its group, because later siblings are stacked above earlier ones.
    // The row number is itself the stored digit of Pref_LinkOrder, so the order of the rows must
    // not change.
    auto* popup = Pop<QComboBox>(parent, name, QRect(340, windowTop - kPanelTop - 11, 120, 22));
    popup->addItems(
        {L10n::Text("LinkStrings", "kOrder", "Order"), QStringLiteral("1"), QStringLiteral("2")});
    popup->setCurrentIndex(0);
    return popup;
}

// A control kept only for the preference it writes back: hidden, disabled,
// beyond the window's right edge.
void Retire(QWidget* control, int top) {
    // The window's content is 500 wide, so 545 lies outside it. Hiding and disabling stop the user
    // only: setters called by the program still work and still emit their signals.
    control->setGeometry(545, top, 90, 22);
    control->setEnabled(false);
    control->hide();
}

} // namespace

// Builds what surrounds the pages. Timer1 is only configured and connected here, not started.
void wPalette::CreateFrame() {
    TBLine = new QFrame(this);
    TBLine->setObjectName(QStringLiteral("TBLine"));
    TBLine->setGeometry(0, 0, 500, 1);
    TBLine->setStyleSheet(QStringLiteral("background: #BCBCBC"));
    PagePanel1 = new QStackedWidget(this);
    PagePanel1->setObjectName(QStringLiteral("PagePanel1"));
    PagePanel1->setGeometry(0, kPanelTop, 500, 661);
    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(2);
    connect(Timer1, &QTimer::timeout, this, &wPalette::Timer1_Action);
    Line1 = new QFrame(this);
    Line1->setObjectName(QStringLiteral("Line1"));
    Line1->setGeometry(0, 60, 500, 1);
    Line1->setStyleSheet(QStringLiteral("background: #FFFFFF"));
    // Icons and captions are parallel arrays in page order; the shared index is also what
    // TheToggleButton_Pressed receives, so an entry moved in one array has to move in the other.
    const QImage icons[] = {Pictures::General4removebg40W(), Pictures::Updateremovebg40W(),
                            Pictures::Liaison2removebg40W(), Pictures::Advancedremovebg40W()};
    const QString captions[] = {L10n::Text("wPalette", "kGeneral", "General"),
                                L10n::Text("ZRUpdateModule", "kUpdate", "Update"), Strings::kLink(),
                                Strings::kAdvanced()};
    for (int i = 0; i < 4; ++i) {
        auto* button = new CustomToggleButton(this);
        button->setObjectName(QStringLiteral("TheToggleButton"));
        button->Icon = icons[i];
        button->Caption = captions[i];
        button->setGeometry(64 * i, 0, 60, 60);
        button->setFocusPolicy(Qt::NoFocus);
        // `i` is captured by value, since the loop variable is gone by the time a button is
        // pressed.
        connect(button, &CustomToggleButton::Pressed, this,
                [this, i] { TheToggleButton_Pressed(i); });
        TheToggleButton[size_t(i)] = button;
    }
}

// Has to run before CreateHiddenControls, which reads the tooltip of PmPrefix.
void wPalette::CreateGeneralPage(QWidget* page) {
    GroupBox7 = Group(page, "GroupBox7", Strings::kInterface(), 73, 116);
    CBDisplayCounterPrefixAndSuffix = Check(GroupBox7, "CBDisplayCounterPrefixAndSuffix",
                                            Strings::KShowCounterPrefixAndSuffix(), 0);
    Labelreduction11 = Label(GroupBox7, "Labelreduction11", Strings::kSelectionColor(), 1, 300);
    SelectionColorPicker = new ColorCanvas(GroupBox7);
    SelectionColorPicker->setObjectName(QStringLiteral("SelectionColorPicker"));
    SelectionColorPicker->setGeometry(354, kRow[1], 90, 22);
    SelectionColorPicker->setFocusPolicy(Qt::NoFocus);

    GroupBox1 = Group(page, "GroupBox1", Strings::kLabelIndex(), 201, 108);
    CBUseStampCounter = Check(GroupBox1, "CBUseStampCounter", Strings::kUseStampCounter(), 0);
    lPiece = Label(GroupBox1, "lPiece", Strings::kLabelPrefix(), 1);
    // Created before PmPrefix is connected and filled, because PmPrefix_Change shows or hides this
    // field.
    TFCustumPrefix = Field(GroupBox1, "TFCustumPrefix", 273, 1, 171);
    PmPrefix = Pop<QComboBox>(GroupBox1, "PmPrefix", QRect(153, kRow[1], 114, 22));
    PmPrefix->setToolTip(QStringLiteral("Vous pouvez personnaliser le préfixe à utiliser et "
                                        "préciser la position du numéro de pièces en utilisant "
                                        "%n%."));
    // Connected before PmPrefix_Open so that selecting the stored kind sets the visibility of
    // TFCustumPrefix: kind 3 is the row after the separator and shows the field, kinds 0 and 1
    // hide it. PrefLoad does not fill these two controls although PrefSave writes both back, so
    // without the call below a save would replace the stored prefix with blanks.
    connect(PmPrefix, &QComboBox::currentIndexChanged, this, &wPalette::PmPrefix_Change);
    PmPrefix_Open();

    GBExport = Group(page, "GBExport", Strings::kImport_Export(), 321, 76);
    BExport = Button(GBExport, "BExport", Strings::kBExport(), QRect(60, 34, 90, 22));
    BImport = Button(GBExport, "BImport", Strings::kBImport(), QRect(310, 34, 90, 22));
    connect(BExport, &BevelButton::clicked, this, &wPalette::BExport_Action);
    connect(BImport, &BevelButton::clicked, this, &wPalette::BImport_Action);

    GroupBox11 = Group(page, "GroupBox11", Strings::kSounds(), 409, 150);
    CBSoundsOn = Check(GroupBox11, "CBSoundsOn", Strings::kSoundsOn(), 0);
    Label2 = Label(GroupBox11, "Label2", Strings::kOneStamp(), 1);
    // The row is used as an index into SoundUtil::TabSounds() by PlayRow and is what PrefSave
    // stores, so the rows must follow the order of that list.
    PmSOundOne = Pop<PopupMenuWithChange>(GroupBox11, "PmSOundOne", QRect(153, kRow[1], 131, 22));
    Label3 = Label(GroupBox11, "Label3", Strings::kMultipleStamps(), 2);
    PmSOundMultiple =
        Pop<PopupMenuWithChange>(GroupBox11, "PmSOundMultiple", QRect(153, kRow[2], 131, 22));
    connect(PmSOundOne, &PopupMenuWithChange::Change, this, &wPalette::PmSOundOne_Change);
    connect(PmSOundMultiple, &PopupMenuWithChange::Change, this, &wPalette::PmSOundMultiple_Change);
}

void wPalette::CreateLinkPage(QWidget* page) {
    CBLinkActive =
        DesignControls::MakeCheckBox(page, QStringLiteral("CBLinkActive"), QRect(20, 14, 300, 22),
                                     Strings::KActiveExternalLink());
    // PrefLoad leaves Pref_ExternalLink out while PrefSave writes it, so the box takes its value
    // here; left unchecked, it would switch the preference off at the next save. The signal used
    // is `clicked`, which setChecked does not emit, so only the user's action reaches
    // CBLinkActive_Action.
    CBLinkActive_Open();
    connect(CBLinkActive, &QCheckBox::clicked, this, &wPalette::CBLinkActive_Action);

    GroupBox12 = Group(page, "GroupBox12", Strings::KsendFtp(), 112, 169);
    PMFtp = OrderPopup(page, "PMFtp", 112);
    Label(GroupBox12, "Label1", Strings::kFtpAdress(), 0, 84);
    TFAdress = Field(GroupBox12, "TFAdress", 100, 0, 344);
    Label(GroupBox12, "Label4", Strings::kFTPUser(), 1, 84);
    TFUser = Field(GroupBox12, "TFUser", 100, 1, 98);
    Label(GroupBox12, "Label5", Strings::kFTPPass(), 2, 84);
    TFPass = Field(GroupBox12, "TFPass", 100, 2, 98);
    // Masks the display only; text() still returns the typed characters, which SaveOrderPref
    // stores.
    TFPass->setEchoMode(QLineEdit::Password);
    Label(GroupBox12, "Label8", Strings::kFTPPort(), 3, 84);
    // SaveOrderPref keeps this field in two forms, the leading number in Pref_FTPPort and the text
    // as typed in Pref_FTPPortStr.
    TFPort = Field(GroupBox12, "TFPort", 100, 3, 98);

    GroupBox14 = Group(page, "GroupBox14", Strings::kExecuteCommand(), 305, 163);
    PMCommand = OrderPopup(page, "PMCommand", 305);
    Label(GroupBox14, "Label7", Strings::kCommand(), 0);
    BSelectExe = FolderButton(GroupBox14, "BSelectExe", 0);
    TFCommand = Field(GroupBox14, "TFCommand", 16, 1, 428);
    Label(GroupBox14, "LArguments", Strings::kParameters(), 2, 84);
    TFParam = Field(GroupBox14, "TFParam", 100, 2, 344);
    CBUseGuil = Check(GroupBox14, "CBUseGuil", Strings::kUseGuil(), 3);
    // Both pop-ups must exist before either is connected, as each handler reads the other one. The
    // handlers trigger each other but settle: with both at 1 after PMFtp was set, PMCommand goes
    // to 2, its handler then sets PMFtp to 1, which it already is, and no further signal follows.
    connect(PMFtp, &QComboBox::currentIndexChanged, this, &wPalette::PMFtp_Change);
    connect(PMCommand, &QComboBox::currentIndexChanged, this, &wPalette::PMCommand_Change);
    connect(BSelectExe, &BevelButton::clicked, this, &wPalette::BSelectExe_Action);

    GroupBox15 = Group(page, "GroupBox15", Strings::kOutputDir(), 483, 100);
    // Made directly rather than through Check: a width of 380 ends at 396 and leaves room for the
    // folder button at 404.
    CBUseOutputDir =
        DesignControls::MakeCheckBox(GroupBox15, QStringLiteral("CBUseOutputDir"),
                                     QRect(16, kRow[0], 380, 22), Strings::kUseOutputDir());
    BSelectFolder = FolderButton(GroupBox15, "BSelectFolder", 0);
    TFOutPutDir = Field(GroupBox15, "TFOutPutDir", 16, 1, 428);
    connect(BSelectFolder, &BevelButton::clicked, this, &wPalette::BSelectFolder_Action);
}

// The button's enabled state is decided once here, so hooks_.TestForUpdate must be set before the
// page is built.
void wPalette::CreateUpdatePage(QWidget* page) {
    GroupBox6 = Group(page, "GroupBox6", Strings::TBUpdate(), 73, 150);
    CheckBoxUpdate =
        Check(GroupBox6, "CheckBoxUpdate", Strings::CBCheckForUpdateAutomatically(), 0);
    PushButton1 = Button(GroupBox6, "PushButton1", Strings::BCheckForUpdateNow(),
                         QRect(140, kRow[1] + 10, 180, 22));
    connect(PushButton1, &BevelButton::clicked, this, &wPalette::PushButton1_Action);
    // Greyed, as the Help menu's item is, where nothing checks for updates.
    PushButton1->setEnabled(static_cast<bool>(hooks_.TestForUpdate));
    // Holds only the caption until PrefLoad sets it again, with the date of the last check
    // appended when there is a valid one.
    StaticText1 = DesignControls::MakeLabel(GroupBox6, QStringLiteral("StaticText1"),
                                            QRect(10, kRow[3], 440, 22), Strings::SLastCheck());
    StaticText1->setAlignment(Qt::AlignCenter);
}

void wPalette::CreateAdvancedPage(QWidget* page) {
    GroupBox16 = Group(page, "GroupBox16", Strings::kDocDPI(), 73, 86);
    Label(GroupBox16, "Label9", Strings::kDPI(), 1);
    TFDPI = Field(GroupBox16, "TFDPI", 153, 1, 80);
    TFDPI->setAttribute(Qt::WA_MacShowFocusRect, false);
    // textChanged also fires for setText, so PrefLoad passes through the limit too. Typing 250
    // puts back 200, which fires once more and stops because 200 is not above the limit. The lower
    // bound of 1 is left to PrefSave, so that the field can be emptied while typing.
    connect(TFDPI, &QLineEdit::textChanged, this, &wPalette::TFDPI_TextChange);

    GBJpeg = Group(page, "GBJpeg", Strings::kJPEGQuality(), 180, 86);
    Label(GBJpeg, "Label10", Strings::kQuality(), 1);
    TFJpegQuality = Field(GBJpeg, "TFJpegQuality", 153, 1, 80);
    connect(TFJpegQuality, &QLineEdit::textChanged, this, &wPalette::TFJpegQuality_TextChange);

    GroupBox17 = Group(page, "GroupBox17", Strings::kDispalyMode(), 289, 86);
    // The row number is stored as Pref_ViewNumber. Rows have to be present before PrefLoad selects
    // one: an empty QComboBox stays at -1, and PrefSave would store that.
    PMOpeningDoc = Pop<QComboBox>(GroupBox17, "PMOpeningDoc", QRect(16, kRow[1], 198, 22));

    GBOffice = Group(page, "GBOffice", Strings::kCheckOffice(), 400, 86);
    // Bound to Pref_NoCheckFOrOffice without inversion: checked is stored as true.
    CbNoCHeckForOffice = Check(GBOffice, "CbNoCHeckForOffice", Strings::kCheckForOffice(), 1);
}

// These controls cannot simply be dropped: LoadBound and SaveBound reach the two clipboard boxes
// through Bindings(), and would use their pointers whether or not anything is visible.
void wPalette::CreateHiddenControls() {
    // Below the window's first height: never seen.
    GroupBox8 = new QGroupBox(Strings::kClipboard(), this);
    GroupBox8->setObjectName(QStringLiteral("GroupBox8"));
    GroupBox8->setGeometry(20, 781, 460, 80);
    GroupBox8->hide();
    CBHandleClipBoard = Check(GroupBox8, "CBHandleClipBoard", Strings::CBHandleCilpboardLinks(), 0);
    CBShowMessage = Check(GroupBox8, "CBShowMessage", Strings::kDisplayErrorMessage(), 1);

    BOldImport = Button(this, "BOldImport", QStringLiteral("OLD IMPORT"), QRect());
    Retire(BOldImport, 288);
    connect(BOldImport, &BevelButton::clicked, this, &wPalette::BOldImport_Action);
    ComboPrefix = Pop<QComboBox>(this, "ComboPrefix", QRect());
    ComboPrefix->setEditable(true);
    ComboPrefix->setToolTip(PmPrefix->toolTip() + QLatin1Char('\r'));
    Retire(ComboPrefix, 320);
    // Filled before the connection is made, so that the texts passing through while rows are
    // cleared and added are not written to Pref_PrefixDocName. PrefSave does not handle this
    // control; ComboPrefix_Change writes the preference itself.
    ComboPrefix_Open();
    connect(ComboPrefix, &QComboBox::currentTextChanged, this, &wPalette::ComboPrefix_Change);
    CheckBox2 = DesignControls::MakeCheckBox(this, QStringLiteral("CheckBox2"), QRect(),
                                             Strings::kPrefixPJ1());
    Retire(CheckBox2, 352);
    // Same order for the same reason: `toggled`, unlike `clicked`, also fires when setChecked
    // changes the state.
    CheckBox2_Open();
    connect(CheckBox2, &QCheckBox::toggled, this, &wPalette::CheckBox2_Action);
}
