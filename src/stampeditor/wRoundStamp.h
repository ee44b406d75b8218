#pragma once

// The round stamp designer: a seal drawn from the window's controls (two
// texts laid along a circle, two rings, a centre picture), redrawn at every
// edit, saved as a PNG picture or made into a stamp preset with a counter.
// At most one designer exists; instance() gives it, existing() asks without
// making one.
//
// Every setting lives in a control; Run reads them into a SealSettings and
// SealDrawing draws it at the designer's own zoom. The zoom is the window's:
// stamps composed elsewhere keep the engine's resolution. Saving and making a
// preset draw the seal at zoom 4 whatever zoom is shown.
//
// Bodies, by concern:
//   wRoundStamp.cpp           the single instance, opening, Run, zoom, theme
//   wRoundStamp_Controls.cpp  creation of the controls and their handlers
//   wRoundStamp_Canvas.cpp    the canvas: painting and pointer coordinates
//   wRoundStamp_Texts.cpp     the circle texts, contours and coupled fields
//   wRoundStamp_Picture.cpp   the centre picture and its placement
//   wRoundStamp_Output.cpp    "Save Picture" and "Use the picture"

#include "controls/ThemedWindow.h"
#include "stampeditor/SealDrawing.h"

#include <QImage>
#include <QMainWindow>
#include <QPointer>

class BevelButton;
class ColorCanvas;
class CoupledSlider;
class CoupledTextField;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QSlider;
class SealCanvas;
class AppHost;
struct ProgramState;

class wRoundStamp : public QMainWindow, public ThemedWindow {
    Q_OBJECT

public:
    wRoundStamp(ProgramState& state, AppHost& host, QWidget* parent = nullptr);
    ~wRoundStamp() override;

    // The open designer, or a new one (opened with its defaults and shown).
    static wRoundStamp* instance(ProgramState& state, AppHost& host);
    // The open designer, or null; never makes one.
    static wRoundStamp* existing();

    // ---- State ----
    QImage TextPic; // the seal as last drawn, 600 x 600 with alpha
    QImage BKPic;   // the centre picture as read; null for none
    int PicAlignement = 2;
    bool RunNow = false;
    // Pixels per point of the drawing shown; the zoom row's number.
    int Zoom = 4;
    static constexpr int kExportZoom = 4;
    static constexpr int kExportRow = 3;

    // ---- Operations ----
    void Event_Open();
    void Run();
    void InitAngle();
    void UpdateAll();
    // The settings the controls hold now, read as Run reads them.
    SealSettings ReadSettings() const;

    // ---- Controls (owned by the window) ----
    QGroupBox* GroupBox4 = nullptr; // "Cercle"
    QGroupBox* GroupBox6 = nullptr;
    QSlider* SliderTraitH = nullptr;
    QGroupBox* GroupBox5 = nullptr;
    QSlider* SliderTraitL = nullptr;
    QLineEdit* TFDiametreInt = nullptr;
    QCheckBox* CBInt = nullptr;
    QLineEdit* TFDiametreExt = nullptr;
    QCheckBox* CBExt = nullptr;
    QLineEdit* TFRay = nullptr;
    QLabel* Label3 = nullptr;
    QLabel* Label13 = nullptr;
    QLabel* Label14 = nullptr;
    ColorCanvas* ColorPickerCE = nullptr;
    ColorCanvas* ColorPickerCI = nullptr;
    QLabel* Label15 = nullptr;
    QLabel* Label16 = nullptr;
    SealCanvas* Canvas1 = nullptr;
    BevelButton* BDraw = nullptr;

    QGroupBox* GroupBox1 = nullptr; // "Top text"
    QLabel* Label4 = nullptr;
    CoupledTextField* TFCenterAngle = nullptr;
    CoupledSlider* SAngleH = nullptr;
    QLabel* Label8 = nullptr;
    QLineEdit* TFText = nullptr;
    QLabel* Label10 = nullptr;
    CoupledSlider* SEspacementH = nullptr;
    QCheckBox* CBClockH = nullptr;
    CoupledTextField* TFEspacementH = nullptr;
    QComboBox* PM_Font_Menu = nullptr;
    QLineEdit* TFSize = nullptr;
    ColorCanvas* ColorPickerText = nullptr;
    BevelButton* BtnBold = nullptr;
    BevelButton* BtnItalic = nullptr;
    BevelButton* BtnUnderline = nullptr;

