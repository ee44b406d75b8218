/*
 * Lets the user edit the named stamp sizes, with the table and StampySizesModule::CustomSizesArray
 * kept in step by row number. Selecting a row copies its cells into the fields, and typing in a
 * field writes all three back into the cells and the array entry at once, valid or not; validity
 * only governs the buttons. Since filling a field by program raises the same signals as typing,
 * DoTextChangeEvent is lowered around such fills. Adding, removing and selecting all end by
 * judging the list again for OK.
 */
#include "stampeditor/wCustomSize.h"

#include "common/General_Utilities.h"
#include "common/Strings.h"
#include "common/UT.h"
#include "controls/AlertModule.h"
#include "model/StampySizesModule.h"
#include "stampeditor/AddRemoveButtons.h"
#include "stampeditor/RoundStampModule.h"

#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QSet>
#include <QTableWidget>

#include <cmath>

namespace {

qint64 Points(const QLineEdit* field) {
    const double value = RoundStampModule::NumberOf(field->text());
    // Nine digits at most: far within 64 bits.
    return static_cast<qint64>(std::trunc(value));
}

// The control must already have its parent, since the dialog passed here is not used. Returning
// the control with its own type lets creation, naming and placing stand in one expression.
template <class W>
W* Place(QWidget* dialog, W* control, const char* name, int x, int y, int w, int h) {
    control->setObjectName(QString::fromLatin1(name));
    control->setGeometry(x, y, w, h);
    Q_UNUSED(dialog);
    return control;
}

QLineEdit* DimensionField(QWidget* parent) {
    auto* field = new QLineEdit(parent);
    // The validator accepts an empty field and zero, so the range is left to SideAllowed.
    // QLineEdit does not own its validator; making the field its parent is what frees it.
    field->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,9}")), field));
    return field;
}

} // namespace

wCustomSize::wCustomSize(QWidget* parent) : QDialog(parent) {
    setWindowTitle(Strings::kCustomSize());
    setModal(true);
    setFixedSize(600, 414);
    // With the hints spelled out, the title bar gets no close button; Escape still reaches reject.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    // Event_Open fills and switches the controls, so they must exist first.
    CreateControls();
    Event_Open();
}

void wCustomSize::CreateControls() {
    GroupBox1 = Place(this, new QGroupBox(this), "GroupBox1", 20, 14, 560, 130);
    auto label = [this](const QString& text, const char* name, int x, int y, int w) {
        return Place(this, new QLabel(text, this), name, x, y, w, 20);
    };
    label(Strings::kName(), "Label5", 44, 33, 79);
    TEName = Place(this, new QLineEdit(this), "TEName", 138, 31, 264, 22);
    label(Strings::kWidth(), "Label2", 44, 66, 60);
    TESizeW = Place(this, DimensionField(this), "TESizeW", 138, 64, 80, 22);
    label(Strings::kPixels(), "Label3", 258, 65, 100);
    lWidthMm = label(QStringLiteral("mm"), "lWidthMm", 384, 65, 100);
    label(Strings::kHeight(), "Label1", 44, 102, 60);
    TESizeH = Place(this, DimensionField(this), "TESizeH", 138, 102, 80, 22);
    label(Strings::kPixels(), "Label4", 258, 102, 100);
    lHeightMm = label(QStringLiteral("mm"), "lHeightMm", 384, 102, 100);
    lWidthMm->hide();
    lHeightMm->hide();

    LbSize = Place(this, new QTableWidget(0, 3, this), "LbSize", 20, 156, 560, 186);
    LbSize->setSelectionMode(QAbstractItemView::SingleSelection);
    LbSize->setSelectionBehavior(QAbstractItemView::SelectRows);
    LbSize->setEditTriggers(QAbstractItemView::NoEditTriggers);
    LbSize->verticalHeader()->hide();
    LbSize->setShowGrid(false);
    LbSize->horizontalHeader()->setSectionsClickable(false);
    // Of the 560 pixels the name column takes 336 and the width column 110; the last column
    // stretches over the rest.
    LbSize->setColumnWidth(0, 560 * 60 / 100);
    LbSize->setColumnWidth(1, 560 * 20 / 100 - 2);
    LbSize->horizontalHeader()->setStretchLastSection(true);

    AddRemoveButtons1 =
        Place(this, new AddRemoveButtons(this), "AddRemoveButtons1", 20, 354, 45, 20);
    BtnCancel =
        Place(this, new QPushButton(Strings::kCancel(), this), "BtnCancel", 340, 374, 100, 20);
    BtnOK = Place(this, new QPushButton(QStringLiteral("OK"), this), "BtnOK", 480, 374, 100, 20);
    BtnOK->setDefault(true);
    BtnOK->setAutoDefault(true);
    // Buttons in a dialog are auto-default unless told otherwise, and Cancel would then take Enter
    // whenever it had the focus.
    BtnCancel->setAutoDefault(false);
    setTabOrder(TEName, TESizeW);
    setTabOrder(TESizeW, TESizeH);
    setTabOrder(TESizeH, LbSize);

    connect(BtnOK, &QPushButton::clicked, this, &wCustomSize::BtnOK_Action);
    connect(BtnCancel, &QPushButton::clicked, this, &wCustomSize::BtnCancel_Action);
    connect(LbSize, &QTableWidget::itemSelectionChanged, this, &wCustomSize::LbSize_Change);
    connect(AddRemoveButtons1, &AddRemoveButtons::Add, this, &wCustomSize::AddRemoveButtons1_Add);
    connect(AddRemoveButtons1, &AddRemoveButtons::Remove, this,
            &wCustomSize::AddRemoveButtons1_Remove);
    connect(TEName, &QLineEdit::textChanged, this, &wCustomSize::TEName_TextChange);
    connect(TESizeW, &QLineEdit::textChanged, this, &wCustomSize::TESizeW_TextChange);
    connect(TESizeH, &QLineEdit::textChanged, this, &wCustomSize::TESizeH_TextChange);
}

