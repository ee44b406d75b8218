#pragma once

// The picture converter: one window in which the user gathers pictures
// (JPEG, PNG, TIFF, BMP) in a list, sees the selected one previewed and turns
// the whole list into one PDF, one page per picture in list order.
//
// There is at most one; instance() gives it, making it when none is open. It
// reads nothing of the program but the state it is given; the program hands
// it the menu bar when it is made.
//
// Bodies, by concern:
//   wPicConverter.cpp          lifecycle, the theme, the buttons' state
//   wPicConverter_Controls.cpp the controls at their design places
//   wPicConverter_List.cpp     adding (dialog, drops), removing, the preview
//   wPicConverter_Convert.cpp  Convert: the save panel, the run under its
//                              progress window (PicturesToPdf)

#include "controls/ThemedWindow.h"

#include <QImage>
#include <QMainWindow>
#include <QStringList>

#include <functional>

class CC1Button;
class PictureList;
class PicturePreview;
class QLabel;
class QMenuBar;
class QPushButton;
class QTableWidget;
class WaitScope;
struct ProgramState;
namespace NSPAnelModule {
struct SaveChoice;
}

class wPicConverter : public QMainWindow, public ThemedWindow {
    Q_OBJECT

public:
    static constexpr QSize kContentSize{1122, 669};
    static constexpr QSize kPreviewSize{399, 565};
    // Columns of LBPictures.
    enum Column { ColTitle = 0, ColPath = 1, ColWidth = 2, ColHeight = 3 };

    // The open picture converter, or a new one; `menuBar` gives a new window
    // its menu bar.
    static wPicConverter* instance(ProgramState& state,
                                   const std::function<QMenuBar*(QWidget*)>& menuBar = {});
    // The open one, without making one.
    static wPicConverter* existing();
    ~wPicConverter() override;

    // ---- Properties
    QImage ThePicToPreview;
    QStringList TheDragFile;
    bool UpdateLB = false;

    // ---- Controls
    CC1Button* CCAdd() const { return ccAdd_; }
    CC1Button* CCRemove() const { return ccRemove_; }
    QTableWidget* LBPictures() const;
    QWidget* PreviewCanvas() const;
    QLabel* Label1() const { return label1_; }
    QPushButton* bConvert() const { return bConvert_; }

    // ---- Handlers and methods (wPicConverter_List.cpp)
    void LBPictures_Open();
    bool LBPictures_DragEnter(const QList<QUrl>& urls);
    void LBPictures_DragExit();
    void LBPictures_DropObject();
    void LBPictures_Change();
    void PreviewCanvas_Paint(QPainter& painter);
    void CCAdd_Action();
    void CCRemove_Action();
    // Appends a row for the picture `file`; false, and no row, when the file
    // is no picture that can be read.
    bool AddFileToLB(const QString& file);
    // Adds `files` in order; the ones that cannot be read are named in one
    // message.
    void AddFiles(const QStringList& files);
    void GetPreview(const QString& file);
    // Whether `file` is a picture by its extension.
    static bool IsPicture(const QString& file);
    // ---- (wPicConverter.cpp)
    void Event_Open();
    void UpdateButtons();
    void UpdateAll();
    // ---- (wPicConverter_Convert.cpp)
    void bConvert_Action();
    void MergePic(WaitScope& wait, const NSPAnelModule::SaveChoice& choice);

    // ---- Hooks (tests replace them)
    // The open dialog's files; empty when cancelled.
    std::function<QStringList()> ChooseFiles;
    // The keys held (the Option key empties the list).
    std::function<Qt::KeyboardModifiers()> KeyboardModifiers;

    // ThemedWindow
    BackdropKind backdropKind() const override { return BackdropKind::Window; }
    void setBackdrop(const QImage& backdrop) override;

private:
    explicit wPicConverter(ProgramState& state, const std::function<QMenuBar*(QWidget*)>& menuBar);
    // wPicConverter_Controls.cpp
    void CreateControls();
    void BindControls();

    ProgramState& state_;
    QImage backdrop_;
    QWidget* content_ = nullptr;
    CC1Button* ccAdd_ = nullptr;
    CC1Button* ccRemove_ = nullptr;
    PictureList* lbPictures_ = nullptr;
    PicturePreview* previewCanvas_ = nullptr;
    QLabel* label1_ = nullptr;
    QPushButton* bConvert_ = nullptr;
};
