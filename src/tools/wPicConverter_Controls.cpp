// The picture converter's controls, at fixed places in its 1122 × 669
// content.

#include "common/PictureResources.h"
#include "common/Strings.h"
#include "controls/BackdropContent.h"
#include "controls/CC1Button.h"
#include "tools/PictureList.h"
#include "tools/wPicConverter.h"

#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QPushButton>

namespace {

// The application's default font with just its size changed, shared by the list, the label and the
// Convert button.
QFont SmallSystem() {
    QFont font;
    font.setPointSize(11);
    return font;
}

CC1Button* ToolbarButton(QWidget* parent, const QString& name, const QString& caption,
                         const QImage& icon, const QRect& place) {
    auto* button = new CC1Button(parent);
    button->setObjectName(name);
    button->Caption = caption;
    button->Icon = icon;
    button->HasMenu = false;
    button->setGeometry(place);
    return button;
}

} // namespace

// Builds the widgets inside content_ and binds the handlers last. The constructor runs this before
// Event_Open(), whose UpdateButtons() dereferences the list, ccRemove_ and bConvert_.
void wPicConverter::CreateControls() {
    content_ = new BackdropContent(this, backdrop_);
    // The window's size follows from this one: the constructor calls adjustSize() and then freezes
    // the result, so the fixed places below rely on the content being fixed first.
    content_->setFixedSize(kContentSize);
    setCentralWidget(content_);

    lbPictures_ = new PictureList(content_);
    lbPictures_->setObjectName(QStringLiteral("LBPictures"));
    lbPictures_->setGeometry(20, 81, 621, 568);
    lbPictures_->setFont(SmallSystem());
    lbPictures_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    lbPictures_->setSelectionBehavior(QAbstractItemView::SelectRows);
    lbPictures_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lbPictures_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    lbPictures_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    lbPictures_->setShowGrid(false);
    lbPictures_->verticalHeader()->hide();
    lbPictures_->setAttribute(Qt::WA_MacShowFocusRect, false);
    // Comes after the geometry and the scroll bar policies, as it divides the viewport's width
    // among the columns. ccRemove_ and bConvert_ are still null here, so nothing it calls may
    // reach UpdateButtons().
    LBPictures_Open();

    previewCanvas_ = new PicturePreview(content_);
    previewCanvas_->setObjectName(QStringLiteral("PreviewCanvas"));
    previewCanvas_->setGeometry(662, 81, 420, 568);

    bConvert_ = new QPushButton(Strings::kConvertToPdf(), content_);
    bConvert_->setObjectName(QStringLiteral("bConvert"));
    bConvert_->setGeometry(982, 47, 120, 22);
    // A click on Convert leaves the keyboard focus where it was, for instance in the list.
    bConvert_->setFocusPolicy(Qt::NoFocus);
    bConvert_->setFont(SmallSystem());

    label1_ = new QLabel(Strings::kPreviewA4(), content_);
    label1_->setObjectName(QStringLiteral("Label1"));
    label1_->setGeometry(682, 47, 100, 20);
    label1_->setFont(SmallSystem());

    ccRemove_ = ToolbarButton(content_, QStringLiteral("CCRemove"), Strings::kDelete(),
                              Pictures::moinsWhite20(), {108, 14, 86, 55});
    ccAdd_ = ToolbarButton(content_, QStringLiteral("CCAdd"), Strings::kAdd(),
                           Pictures::plusWhite20(), {20, 14, 86, 55});
    BindControls();
}

// Every control must exist by now, since the hooks are assigned through the member pointers. Drop
// carries no URLs: LBPictures_DropObject() relies on what LBPictures_DragEnter() gathered in
// TheDragFile.
void wPicConverter::BindControls() {
    lbPictures_->DragEnter = [this](const QList<QUrl>& urls) { return LBPictures_DragEnter(urls); };
    lbPictures_->DragExit = [this] { LBPictures_DragExit(); };
    lbPictures_->Drop = [this] { LBPictures_DropObject(); };
    connect(lbPictures_, &QTableWidget::itemSelectionChanged, this,
            &wPicConverter::LBPictures_Change);
    previewCanvas_->Paint = [this](QPainter& painter) { PreviewCanvas_Paint(painter); };
    connect(bConvert_, &QPushButton::clicked, this, &wPicConverter::bConvert_Action);
    connect(ccRemove_, &CC1Button::Action, this, &wPicConverter::CCRemove_Action);
    connect(ccAdd_, &CC1Button::Action, this, &wPicConverter::CCAdd_Action);
}
