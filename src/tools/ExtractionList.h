#pragma once

// The page extraction window's list of rows: a table whose cells open their
// editor on one click, whose page cells take at most five digits, whose rows
// are painted alternately light grey and white (the first light grey), and
// which tells its window of the events the window decides on: the end of a
// cell edit, Tab typed in an editor, and the keyboard focus arriving.

#include <QPointer>
#include <QTableWidget>

#include <functional>

class ExtractionList : public QTableWidget {
    Q_OBJECT

public:
    // `pageColumns`: the columns whose cells hold page numbers.
    ExtractionList(QList<int> pageColumns, QWidget* parent = nullptr);

    // Opens the editor of (row, column); an editor open elsewhere is closed
    // first, without keeping what was typed in it.
    void Edit(int row, int column);
    // The editor open now, or null.
    QWidget* OpenEditor() const;
    // True while a cell's editor is open.
    bool IsEditing() const { return state() == EditingState; }

    // Called when the edit of (row, column) ends, after its text was stored.
    std::function<void(int row, int column)> CellEdited;
    // Called when Tab was typed in the editor of (row, column), after its
    // text was stored and the editor closed.
    std::function<void(int row, int column)> TabTyped;
    // Called when the list receives the keyboard focus by Tab or Backtab.
    std::function<void()> GotKeyboardFocus;

protected:
    void focusInEvent(QFocusEvent* event) override;

private:
    friend class ExtractionCellDelegate;
    void CloseEditor(QWidget* editor);
};
