#pragma once

// The document list of the document list window: one row per listed
// document, twelve columns once the window has opened.
//
//   column  heading    cell                                 cell tag
//   0       Title      file name                            -
//   1       Path       absolute path                        working-window index
//   2..4    Nb pages, Width, Height (first page, points)    -
//   5       Counter    counter value the document starts at -
//   6       Per page   check box                            same flag
//   7       Page 1     check box                            same flag
//   8, 9    x, y       shifts added to each placed stamp    -
//   10      Position   stamping position name               -
//   11      Status     empty; its icon is painted over it   status code
//
// The row tag (the document's file) sits on column 0. Cell tags and the row
// tag are item data under their own roles, so that the cells keep showing
// plain text. Every cell shows its text as plain text, never as markup: file
// names come from the user's disk.
//
// Invariants: a check-box cell and its tag always agree; a row moved by a drag
// moves whole, with its tags.

#include <QString>
#include <QTableWidget>
#include <QVariant>

#include <array>

class DocLB : public QTableWidget {
    Q_OBJECT

public:
    enum Column {
        Title,
        Path,
        NbPages,
        Width,
        Height,
        Counter,
        PerPage,
        Page1,
        X,
        Y,
        Position,
        Status,
        ColumnCount
    };

    // The status code of a row (tag of column 11).
    enum DocStatus { NothingDone = 0, BeingProcessed = 1, Saved = 3, Stamped = 4, Failed = -1 };

    static constexpr int kCellTagRole = Qt::UserRole;
    static constexpr int kRowTagRole = Qt::UserRole + 1;
    // On column 0 of a row made from a converted picture: the picture's path.
    static constexpr int kPictureRole = Qt::UserRole + 2;
    static constexpr int kRowHeight = 18;
    // The columns' widths; Path (0) takes what the others leave.
    static constexpr std::array<int, ColumnCount> kWidths = {160, 0,  60, 50, 50,  65,
                                                             60,  60, 50, 50, 100, 70};

    // What a new row shows; AddFileToLB fills it from the document.
    struct Row {
        QString fileName;
        QString path;
        int pages = 0;
        int width = 0;
        int height = 0;
        qint64 counter = 0;
        bool perPage = false;
        bool page1 = false;
        qint64 x = 0;
        qint64 y = 0;
        QString position;
        int windowIndex = 0;
        QString file; // the row tag
    };

    explicit DocLB(QWidget* parent = nullptr);

    // The headings in column order, in the running language.
    static QStringList Headings();

    // The twelve columns, their headings, widths, kinds and alignments (the
    // window's opening).
    void SetUpColumns();

    // Appends a row as the Row says, status 0; returns its index.
    int AppendRow(const Row& values);

    QVariant CellTag(int row, int column) const;
    void SetCellTag(int row, int column, const QVariant& tag);
    QString RowTag(int row) const;
    int WindowIndex(int row) const { return CellTag(row, Path).toInt(); }
    int StatusOf(int row) const { return CellTag(row, Status).toInt(); }
    // Stores the code in the row's status tag and repaints the row.
    void SetStatus(int row, int status);
    bool IsChecked(int row, int column) const;

    // Moves the rows (any order) so that they sit together, in their order,
    // before the row that was at `before` (rowCount() for the end); returns
    // the index of the first moved row.
    int MoveRows(QList<int> rows, int before);

signals:
    // Local files (or one folder) dropped from outside, in drag order.
    void filesDropped(const QStringList& files);

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    QTableWidgetItem* CellItem(int row, int column);
    void SetCell(int row, int column, const QString& text);
    void SetCheck(int row, int column, bool checked);
    void CheckChanged(QTableWidgetItem* item);
    QList<QTableWidgetItem*> TakeRow(int row);
};