void wCustomSize::Event_Open() {
    LbSize->setHorizontalHeaderLabels({Strings::kSize(), Strings::kWidth(), Strings::kHeight()});
    LoadCustomSizeInLB();
    AddRemoveButtons1->setAddEnabled(true);
    AddRemoveButtons1->setRemoveEnabled(false);
    // A stored list that breaks the rules cannot be confirmed as it is.
    BtnOK->setEnabled(CanActivateButton());
}

void wCustomSize::AppendRow(const QString& name, const QString& width, const QString& height) {
    const int row = LbSize->rowCount();
    LbSize->insertRow(row);
    // Row 0 is grey, row 1 white, and so on.
    const QColor background = row % 2 == 0 ? QColor(240, 240, 240) : QColor(Qt::white);
    const QStringList cells{name, width, height};
    for (int column = 0; column < 3; ++column) {
        auto* item = new QTableWidgetItem(cells.at(column));
        item->setBackground(background);
        // The table takes ownership of the item.
        LbSize->setItem(row, column, item);
    }
}

// Expects an empty table, because rows are appended without clearing. Rows follow the array's
// order, which lets HandleExistingRow and the removal use a row number as an array index.
void wCustomSize::LoadCustomSizeInLB() {
    for (const auto& size : StampySizesModule::CustomSizesArray)
        AppendRow(size->TheName, QString::number(size->TheWidth), QString::number(size->TheHeight));
}

bool wCustomSize::NameAllowed(const QString& name) {
    return !name.isEmpty() && StampySizesModule::FindBuiltInSize(name) < 0 &&
           name.compare(Strings::kCustom(), Qt::CaseInsensitive) != 0;
}

bool wCustomSize::SideAllowed(qint64 points) {
    return points >= 1 && points <= kMaxPoints;
}

QString wCustomSize::MillimetreText(const QString& fieldText) {
    // Truncated the same way as in Points, so the read-out describes the size that is stored.
    const auto points = static_cast<qint64>(std::trunc(RoundStampModule::NumberOf(fieldText)));
    // The English locale gives a decimal point whatever the system language, and a comma between
    // thousands.
    return QLocale(QLocale::English).toString(UT::PixelToMm(points), 'f', 2) +
           QStringLiteral(" mm");
}

// Judges the fields as a candidate for a new size, so a name already in the list counts against
// it. When a row is selected, HandleExistingRow runs afterwards and replaces this verdict with one
// on the whole list.
void wCustomSize::ActivateButton() {
    const QString name = TEName->text();
    BtnOK->setEnabled(NameAllowed(name) && StampySizesModule::FindCustomSize(name) < 0 &&
                      SideAllowed(Points(TESizeW)) && SideAllowed(Points(TESizeH)));
}

// Looks at the stored sizes, not at the fields. An empty list passes, so deleting the last size
// can still be confirmed.
bool wCustomSize::CanActivateButton() const {
    for (const auto& size : StampySizesModule::CustomSizesArray) {
        if (!NameAllowed(size->TheName) || !SideAllowed(size->TheWidth) ||
            !SideAllowed(size->TheHeight))
            return false;
    }
    return VerifUnicity();
}

bool wCustomSize::VerifUnicity() const {
    QSet<QString> seen;
    for (const auto& size : StampySizesModule::CustomSizesArray) {
        // Folding makes "Badge" and "BADGE" the same key, so the second of them ends the search
        // with false.
        const QString key = size->TheName.toCaseFolded();
        if (seen.contains(key))
            return false;
        seen.insert(key);
    }
    return true;
}

int wCustomSize::SelectedRow() const {
    const QList<QTableWidgetSelectionRange> ranges = LbSize->selectedRanges();
    // The table allows one selected row at a time, so the first range holds it; -1 stands for no
    // selection.
    return ranges.isEmpty() ? -1 : ranges.first().topRow();
}

