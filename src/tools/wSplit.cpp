// The page extraction window's life: made for one source by its opener,
// opened with the source's path, its page count and its first rows, closed by
// Cancel, the close box or the end of a run.

#include "tools/wSplit.h"

#include "common/PictureResources.h"
#include "common/Strings.h"
#include "controls/BevelButton.h"
#include "controls/ThemedWindow.h"
#include "tools/ExtractionList.h"
#include "windowkit/Anchors.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>

#include <algorithm>

// NbPages is set, with a negative count taken as 0, before Event_Open(), which derives the page
// label and the first rows from it. The controls must exist by then too, as Event_Open() fills
// them.
wSplit::wSplit(ProgramState& state, const QString& sourceFile, const QString& password,
               int pageCount, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint),
      SourceDoc(sourceFile), ThePassword(password), state_(state) {
    setObjectName(QStringLiteral("wSplit"));
    setWindowTitle(Strings::kPageExtraction());
    setModal(true);
    resize(kDesignSize);
    setMinimumSize(kMinimumSize);
    setMaximumSize(kMaximumSize);
    CreateControls();
    NbPages = std::max(pageCount, 0);
    Event_Open();
}

wSplit::~wSplit() = default;

QTableWidget* wSplit::LBDoc() const {
    return lbDoc_;
}

void wSplit::Event_Open() {
    BackDropPic = Pictures::GradientBK4();
    tfName_->setPlainText(SourceDoc);
    tfName_->setToolTip(SourceDoc);
    lDestiFolder_->clear();
    lPages_->setText(NbPages == 1
                         ? QStringLiteral("1 ") + Strings::kPage()
                         : QString::number(NbPages) + QLatin1Char(' ') + Strings::kPages());
    // Starts with one row per page up to two: 0 pages give no row, 1 page gives one, 500 pages
    // give two.
    const int first = std::min(NbPages, 2);
    tfNumber_->setText(QString::number(first));
    LBDocUpdate(first);
    // Comes after LBDocUpdate(), so Extract is off at opening whatever that call did to the
    // button.
    bExtract_->setEnabled(false);
}

void wSplit::BtnCancel_Action() {
    CancelBtn();
}

// Ends the dialog with the Rejected result.
void wSplit::CancelBtn() {
    reject();
}

void wSplit::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    ThemedWindow::DrawStretchedBackdrop(painter, rect(), BackDropPic, palette().window());
}

void wSplit::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    // A resize event may arrive before anchors_ is made. Afterwards the controls are placed for
    // the new size first, and the columns are sized second.
    if (anchors_) {
        anchors_->Apply(size());
        SizeColumns();
    }
}
