// The page list's drags: a row dragged within the list moves its page; a PDF
// file dropped from outside inserts its pages.

#include "pageview/LB.h"

#include "common/ProgramState.h"
#include "document/DocumentModel.h"

#include <QDrag>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>

const QString LB::kRowFormat = QStringLiteral("application/x-marquillo-page-row");

namespace {

// Tells rows of this list from rows of another document's list.
QByteArray listToken(const LB* list) {
    return QByteArray::number(reinterpret_cast<quintptr>(list), 16);
}

} // namespace

QStringList LB::mimeTypes() const {
    return {kRowFormat, QStringLiteral("text/uri-list")};
}

QMimeData* LB::mimeData(const QList<QListWidgetItem*>& items) const {
    auto* data = new QMimeData;
    if (!items.isEmpty())
        data->setData(kRowFormat, listToken(this) + ' ' + QByteArray::number(row(items.first())));
    return data;
}

void LB::startDrag(Qt::DropActions) {
    QListWidgetItem* dragged = currentItem();
    if (!dragged)
        return;
    // The drop moves the page through the model and the row follows it: the
    // list must not remove the dragged row itself when the drag ends.
    auto* drag = new QDrag(this);
    drag->setMimeData(mimeData({dragged}));
    drag->exec(Qt::MoveAction);
}

int LB::draggedRow(const QMimeData& data) const {
    if (!data.hasFormat(kRowFormat))
        return -1;
    const QList<QByteArray> parts = data.data(kRowFormat).split(' ');
    if (parts.size() != 2 || parts[0] != listToken(this))
        return -1;
    bool ok = false;
    const int row = parts[1].toInt(&ok);
    return ok ? row : -1;
}

bool LB::acceptsDrag(const QMimeData& data) const {
    return model_ && (draggedRow(data) >= 0 || data.hasUrls());
}

void LB::dragEnterEvent(QDragEnterEvent* event) {
    if (!acceptsDrag(*event->mimeData())) {
        event->ignore();
        return;
    }
    LB_DragOver(event->position().toPoint());
    event->acceptProposedAction();
}

void LB::dragMoveEvent(QDragMoveEvent* event) {
    if (!acceptsDrag(*event->mimeData())) {
        event->ignore();
        return;
    }
    LB_DragOver(event->position().toPoint());
    event->acceptProposedAction();
}

void LB::dropEvent(QDropEvent* event) {
    const QMimeData& data = *event->mimeData();
    if (!acceptsDrag(data)) {
        event->ignore();
        return;
    }
    const int at = LB_DragOver(event->position().toPoint());
    event->setDropAction(Qt::CopyAction);
    event->accept();
    if (const int from = draggedRow(data); from >= 0) {
        // `at` counts the dragged row itself; once that row is out, a place
        // after it is one less.
        LB_DragReorderRows(from, at > from ? at - 1 : at);
        return;
    }
    LB_DropObject(data);
}

int LB::LB_DragOver(const QPoint& pos) {
    const int rows = count();
    int at = rows;
    if (const QModelIndex under = indexAt(pos); under.isValid()) {
        const QRect cell = visualRect(under);
        at = pos.y() < cell.center().y() ? under.row() : under.row() + 1;
    } else if (rows > 0 && pos.y() < visualItemRect(item(0)).top()) {
        at = 0;
    }
    LBDropObjectPos = at;
    return at;
}

void LB::refuse(const QString& message) const {
    state_.WriteCommandLineDebugLog(QStringLiteral("Corvelle : page list drop refused: ") +
                                    message);
    state_.ShowMessage(message);
}

bool LB::LB_DropObject(const QMimeData& data) {
    if (!model_)
        return false;
    const QList<QUrl> urls = data.urls();
    if (urls.isEmpty())
        return false; // nothing to insert
    const QUrl& url = urls.first();
    if (!url.isLocalFile()) {
        // Never fetched: only files on this computer are taken.
        refuse(tr("“%1” is not a file on this computer. Only PDF files on this computer can be "
                  "added to the document.")
                   .arg(url.toDisplayString()));
        return false;
    }
    LBDropObjectPos = std::clamp(LBDropObjectPos, 0, model_->pageCount());
    const platform::PdfPasswordPrompt prompt =
        prompt_ ? prompt_
                : platform::PdfPasswordPrompt([](int, bool) { return std::optional<QString>(); });
    const InsertResult result = model_->insertFile(url.toLocalFile(), LBDropObjectPos, prompt);
    if (!result.ok) {
        if (!result.message.isEmpty())
            refuse(result.message);
        return false;
    }
    state_.WriteCommandLineDebugLog(QStringLiteral("Corvelle : %1 pages inserted at page %2")
                                        .arg(result.count)
                                        .arg(result.at + 1));
    return true;
}

bool LB::LB_DragReorderRows(int from, int newPosition) {
    if (!model_)
        return false;
    return model_->movePage(from, newPosition);
}
