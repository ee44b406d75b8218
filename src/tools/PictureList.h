#pragma once

// The picture converter's two custom controls. PictureList: the list of
// picture files, which takes files and folders dragged from outside (the
// window decides what it takes) and lets the user drag its rows into another
// order. PicturePreview: the framed box in which the selected picture is
// shown.

#include <QList>
#include <QTableWidget>
#include <QUrl>

#include <functional>

class QPainter;

class PictureList : public QTableWidget {
    Q_OBJECT

public:
    explicit PictureList(QWidget* parent = nullptr);

    // The file a row stands for.
    static constexpr int kFileRole = Qt::UserRole + 1;
    QString RowFile(int row) const;

    // Moves row `from` so that it is at `to` afterwards.
    void MoveRow(int from, int to);

    // A drag of files from outside enters: true to accept it.
    std::function<bool(const QList<QUrl>& urls)> DragEnter;
    std::function<void()> DragExit;
    // The drag accepted at its entry is dropped.
    std::function<void()> Drop;

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    bool outsideAccepted_ = false;
};

class PicturePreview : public QWidget {
public:
    explicit PicturePreview(QWidget* parent = nullptr);
    std::function<void(QPainter& painter)> Paint;

protected:
    void paintEvent(QPaintEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
};
