#include "doclist/wTheDocList.h"

#include "common/Strings.h"
#include "controls/CC1Button.h"
#include "controls/PrefModule.h"
#include "doclist/CadreCanvas.h"
#include "doclist/DocLB.h"
#include "docwindow/wMain.h"
#include "model/Stampy.h"
#include "model/StampyModule_Shared.h"
#include "windowkit/CounterField.h"
#include "windowkit/DocListContent.h"
#include "windowkit/MenuBar1.h"

#include <QCloseEvent>
#include <QCursor>
#include <QHeaderView>
#include <QLayout>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>

wTheDocList::wTheDocList(ProgramState& state, AppHost& host, QWidget* parent)
    : QMainWindow(parent), state_(state), host_(host) {
    // Closing ends the window: the next Open makes a new one.
    setAttribute(Qt::WA_DeleteOnClose);
    Layout();
    CreateControls();
    // The controls' own opening first, then the window's.
    CadreCanvas1_Open();
    DocLB_Open();
    TFCounter_Open();
    Event_Open();
    ConnectControls();
}

void wTheDocList::ConnectControls() {
    connect(ccAdd_, &CC1Button::Action, this, &wTheDocList::CCAdd_Action);
    connect(ccRemove_, &CC1Button::Action, this, &wTheDocList::CCRemove_Action);
    connect(ccTampon_, &CC1Button::Action, this, &wTheDocList::BStampAction);
    connect(ccTampon_, &CC1Button::ActionMenu, this, &wTheDocList::CCTampon_ActionMenu);
    connect(ccFusion_, &CC1Button::Action, this, &wTheDocList::CCFusion_Action);
    connect(ccExtraire_, &CC1Button::Action, this, &wTheDocList::CCExtraire_Action);
    connect(ccFusionIndex_, &CC1Button::Action, this, &wTheDocList::CCFusionIndex_Action);
    connect(ccSave_, &CC1Button::Action, this, &wTheDocList::CCSave_Action);
    connect(ccApply_, &CC1Button::Action, this, &wTheDocList::CCApply_Action);
    connect(bDebugFTP_, &QPushButton::clicked, this, &wTheDocList::bDebugFTP_Action);
    // The counter is the user's only when typed: a counter the program shows
    // (an activation, the end of a run) only counts the rows again.
    connect(tfCounter_, &QLineEdit::textEdited, this, &wTheDocList::TFCounter_TextChange);
    connect(tfCounter_, &QLineEdit::textChanged, this, &wTheDocList::ComputeLBCounter);
    connect(tfPrefix_, &QLineEdit::textChanged, this, &wTheDocList::TFPrefix_TextChange);
    connect(tfSuffix_, &QLineEdit::textChanged, this, &wTheDocList::TFSuffix_TextChange);
    connect(docLB_, &QTableWidget::itemSelectionChanged, this, &wTheDocList::UpdateButtons);
    connect(
        docLB_, &::DocLB::filesDropped, this,
        [this](const QStringList& files) {
            if (!RunInProgress())
                AddFiles(files);
        },
        Qt::QueuedConnection); // after the drop has ended, not inside it
    connect(docLB_, &QTableWidget::cellClicked, this, &wTheDocList::DocLB_CellClick);
    connect(docLB_, &QTableWidget::cellDoubleClicked, this, &wTheDocList::DocLB_DoubleClick);
    // Per page and Page 1 exclude each other; either changes the counters.
    connect(docLB_, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* cell) {
        const int column = cell->column();
        if (column != ::DocLB::PerPage && column != ::DocLB::Page1)
            return;
        const bool checked = cell->checkState() == Qt::Checked;
        docLB_->SetCellTag(cell->row(), column, checked);
        if (checked) {
            const int other = column == ::DocLB::PerPage ? ::DocLB::Page1 : ::DocLB::PerPage;
            if (QTableWidgetItem* otherCell = docLB_->item(cell->row(), other);
                otherCell && otherCell->checkState() == Qt::Checked)
                otherCell->setCheckState(Qt::Unchecked);
        }
        ComputeLBCounter();
    });
    // Remove all is offered where no modifier key is needed.
    docLB_->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(docLB_, &QWidget::customContextMenuRequested, this, [this] {
        if (RunInProgress() || docLB_->rowCount() == 0)
            return;
        QMenu menu(this);
        const QAction* all = menu.addAction(tr("Remove all"));
        if (menu.exec(QCursor::pos()) == all) {
            RemoveAllDoc();
            UpdateButtons();
        }
    });
}

