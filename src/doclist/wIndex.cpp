// The merge-and-index window's life: made by the document list's button,
// window-modal over the list until it closes (Cancel, the close button, or
// the end of a Save), filled from the listed documents when it opens.

#include "doclist/wIndex.h"

#include "common/PictureResources.h"
#include "common/ProgramState.h"
#include "controls/General_Utilities_Widgets.h"
#include "controls/ThemedWindow.h"
#include "doclist/wTheDocList.h"
#include "windowkit/Anchors.h"

#include <QCheckBox>
#include <QDate>
#include <QEvent>
#include <QLineEdit>
#include <QLocale>
#include <QPainter>
#include <QTreeWidget>

wIndex::wIndex(wTheDocList& list) : QDialog(&list), CallingWindow(&list), state_(list.state()) {
    setObjectName(QStringLiteral("wIndex"));
    setWindowModality(Qt::WindowModal);
    Layout();
    CreateControls();
    General_Utilities::WinCenter(&list, this);
    Event_Open();
}

wIndex::~wIndex() = default;

void wIndex::CCFusionIndex_Action(wTheDocList& list) {
    // Held on the stack until the window closes: a Save hides the window
    // before its run, which ends exec() only once the run has returned.
    wIndex window(list);
    window.exec();
}

void wIndex::Event_Open() {
    BackDropPic = Pictures::GradientBK4();
    tfDocNumber_->setText(QStringLiteral("1"));
    tfDate_->setText(QLocale::system().toString(QDate::currentDate(), QLocale::ShortFormat));
    // The box is ticked as built: the typed first number is not in use yet.
    tfDocNumber_->setEnabled(false);
    tfDocNumber_->setText(QStringLiteral("1"));
    FillPieces();
    UpdateLB = true;
    // A change of the box numbers the rows as a click does.
    cbUseStampCounter_->setChecked(state_.Pref_UseStampCounter);
    ComputeLB();
    ComputeTextName();
    HandlebSave();
}

void wIndex::Event_Activate() {
    ComputeLB();
    ComputeTextName();
    HandlebSave();
}

void wIndex::Event_Close() {
    closed_ = true;
    CallingWindow = nullptr;
}

void wIndex::changeEvent(QEvent* event) {
    QDialog::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && isVisible())
        Event_Activate();
}

void wIndex::done(int result) {
    if (!closed_)
        Event_Close();
    QDialog::done(result);
}

void wIndex::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // The gradient spans the whole window at every size.
    ThemedWindow::DrawStretchedBackdrop(painter, rect(), BackDropPic, palette().window());
}

void wIndex::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    if (anchors_)
        anchors_->Apply(size());
}
