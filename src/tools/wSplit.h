#pragma once

// The page extraction window: the user cuts one PDF of the document list into
// several new PDFs by page ranges, one row per document to produce (a name, a
// first page, a last page), and extracts them into a chosen folder.
//
// Every opening makes a window of its own, shown modally by its opener. It
// knows its source file, the password the document was opened with and its
// page count, all given by the opener; it reads nothing else of the program.
// The extraction itself is PageExtraction, without a window.
//
// Bodies, by concern:
//   wSplit.cpp          lifecycle: making, opening, Cancel, the backdrop
//   wSplit_Controls.cpp the controls with their design places and anchors
//   wSplit_List.cpp     the rows model, editing cells, the Extract button's
//                       rule, "Extract each page"
//   wSplit_Extract.cpp  the Extract button's run

#include <QDialog>
#include <QImage>
#include <QSize>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class Anchors;
class BevelButton;
class ExtractionList;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QTableWidget;
class WaitScope;
struct ProgramState;

class wSplit : public QDialog {
    Q_OBJECT

public:
    static constexpr QSize kDesignSize{600, 400};
    static constexpr QSize kMinimumSize{500, 300};
    static constexpr QSize kMaximumSize{2000, 1000};
    // Columns of LBDoc.
    enum Column { ColNumber = 0, ColName = 1, ColFrom = 2, ColTo = 3 };

    // The window for `sourceFile`, opened with `password` (empty: none), of
    // `pageCount` pages; open (built, filled) when this returns.
    wSplit(ProgramState& state, const QString& sourceFile, const QString& password, int pageCount,
           QWidget* parent = nullptr);
    ~wSplit() override;

    // ---- Properties
    const QString SourceDoc;
    const QString ThePassword;
    int NbPages = 0;
    QImage BackDropPic;

    // ---- Controls, in creation order
    BevelButton* bExtract() const { return bExtract_; }
    QTableWidget* LBDoc() const;
    QLineEdit* TFNumber() const { return tfNumber_; }
    QLabel* Label1() const { return label1_; }
    QLabel* Label2() const { return label2_; }
    QPlainTextEdit* TFName() const { return tfName_; }
    QCheckBox* CheckBox1() const { return checkBox1_; }
    QLabel* LDestiFolder() const { return lDestiFolder_; }
    QLabel* LPages() const { return lPages_; }
    BevelButton* BtnCancel() const { return btnCancel_; }

    // ---- Events and handlers
    void Event_Open();
    void BtnCancel_Action();
    void CancelBtn();
    // wSplit_List.cpp
    void LBDoc_CellClick(int row, int column);
    void LBDoc_GotFocus();
    // Tab typed in the editor of (row, column): opens the next cell's.
    void LBDoc_CellKeyDown(int row, int column);
    // The edit of (row, column) ended.
    void LBDoc_CellAction(int row, int column);
    void TFNumber_LostFocus();
    void CheckBox1_Action();
    // Brings the list to `count` rows (at most PageExtraction::kMaxRows): rows
    // removed from the end keep nothing, appended ones are numbered and
    // named "Document n" with empty page cells.
    void LBDocUpdate(int count);
    // Enables Extract when every row has a name and pages from 1 with the
    // last not before the first (a list without rows included).
    void UpdateButtons();
    // wSplit_Extract.cpp
    void bExtract_Action();
    // Writes the rows into `folder` under `wait`.
    void SplitDoc(WaitScope& wait, const QString& folder);

    // The documents open in windows, which no row may write over (the
    // source never is either); given by the opener.
    QStringList OpenDocuments;

    // Hook: the folder-selection dialog (tests replace it); empty on Cancel.
    std::function<QString()> ChooseDestinationFolder;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // wSplit_Controls.cpp
    void CreateControls();
    void LBDoc_Open();
    void SizeColumns();
    void BindControls();
    void SetTabOrder();
    QLabel* MakeLabel(const QString& name, const QRect& place, const QString& text);
    // wSplit_List.cpp
    static qint64 PageNumber(const QString& text);
    void SetPages(int row, int from, int to);

    ProgramState& state_;
    std::unique_ptr<Anchors> anchors_;

    BevelButton* bExtract_ = nullptr;
    ExtractionList* lbDoc_ = nullptr;
    QLineEdit* tfNumber_ = nullptr;
    QLabel* label1_ = nullptr;
    QLabel* label2_ = nullptr;
    QPlainTextEdit* tfName_ = nullptr;
    QCheckBox* checkBox1_ = nullptr;
    QLabel* lDestiFolder_ = nullptr;
    QLabel* lPages_ = nullptr;
    BevelButton* btnCancel_ = nullptr;
};