void wCustomSize::HandleExistingRow() {
    const int row = SelectedRow();
    // Without a selected row the fields belong to no size and nothing is stored.
    if (row < 0 || row >= int(StampySizesModule::CustomSizesArray.size()))
        return;
    LbSize->item(row, 0)->setText(TEName->text());
    LbSize->item(row, 1)->setText(TESizeW->text());
    LbSize->item(row, 2)->setText(TESizeH->text());
    CustomSize& size = *StampySizesModule::CustomSizesArray[size_t(row)];
    size.TheName = TEName->text();
    size.TheWidth = Points(TESizeW);
    size.TheHeight = Points(TESizeH);
    BtnOK->setEnabled(CanActivateButton());
}

void wCustomSize::BtnOK_Action() {
    // Set before the dialog ends, because the caller reads it afterwards. done does not pass
    // through reject, which would set it back to 0.
    ButtonPushed = 1;
    hide();
    done(QDialog::Accepted);
}

void wCustomSize::BtnCancel_Action() {
    ButtonPushed = 0;
    hide();
    done(QDialog::Rejected);
}

// Escape, and a close by the window manager, are Cancel.
void wCustomSize::reject() {
    ButtonPushed = 0;
    QDialog::reject();
}

void wCustomSize::LbSize_Change() {
    // With the flag up, setting the name would run HandleExistingRow while the other fields still
    // held the previous row's sides. Going from a 100 x 50 size to a 200 x 80 one would write 100
    // and 50 into the newly selected row before its own values were read.
    DoTextChangeEvent = false;
    const int row = SelectedRow();
    if (row < 0) {
        TEName->clear();
        TESizeW->clear();
        TESizeH->clear();
        AddRemoveButtons1->setRemoveEnabled(false);
    } else {
        TEName->setText(LbSize->item(row, 0)->text());
        TESizeW->setText(LbSize->item(row, 1)->text());
        TESizeH->setText(LbSize->item(row, 2)->text());
        AddRemoveButtons1->setRemoveEnabled(true);
    }
    BtnOK->setEnabled(CanActivateButton());
    DoTextChangeEvent = true;
}

void wCustomSize::AddRemoveButtons1_Add() {
    // The previously selected row is still selected while the fields are emptied; the lowered flag
    // keeps the blanks from being written over it.
    DoTextChangeEvent = false;
    TEName->clear();
    TESizeW->clear();
    TESizeH->clear();
    StampySizesModule::CreateCustomSize(TEName->text(), Points(TESizeW), Points(TESizeH));
    AppendRow(TEName->text(), TESizeW->text(), TESizeH->text());
    // Raises LbSize_Change, which reloads the fields from the new row and raises DoTextChangeEvent
    // again. The new array entry must be the last one too, or row and index would no longer match.
    LbSize->selectRow(LbSize->rowCount() - 1);
    // One blank entry at a time: Add comes back when a later edit finds the list valid.
    AddRemoveButtons1->setAddEnabled(false);
    TEName->setFocus();
    DoTextChangeEvent = true;
}

void wCustomSize::AddRemoveButtons1_Remove() {
    const int answer =
        AlertModule::Alert(AlertModule::Caution, QString(), Strings::kConfirmDeleteCustomSize(),
                           QStringLiteral("Ok"), Strings::kCancel(), QString(), this);
    // Read after the question is answered, so that the row removed is the one selected at that
    // moment.
    const int row = SelectedRow();
    if (answer == AlertModule::kActionButton && row >= 0 &&
        row < int(StampySizesModule::CustomSizesArray.size())) {
        // The entry goes before the table row, because removing a selected row can change the
        // selection, and LbSize_Change then judges the array.
        StampySizesModule::CustomSizesArray.erase(StampySizesModule::CustomSizesArray.begin() +
                                                  row);
        LbSize->removeRow(row);
        LbSize->clearSelection();
        // Called directly so that the fields are emptied and Remove is switched off even if
        // clearing the selection raised no signal.
        LbSize_Change();
    }
    BtnOK->setEnabled(CanActivateButton());
}

void wCustomSize::TEName_TextChange() {
    if (!DoTextChangeEvent)
        return;
    ActivateButton();
    AddRemoveButtons1->setAddEnabled(CanActivateButton());
    HandleExistingRow();
}

void wCustomSize::DimensionChanged(QLineEdit* field, QLabel* readout) {
    if (!DoTextChangeEvent)
        return;
    readout->setText(MillimetreText(field->text()));
    // Hidden since CreateControls, the read-out appears with the first edit of its dimension.
    readout->show();
    ActivateButton();
    AddRemoveButtons1->setAddEnabled(CanActivateButton());
    HandleExistingRow();
}

void wCustomSize::TESizeW_TextChange() {
    DimensionChanged(TESizeW, lWidthMm);
}

void wCustomSize::TESizeH_TextChange() {
    DimensionChanged(TESizeH, lHeightMm);
}