// A list deleted without being closed (the program's end, a test) ends its
// working windows with it: nothing else reaches them, and their hooks would
// call a list that is gone.
wTheDocList::~wTheDocList() {
    for (const QPointer<wMain>& window : TheWorkingWindows) {
        if (!window)
            continue;
        window->WorkingWindowHidden = nullptr;
        window->DocListStatusChanged = nullptr;
        window->WorkingWindowCloseMe = true;
        window->setAttribute(Qt::WA_DeleteOnClose);
        window->close();
    }
}

wTheDocList* wTheDocList::Open(QPointer<wTheDocList>& keeper, ProgramState& state, AppHost& host) {
    // A window that has accepted to close is on its way out: it is not shown
    // again.
    if (!keeper || keeper->IsClosing())
        keeper = new wTheDocList(state, host);
    keeper->show();
    keeper->raise();
    keeper->activateWindow();
    return keeper;
}

void wTheDocList::Layout() {
    setObjectName(QStringLiteral("wTheDocList"));
    setWindowTitle(Strings::kDocuments());
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint |
                   Qt::WindowCloseButtonHint);
    setMenuBar(MenuBar1::instance()->AttachTo(this));
    content_ = new DocListContent(
        BackDropPic, [this] { Event_Resized(); }, this);
    setCentralWidget(content_);
    // The window takes exactly the content's size (and its menu bar): the
    // user cannot drag it to another size; only zooming changes it.
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    content_->setFixedSize(kDesignSize);
}

QWidget* wTheDocList::Content() const {
    return content_;
}

void wTheDocList::Event_Open() {
    setWindowTitle(QStringLiteral("Marquillo - ") + Strings::kDocumentsList());
    docLB_->SetUpColumns();
    docLB_->setAcceptDrops(true);
    UpdateTheCounter = true;
    UpdateButtons();
    PrefModule::ByDefault();
    UpdateAll();
    if (docLB_->rowCount() == 0) {
        for (CC1Button* button : BarButtons()) {
            if (button != ccAdd_)
                button->Enable(false);
        }
    }
    bDebugFTP_->hide();
}

void wTheDocList::Event_Activate() {
    if (const auto& stamp = StampyModule_Shared::TheCurrentStamp) {
        counterField_->Show();
        tfPrefix_->setText(stamp->CounterPrefix);
        tfSuffix_->setText(stamp->CounterSuffix);
    }
    UpdateTF();
}

void wTheDocList::CadreCanvas1_Open() {
    cadreCanvas1_->Init(114, false);
}

void wTheDocList::DocLB_Open() {
    docLB_->setAcceptDrops(true);
    docLB_->verticalHeader()->setDefaultSectionSize(::DocLB::kRowHeight);
}

void wTheDocList::TFCounter_Open() {
    UpdateTFCounter();
}

void wTheDocList::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        Event_Activate();
    else if (event->type() == QEvent::WindowStateChange)
        ApplyZoomState();
}

void wTheDocList::closeEvent(QCloseEvent* event) {
    if (RunInProgress() || Event_CancelClose()) {
        event->ignore();
        return;
    }
    QMainWindow::closeEvent(event);
    if (event->isAccepted()) {
        closing_ = true;
        RemoveAllDoc();
    }
}
