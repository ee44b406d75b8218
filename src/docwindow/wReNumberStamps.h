#pragma once

// The renumber-stamps dialog: the stamps of one preset in one document
// window get a fresh run of counter values over a range of pages. The user
// picks the preset (the rows carry the presets' IDs: names may repeat), the
// first and last page and the value to start from; OK makes every stamp of
// that preset on those pages afresh from the preset, at the same place, with
// consecutive values, page by page and within a page in the page's stamp
// order (RenumberStamps, in the document model).
//
// The range is clipped to the document; a range that holds no page changes
// nothing. With no preset row chosen OK is disabled. A run that made a stamp
// marks the document modified.

#include <QDialog>
#include <QPointer>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class wMain;

class wReNumberStamps : public QDialog {
    Q_OBJECT

public:
    // Builds the dialog for `window` and fills it (Event_Open); the caller
    // shows it.
    explicit wReNumberStamps(wMain* window);

    QPointer<wMain> CallingwMain;

    QLabel* LStamp = nullptr;
    QComboBox* PMStamps = nullptr;
    QLabel* LFrom = nullptr;
    QLabel* LTo = nullptr;
    QLabel* LCounter = nullptr;
    QLineEdit* TFFrom = nullptr;
    QLineEdit* TFTo = nullptr;
    QLineEdit* TFCounter = nullptr;
    QPushButton* PBOk = nullptr;
    QPushButton* PBCancel = nullptr;

    void Event_Open();
    // Renumbers as the fields say, then closes the dialog.
    void PBOk_Action();
    void PBCancel_Action();

protected:
    // OK and Cancel keep their distance to the bottom edge.
    void resizeEvent(QResizeEvent* event) override;

private:
    void Layout();
    QLabel* MakeLabel(const QRect& geometry, const QString& text);
    QLineEdit* MakeField(const QRect& geometry);
};