    QGroupBox* GroupBox2 = nullptr; // "Bottom text"
    QLabel* Label9 = nullptr;
    QLineEdit* TFTextLow = nullptr;
    QLabel* Label11 = nullptr;
    CoupledSlider* SEspacementL = nullptr;
    QLabel* Label12 = nullptr;
    CoupledSlider* SAngleL = nullptr;
    CoupledTextField* TFCenterAngleL = nullptr;
    CoupledTextField* TFEspacementL = nullptr;
    QCheckBox* CBClockL = nullptr;
    QLineEdit* TFSizeL = nullptr;
    QComboBox* PM_Font_MenuL = nullptr;
    BevelButton* BtnBoldL = nullptr;
    BevelButton* BtnItalicL = nullptr;
    BevelButton* BtnUnderlineL = nullptr;
    ColorCanvas* ColorPickerTextL = nullptr;

    QGroupBox* GroupBox3 = nullptr; // "Image"
    BevelButton* BTImage = nullptr;
    QLabel* Labelreduction = nullptr;
    QLineEdit* TFReduction = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* LabelPicturePath = nullptr;
    BevelButton* BReveal = nullptr;
    BevelButton* PicCenter = nullptr;
    BevelButton* PicLeft = nullptr;
    BevelButton* PicRight = nullptr;
    QLabel* Label17 = nullptr;
    BevelButton* BUp = nullptr;
    BevelButton* BLeft = nullptr;
    BevelButton* BRight = nullptr;
    BevelButton* BDown = nullptr;
    QLineEdit* TFHorizontalOffset = nullptr;
    QLineEdit* TFVerticalOffset = nullptr;

    BevelButton* BSave = nullptr;
    QLabel* LXY = nullptr;
    QComboBox* PMZoom = nullptr;
    QLabel* Label1 = nullptr;
    BevelButton* BUse = nullptr;
    QCheckBox* CBBackgroundPic = nullptr;
    QCheckBox* CBBackgroundPicTransparence = nullptr;

    // ---- Handlers: rendering and canvas (wRoundStamp.cpp, _Canvas.cpp) ----
    void PMZoom_Change();
    void Canvas1_Paint(QPainter& g);
    void Canvas1_MouseMove(int x, int y);
    bool Canvas1_MouseDown(int x, int y);
    void Canvas1_MouseEnter();
    void Canvas1_MouseExit();

    // ---- Handlers: texts, contours, coupled fields (_Texts.cpp) ----
    void CoupledField_TextChange(CoupledTextField* field);
    void PM_Font_Open(QComboBox* menu);
    bool ColorPicker_MouseDown();

    // ---- Handlers: centre picture (_Picture.cpp) ----
    void BTImage_Action();
    void TFReduction_LostFocus();
    void BReveal_Action();
    void PicLeft_Action();
    void PicCenter_Action();
    void PicRight_Action();
    void BUp_Action();
    void BDown_Action();
    void BLeft_Action();
    void BRight_Action();
    void CBBackgroundPic_Action() {}
    void CBBackgroundPicTransparence_Action() {}

    // ---- Handlers: output (_Output.cpp) ----
    void BSave_Action();
    void BUse_Action();
    // The seal drawn at the export zoom from the settings shown.
    QImage ExportPicture() const;

    // ---- Theme ----
    BackdropKind backdropKind() const override { return BackdropKind::Window; }
    void setBackdrop(const QImage& backdrop) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    class Content;

    void Layout();
    void CreateControls();
    void CreateCircleGroup();
    void CreateTopTextGroup();
    void CreateBottomTextGroup();
    void CreatePictureGroup();
    void CreateBottomRow();
    void ConnectRedraws();
    void ConnectTextGroups();
    void ConnectPictureGroup();
    void ConnectCanvas();
    void SetAlignment(int alignment, BevelButton* pressed);
    void StepOffset(QLineEdit* field, int step);
    void ChoosePicture(const QString& path);
    void RemovePicture();

    ProgramState& state_;
    AppHost& host_;
    Content* content_ = nullptr;
    QButtonGroup* alignmentGroup_ = nullptr;
    QImage backdrop_;
};
