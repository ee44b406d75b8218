#pragma once

// The document list window: the batch window in which the user lists PDF
// documents, one row per document with its own stamping settings and status,
// under a bar of eight buttons (add, delete, stamp, merge, extract, merge and
// index, save, apply) and the counter, prefix and suffix fields. The
// application keeps at most one (Open, through App::OpenDocList).
//
// The window is 1220 x 700 and cannot be resized by dragging; zooming it
// (maximising) sets it within 1220 x 400 .. 2000 x 1000, the list following
// all four edges, Apply and its blue strip the right edge, the document count
// the right and bottom edges.
//
// The handlers of the buttons, fields and list, and the batch methods, are
// not here: they bind to the accessors below.
//
// Bodies by concern:
//   wTheDocList.cpp           lifecycle: building, opening, activation, the one window
//   wTheDocList_Controls.cpp  the controls with their design values
//   wTheDocList_Size.cpp      the size range, zoom and anchored controls
//   wTheDocList_Refresh.cpp   button states, document count, fields, theme

#include "doclist/Anchors.h"

#include <QImage>
#include <QMainWindow>
#include <QPointer>

#include <memory>

class CC1Button;
class DocListContent;
class CadreCanvas;
class DocLB;
class QGroupBox;
class QLabel;
class QLineEdit;

class wTheDocList : public QMainWindow {
    Q_OBJECT

public:
    static constexpr QSize kDesignSize{1220, 700};
    static constexpr QSize kMinimumSize{1220, 400};
    static constexpr QSize kMaximumSize{2000, 1000};

    explicit wTheDocList(QWidget* parent = nullptr);
    ~wTheDocList() override;

    // Shows the window that `keeper` holds, or makes one, keeps it there and
    // shows it: at most one document list exists.
    static wTheDocList* Open(QPointer<wTheDocList>& keeper);
    // True once the window has accepted to close (it is deleted soon after).
    bool IsClosing() const { return closing_; }

    // ---- Controls ----
    CC1Button* CCAdd() const { return ccAdd_; }
    CC1Button* CCRemove() const { return ccRemove_; }
    CC1Button* CCTampon() const { return ccTampon_; }
    CC1Button* CCFusion() const { return ccFusion_; }
    CC1Button* CCExtraire() const { return ccExtraire_; }
    CC1Button* CCFusionIndex() const { return ccFusionIndex_; }
    CC1Button* CCSave() const { return ccSave_; }
    CC1Button* CCApply() const { return ccApply_; }
    QLabel* LCompteur() const { return lCompteur_; }
    QLineEdit* TFPrefix() const { return tfPrefix_; }
    QLineEdit* TFCounter() const { return tfCounter_; }
    QLineEdit* TFSuffix() const { return tfSuffix_; }
    QWidget* RectangleApply() const { return rectangleApply_; }
    ::DocLB* DocLB() const { return docLB_; }
    QLabel* LabelNbDoc() const { return labelNbDoc_; }
    QGroupBox* GroupBox1() const { return groupBox1_; }
    CadreCanvas* CadreCanvas1() const { return cadreCanvas1_; }
    // The eight buttons of the bar, left to right.
    QList<CC1Button*> BarButtons() const;
    // The area the controls are placed in, 1220 x 700 at design.
    QWidget* Content() const;

    // ---- Properties ----
    int StatutWidth = 0;
    int WorkingWindowIndiceCounter = 0;
    bool UpdateTheCounter = false;
    bool CocoaAcceptDrop = false;
    QImage BackDropPic;

    // ---- Events ----
    void Event_Open();
    void Event_Activate();
    void Event_Resized();
    void CadreCanvas1_Open();
    void DocLB_Open();
    void TFCounter_Open();

    // ---- Methods ----
    void UpdateButtons();
    void UpdateTF();
    void UpdateTFCounter();
    void GetStatusWidth();
    void UpdateAll();

    // ---- Size ----
    // The content size a zoom gives on a screen whose free area is
    // `available`: as large as fits, within the window's range.
    static QSize ZoomSize(QSize available);
    // Sets the content to `size` (within the range) and places the anchored
    // controls for it.
    void SetContentSize(QSize size);
    QSize ContentSize() const;

protected:
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void Layout();
    void CreateControls();
    void CreateBar();
    void CreateCounterGroup();
    void CreateList();
    void CreateHiddenGroup();
    void AnchorControls();
    CC1Button* MakeButton(int left, const QString& caption, const QImage& icon, QRgb background);
    QLineEdit* MakeField(const QRect& geometry, const QString& tooltip);
    void ApplyZoomState();
    QSize AvailableContentSize() const;

    bool closing_ = false;
    DocListContent* content_ = nullptr;
    std::unique_ptr<Anchors> anchors_;
    CC1Button* ccAdd_ = nullptr;
    CC1Button* ccRemove_ = nullptr;
    CC1Button* ccTampon_ = nullptr;
    CC1Button* ccFusion_ = nullptr;
    CC1Button* ccExtraire_ = nullptr;
    CC1Button* ccFusionIndex_ = nullptr;
    CC1Button* ccSave_ = nullptr;
    CC1Button* ccApply_ = nullptr;
    QLabel* lCompteur_ = nullptr;
    QLineEdit* tfPrefix_ = nullptr;
    QLineEdit* tfCounter_ = nullptr;
    QLineEdit* tfSuffix_ = nullptr;
    QWidget* rectangleApply_ = nullptr;
    ::DocLB* docLB_ = nullptr;
    QLabel* labelNbDoc_ = nullptr;
    QGroupBox* groupBox1_ = nullptr;
    CadreCanvas* cadreCanvas1_ = nullptr;
};
