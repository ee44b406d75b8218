#pragma once

// The custom size dialog: the user's named stamp sizes in a list, a name
// field and two dimension fields (points, with a millimetre read-out), an add
// and remove pair, OK and Cancel. It edits StampySizesModule::CustomSizesArray
// in place; the caller keeps a copy to put back on Cancel and reads
// ButtonPushed (1 OK, 0 Cancel).
//
// OK is enabled only while every size is valid: a name, not a built-in
// size's name nor "Custom", unique ignoring case, and both dimensions within
// 1 to kMaxPoints points. This holds from the opening on.

#include <QDialog>
#include <QPointer>

class AddRemoveButtons;
class CustomSize;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

class wCustomSize : public QDialog {
    Q_OBJECT

public:
    explicit wCustomSize(QWidget* parent = nullptr);

    // The largest side of a custom size, in points (a PDF page's limit).
    static constexpr qint64 kMaxPoints = 14400;

    int ButtonPushed = 0;
    QPointer<QWidget> TheParentWindow;
    bool DoTextChangeEvent = false;

    // ---- Operations ----
    void Event_Open();
    void LoadCustomSizeInLB();
    void ActivateButton();
    bool CanActivateButton() const;
    void HandleExistingRow();
    bool VerifUnicity() const;

    // A name a custom size may carry: not empty, not a built-in size's name
    // and not "Custom" (case ignored).
    static bool NameAllowed(const QString& name);
    static bool SideAllowed(qint64 points);
    // The millimetre read-out of a dimension field's text.
    static QString MillimetreText(const QString& fieldText);

    // ---- Handlers ----
    void BtnOK_Action();
    void BtnCancel_Action();
    void LbSize_Change();
    void AddRemoveButtons1_Add();
    void AddRemoveButtons1_Remove();
    void TEName_TextChange();
    void TESizeW_TextChange();
    void TESizeH_TextChange();

    // ---- Controls ----
    QGroupBox* GroupBox1 = nullptr;
    QLineEdit* TEName = nullptr;
    QLineEdit* TESizeW = nullptr;
    QLabel* lWidthMm = nullptr;
    QLineEdit* TESizeH = nullptr;
    QLabel* lHeightMm = nullptr;
    QTableWidget* LbSize = nullptr;
    AddRemoveButtons* AddRemoveButtons1 = nullptr;
    QPushButton* BtnCancel = nullptr;
    QPushButton* BtnOK = nullptr;

protected:
    void reject() override;

private:
    void CreateControls();
    void DimensionChanged(QLineEdit* field, QLabel* readout);
    void AppendRow(const QString& name, const QString& width, const QString& height);
    int SelectedRow() const;
};
