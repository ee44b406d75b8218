/*
 * Lays out two three-column lists, one above the other, with a caption and a second label over
 * each, and keeps the lists fitted to the window's width. The constructor sizes the window and
 * makes the controls; after that each resize recomputes the list widths and then the column
 * widths. Rows come from callers, who take a list from its accessor and pass it to AppendRows. A
 * single guarded pointer tracks the open window and turns null once closing has deleted it.
 */
#include "windows/wIntrospection.h"

#include "common/FileItem.h"
#include "controls/DesignControls.h"

#include <QHeaderView>
#include <QLabel>
#include <QResizeEvent>
#include <QTreeWidget>

namespace {

QPointer<wIntrospection> sharedWindow;

QTreeWidget* MakeList(QWidget* parent, const char* name, const QRect& geometry) {
    auto* list = new QTreeWidget(parent);
    list->setObjectName(QLatin1String(name));
    list->setGeometry(geometry);
    list->setFont(DesignControls::Font());
    list->setColumnCount(3);
    list->setHeaderLabels({QString(), QString(), QString()});
    // With no branch marks and no expanding, the tree widget serves as a flat list with columns.
    list->setRootIsDecorated(false);
    list->setItemsExpandable(false);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list->setDragDropMode(QAbstractItemView::NoDragDrop);
    list->setSortingEnabled(false);
    list->header()->setSectionResizeMode(QHeaderView::Fixed);
    // The third column has no width of its own: it fills what SetColumnWidths leaves over.
    list->header()->setStretchLastSection(true);
    list->header()->setSectionsMovable(false);
    return list;
}

QLabel* MakeLabel(QWidget* parent, const char* name, const QRect& geometry, const char* text) {
    QLabel* label =
        DesignControls::MakeLabel(parent, QLatin1String(name), geometry, QLatin1String(text));
    DesignControls::SetTextColour(label, Qt::black);
    return label;
}

// The first column takes a tenth of the list, the second three tenths, the
// third the rest (of the width inside the list's frame).
void SetColumnWidths(QTreeWidget* list) {
    const int width = list->width() - 2 * list->frameWidth();
    list->setColumnWidth(0, width / 10);
    // Multiplies before dividing, as 3 / 10 alone would be 0 in whole numbers. An inner width of
    // 558 gives 55 and 167, leaving 336.
    list->setColumnWidth(1, width * 3 / 10);
}

} // namespace

wIntrospection* wIntrospection::instance() {
    if (!sharedWindow) {
        sharedWindow = new wIntrospection();
        sharedWindow->show();
    }
    return sharedWindow;
}

wIntrospection* wIntrospection::existing() {
    return sharedWindow;
}

wIntrospection::wIntrospection()
    : QWidget(nullptr, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                           Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint) {
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Introspection"));
    resize(600, 990);
    setMinimumSize(64, 64);
    setMaximumSize(32000, 32000);
    CreateControls();
}

void wIntrospection::CreateControls() {
    lb1_ = MakeList(this, "LB1", QRect(20, 30, 560, 468));
    lb2_ = MakeList(this, "LB2", QRect(20, 534, 560, 440));
    label1_ = MakeLabel(this, "Label1", QRect(20, 6, 100, 20), "Before");
    label2_ = MakeLabel(this, "Label2", QRect(20, 507, 100, 20), "After");
    lastErrorLabel1_ = MakeLabel(this, "LastErrorLabel1", QRect(139, 6, 441, 20), "LastError");
    lastErrorLabel2_ = MakeLabel(this, "LastErrorLabel2", QRect(139, 507, 441, 20), "LastError");
    setTabOrder(lb1_, lb2_);
    for (QTreeWidget* list : {lb1_, lb2_})
        SetColumnWidths(list);
}

void wIntrospection::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // The lists keep their left margin, top and height and follow the
    // window's right edge.
    const int grown = event->size().width() - 600;
    for (QTreeWidget* list : {lb1_, lb2_}) {
        list->resize(std::max(0, 560 + grown), list->height());
        SetColumnWidths(list);
    }
}

void wIntrospection::AppendRows(QTreeWidget* list, const QList<FileItemProperty>& properties) {
    for (qsizetype i = 0; i < properties.size(); ++i) {
        // An item constructed with a list adds itself at the end and belongs to that list, so the
        // pointer is not kept. Positions restart at 0 on each call, even when the list already has
        // rows.
        new QTreeWidgetItem(list, {QString::number(i), properties[i].name, properties[i].value});
    }
}
