// The operations of the twin page view that do nothing in this program: they
// take their arguments, change nothing and give false, 0 or nothing.

#include "pageview/CCPdfWin.h"

// Gives the view's members a body where the program needs no action, so that calls to them link
// and return at once. Working code elsewhere in the class does reach them: SetScaleFactor calls
// both Gestion scroll bar methods. Results are default values: a null image, an empty rectangle,
// an empty string, false or 0.
bool CCPdfWin::WinDisplayCanvas1_MouseWheel(int, int, int, int) {
    return false;
}
// WinDisplayCanvas1_MouseDown claims the press, so the drag and the release that follow end in
// these empty bodies.
void CCPdfWin::WinDisplayCanvas1_MouseUp(int, int) {}
void CCPdfWin::WinDisplayCanvas1_MouseDrag(int, int) {}
void CCPdfWin::WinDisplayCanvas1_MouseMove(int, int) {}
void CCPdfWin::WinDisplayCanvas1_Paint(QPainter&) {}
void CCPdfWin::hScrollBar_ValueChanged(int) {}
void CCPdfWin::vScrollBarInside_ValueChanged(int) {}
void CCPdfWin::vScrollBar_ValueChanged() {}
void CCPdfWin::vScrollBar_MouseEnter() {}
void CCPdfWin::vScrollBar_MouseExit() {}
bool CCPdfWin::LB_DragOver(int, int) {
    return false;
}
void CCPdfWin::LB_DropObject() {}
void CCPdfWin::LB_Open() {}
void CCPdfWin::Event_Close() {}
bool CCPdfWin::Event_KeyDown(const QString&) {
    return false;
}
void CCPdfWin::Event_Resizing() {}
bool CCPdfWin::InitWinCC_Normal() {
    return false;
}
// False whatever the page's rotation is; TEXT_ClicInside asks QuickPdf for the rotation itself.
bool CCPdfWin::IsPageRotated() const {
    return false;
}
// The result is a null QImage, with isNull() true and a size of 0 x 0, for whatever range is
// asked.
QImage CCPdfWin::GetPageRange(int, int) const {
    return {};
}
QImage CCPdfWin::GetPageRangeMBS(int, int) const {
    return {};
}
void CCPdfWin::LoadDocPage(int) {}
QImage CCPdfWin::LoadDocPagePicture(int) const {
    return {};
}
void CCPdfWin::DisplayPageNumber(int) {}
void CCPdfWin::ReLoadDocPage(int) {}
void CCPdfWin::SetTheScrollbars(int) {}
void CCPdfWin::SetThePic(const QImage&) {}
void CCPdfWin::PrintFIleWin() {}
void CCPdfWin::GestionNextAndPreviousButton() {}
// SetScaleFactor calls this before it tests whether the bar is visible, so that test sees the
// visibility as it already was.
void CCPdfWin::GestionhScrollBar() {}
void CCPdfWin::GestionvScrollBar() {}
void CCPdfWin::DefineZoomFactors() {}
void CCPdfWin::RotatePage() {}
void CCPdfWin::RotatePage1() {}
void CCPdfWin::HandleViewMenu(int) {}
// Gives 0 at every point, whereas TEXT_ClicInside tells a miss by -1: the two results cannot be
// tested alike.
int CCPdfWin::ClicInsidePic(int, int, int) const {
    return 0;
}
QRectF CCPdfWin::CreateNewPic_Sub(int, int, int, int, int, const QRectF&, int) const {
    return {};
}
void CCPdfWin::CreateNewPic(int, int, int, int, int, const QRectF&, int) {}
void CCPdfWin::DuplicateStamps(bool) {}
QString CCPdfWin::SaveFileWin(const QString&) {
    return {};
}
void CCPdfWin::PrintPdfWithExternalProgram(const QString&, bool) {}
QString CCPdfWin::QPdf_DefineCustomPrinter(QWidget*) const {
    return {};
}
void CCPdfWin::AnnotationsGet(int) {}
void CCPdfWin::AnnotationsClose() {}
void CCPdfWin::AnnotationsSetPos() {}
void CCPdfWin::AnnotationSetOnePos(const MacPdfAnnotation&, int) {}
int CCPdfWin::AnnotationsClicInside(int, int) const {
    return 0;
}
int CCPdfWin::AnnotationsMouseOver(int, int) const {
    return 0;
}
void CCPdfWin::AnnotationsFrame(QPainter&) {}
void CCPdfWin::AnnotationsHide() {}
void CCPdfWin::AnnotationsRotate(int) {}
QRectF CCPdfWin::AnnotationGetRect(const MacPdfAnnotation&, int) const {
    return {};
}
void CCPdfWin::AnnotationsCreateWindow() {}
void CCPdfWin::KeyBoardTrapForShortcuts(const QString&) {}
// Adds nothing to TEXT_TextinPage; while that list is empty, TEXT_ClicInside finds no run and
// gives -1.
void CCPdfWin::TEXT_GetText() {}
void CCPdfWin::TEXT_FrameText(QPainter&) {}
void CCPdfWin::TEXT_GetTextBound() {}
