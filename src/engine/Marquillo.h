#pragma once

// The stamp rendering engine: the module `Marquillo`. It turns the current
// preset into a stamp picture, places stamps on pages of any rotation, keeps
// the counters of placed stamps consecutive, builds page-number stamps, moves
// pages with their stamps, names exhibits, turns pictures into PDFs and hands
// every page's stamps to the PDF writer.
//
// The entry points keep the names the rest of the application knows; the work
// is done by widget-free components that the tests drive directly:
//   StampGeometry    page-unit geometry (placement, destination on the page)
//   StampText        tag expansion and the styled text block
//   StampComposer    the composition of one stamp picture from its values
//   SelectionFrame   the mark of a selected stamp
//   ExhibitNames     exhibit labels by pattern
//   MyPDFPageMBS     a page of a written document and the stamps drawn on it
//
// Bodies, by concern:
//   Marquillo_State.cpp        the module's values (BigPicFactor, pictures)
//   Marquillo_Compose.cpp      composition of the current preset, picture scaling
//   Marquillo_Text.cpp         the styled text routines
//   Marquillo_Sizes.cpp        the stamp size from its name
//   Marquillo_Placement.cpp    named positions and page rotation
//   Marquillo_PageNumber.cpp   page-number stamps
//   Marquillo_Selection.cpp    the selection frame
//   Marquillo_Names.cpp        exhibit and document names
//   Marquillo_Pages.cpp        page move with its stamps
//   Marquillo_PageLabels.cpp   page labels back to page indexes
//   Marquillo_PicToPdf.cpp     a picture file made into a one-page PDF
//   Marquillo_Counters.cpp     counters of inserted and removed stamps
//
// Everything runs on the main thread; the module values are shared by every
// document window and editor.
//
// The engine never reaches the application object: what it reads of the
// program's state (preferences, stamping-position names, working folders, the
// open database) comes as a parameter, `const Prefs&` when only preferences
// are read, `ProgramState&` otherwise. The application passes itself; a test
// passes a state of its own.

#include "engine/StampComposer.h"
#include "engine/StampGeometry.h"
#include "engine/StampText.h"
#include "platform/RowSharedImage.h"

#include <QImage>
#include <QPointF>
#include <QRect>
#include <QRectF>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>
#include <vector>

class CustomPic;
class CustomSize;
class PicturesToDraw;
class Stampy;
struct Prefs;
struct ProgramState;

namespace platform {
class PdfDocument;
class PdfPage;
} // namespace platform

namespace Marquillo {

// ---- Module values (Marquillo_State.cpp) ----
//
// The engine's module state, held in one ModuleState so that it is put back
// to its start in one call (ResetModuleState). Each value stays reachable by
// its own name: Marquillo::DrawingPic names ModuleValues().DrawingPic.

struct ModuleState {
    // Pixels per point of stamp pictures made for placing. 4 from the start.
    qint64 BigPicFactor = 4;
    // The stamp picture last composed for placing (BigPicFactor × the stamp
    // size); null until a preset first becomes current.
    StampImage DrawingPic;
    // The stamp picture at one pixel per point, for the editor's preview.
    StampImage DrawingPicPalette;
    // The current preset's own picture, unscaled; null when it has none.
    QImage ThePic;
    // ThePic scaled for the full-size canvas and for the 1x canvas.
    QImage ScaledThePic;
    QImage ScaledThePicPalette;
    // The paragraph alignment of the composition's text area (1 left, 2
    // centre, 3 right). A preset's alignment outside 1 to 3 leaves it as the
    // previous composition set it.
    int TextAreaAlignment = 1;
};

// The one module state of the program.
ModuleState& ModuleValues();
// Puts every module value back to its start (a new ModuleState).
void ResetModuleState();

extern qint64& BigPicFactor;
extern StampImage& DrawingPic;
extern StampImage& DrawingPicPalette;
extern QImage& ThePic;
extern QImage& ScaledThePic;
extern QImage& ScaledThePicPalette;

// ---- Composition (Marquillo_Compose.cpp) ----

// Makes a new empty canvas of the current stamp size: the 1x preview canvas
// (DrawingPicPalette) or the full-size one (DrawingPic), in the background
// colour of prefs.Pref_BKColor when the current preset has it on. Returns the
// new canvas, or null (and keeps the previous one) for a size below 1 point.
StampImage* ComputeDrawingPic(const Prefs& prefs, bool palette);
// Paints the background of `picture` (prefs.Pref_BKColor when the current
// preset has it on, else white) and sets its transparency value from the
// preset's TransparentPic. Returns the same picture.
StampImage& ClearDrawingPic(const Prefs& prefs, StampImage& picture);
// Draws the scaled picture (full size or 1x) unscaled with its top at y,
// aligned left at x (1), centred (2) or right (3) within the canvas width.
void DrawAlignedPic(int alignment, int x, int y, QImage& canvas, bool fullSize);
// Draws the border of the current preset (prefs.Pref_PicBorder, in
// prefs.Pref_PicBorderColor) on the canvas when it has one.
void DrawBorder(const Prefs& prefs, QImage& canvas, bool fullSize);
// ThePic scaled by the preset's scale (prefs.Pref_PictureScale) ×
// BigPicFactor (ScaledThePic) and by the scale alone (ScaledThePicPalette).
void ScaleThePic(const Prefs& prefs);
void ScaleThePicPalette(const Prefs& prefs);

// Composes the current preset into DrawingPic (at the current stamp size,
// BigPicFactor pixels per point, text at 72 dpi), with the look the stamp
// preferences of `state` hold, and returns it. Refused,
// with a message, when no preset is current or when the current stamp size is
// below 1 point. The returned picture is drawn over by the next composition:
// callers keep a copy (PictureForPlacing makes the one a placed stamp keeps).
struct CompositionResult {
    const StampImage* picture = nullptr; // DrawingPic, when composed
    QString message;                     // why not, otherwise
    bool ok() const { return picture != nullptr; }
};
CompositionResult ComputeTheDrawingPic(const ProgramState& state);

// The values ComputeTheDrawingPic composes, with `counter` as the counter
// (the current preset's look from the stamp preferences of `state`, the
// current stamp size, the date and time of state.d): a value that a worker
// thread may compose (ComposeStamp). None when no preset is current. Read on
// the thread that owns the module state.
std::optional<StampRecipe> CurrentPresetRecipe(const ProgramState& state, qint64 counter);
// `count` of them, with the counters firstCounter, firstCounter + step, …;
// none when no preset is current.
std::vector<StampRecipe> CurrentPresetRecipes(const ProgramState& state, qint64 firstCounter,
                                              qint64 step, int count);
// What ComputeTheDrawingPic says for a composition error, and when no preset
// is current.
QString CompositionMessage(ComposeError error);
QString NoPresetMessage();

// The values of one composition of `preset`: its look, size and picture (the
// loaded picture for the current preset, for another the one stored in the
// database of `state`, none when no database is open), with the given text,
// counter, prefix, suffix, date and time.
StampRecipe RecipeForPreset(const ProgramState& state, const Stampy& preset, qint64 counter,
                            const QString& text, const QString& prefix, const QString& suffix,
                            const QString& dateText, const QString& timeText);

// The picture a placed stamp (CustomPic.Picture) keeps: the composed stamp
// with its transparency in its alpha channel (pure white see-through when the
// stamp's transparency value is 1).
QImage PictureForPlacing(const StampImage& stamp);
// The same, keeping only the rows in which it differs from `like` (a placed
// stamp's picture: the stamp it replaces, or the first of its batch).
platform::RowSharedImage PictureForPlacingLike(const StampImage& stamp,
                                               const platform::RowSharedImage& like);

// ---- Styled text (Marquillo_Text.cpp) ----

// The hidden styled text area of the composition: a text and its style.
struct StyledText {
    QString text;
    TextStyle style;
};
void SetTextBold(StyledText& area, bool value);
void SetTextItalic(StyledText& area, bool value);
void SetTextUnderline(StyledText& area, bool value);
// Underline from the argument, bold and italic added when the preferences ask
// for them (prefs.Pref_TextBold, prefs.Pref_TextItalic).
void HandleTEStyl(const Prefs& prefs, bool underline, StyledText& area);
// Draws the area's text wrapped at `width` from (x, y) (10 pixels lower at
// full size), only the lines that fit `height`.
void TextArea_styledTextPrinter_DrawBlock_Wrapper(const StyledText& area, QImage& destination,
                                                  int width, int x, int y, int height,
                                                  bool fullSize);
// The height the text takes when drawn at `width`: line height × lines at
// full size, (line height + 2) × lines at 1x.
double ComputeTextHeight(const StyledText& area, int width, bool fullSize);

// ---- Stamp sizes (Marquillo_Sizes.cpp) ----

// The points a size name stands for: a built-in size, else the first custom
// size of that name, else 162 × 59 points. A custom size of 0 or less in
// either direction is no size and gives 162 × 59 too.
QSize SizeForName(const QString& name);
// The current stamp size from prefs.Pref_FinalPicSize, by SizeForName.
void SetTamponSize(const Prefs& prefs);
// Index of the first custom size named `name` (case ignored), or -1.
qint64 FindCustomSize(const QString& name);
// A new list holding the same size objects, in the same order.
std::vector<std::shared_ptr<CustomSize>>
CloneCustomSizeArray(const std::vector<std::shared_ptr<CustomSize>>& sizes);

// ---- Placement (Marquillo_Placement.cpp) ----

// Index (0…4, the order of ProgramState::TabPosition) of a position name in
// the current language, case ignored; -1 for any other text.
int PositionIndex(const QString& name);
// The rectangle (displayed frame) of a stamp of the current size at the
// named position of a page whose displayed box (platform::PdfPage::
// displayBox) is pageWidth × pageHeight points
// with that rotation: Left and Top set, Width and Height 0 for the caller to
// set. Left and Top are 0 for a name that is none of the five.
QRectF NewGetTheStampingRect(const QString& position, qint64 pageWidth, qint64 pageHeight,
                             qint64 rotation);
// `rect` (displayed frame) moved the least that puts it wholly inside a
// displayed page of `page` points; a stamp wider or taller than the page
// starts at its left or top edge, never at negative coordinates.
QRectF KeptOnPage(const QRectF& rect, QSizeF page);
// `rect` made smaller, its proportions and top-left corner kept, until the
// whole of it fits a displayed page of `page` points (a rectangle that fits
// keeps its size), then kept on the page (KeptOnPage). Every stamp placed,
// from the toolbar, the command line or by hand, goes through this rule.
QRectF WholeOnPage(const QRectF& rect, QSizeF page);
// The rectangle of a stamp of the current size at the named position of
// `page` shown with `rotation`, moved by the offsets x and y, kept on the
// page (KeptOnPage). A stamp wider or taller than the page is made smaller
// first, its proportions kept, and placed at its position at that size.
QRectF PlaceOnPage(const QString& position, const platform::PdfPage& page, qint64 rotation,
                   qint64 x, qint64 y);
// A rectangle taken from a stamp of page `from` (a stamp repeated on the
// following pages): kept where it is when `page` has the same rotation, is
// not larger, and holds the rectangle wholly inside its displayed box;
// otherwise the stamp goes where PlaceOnPage puts it.
QRectF CopiedOrPlaced(const QRectF& copied, const platform::PdfPage& from, qint64 fromRotation,
                      const QString& position, const platform::PdfPage& page, qint64 rotation,
                      qint64 x, qint64 y);
void CopyRectProperties(const QRectF& source, QRectF& target);
// The default position name: state.TabPosition at
// state.Pref_DocListPositionInd, its first name when the index is out of
// range ("Top left" when the list is empty).
QString GetTheStampingPosition(const ProgramState& state);
// True for a page shown rotated (90, 180 or 270).
bool isPageRotatedMac(const platform::PdfPage& page);
// Swaps the point's coordinates on a page shown on its side.
QPointF& GereRotationMac(QPointF& point, const platform::PdfPage& page);

// ---- Page-number stamps (Marquillo_PageNumber.cpp) ----

// "text - page n/ count" and two blanks.
QString PageNumberLabel(const QString& text, qint64 pageNumber, qint64 pageCount);
// A page-number picture and its rectangle (displayed frame) on a page of that
// displayed box and rotation: the label in the page-number font, size and
// colour of `prefs` on white (white see-through), at the top right, its right
// edge on the page's (kept on the page when it is wider than the page).
struct PageNumberStamp {
    StampImage picture;
    QRect rect;
};
PageNumberStamp MakePageNumberStamp(const Prefs& prefs, const QString& label, qint64 pageWidth,
                                    qint64 pageHeight, qint64 rotation);
// Puts the page-number stamp of `page` at the end of its stamp list, in place
// of the page-number stamp it had; its default position is the second name of
// state.TabPosition.
void BuildPageNumberPic(const ProgramState& state, const QString& text, qint64 pageNumber,
                        qint64 pageCount, const platform::PdfPage& page, PicturesToDraw& list);
// One page-number stamp that a run places: the values read of its page on
// the interface thread, so that the stamp itself can be made on any thread.
struct PageNumberRequest {
    QString text;
    qint64 pageNumber = 0;
    qint64 pageCount = 0;
    qint64 pageWidth = 0;  // of the displayed box
    qint64 pageHeight = 0; // of the displayed box
    qint64 rotation = 0;
};
PageNumberRequest PageNumberRequestFor(const QString& text, qint64 pageNumber, qint64 pageCount,
                                       const platform::PdfPage& page);
// The page-number stamps of `requests`, as BuildPageNumberPic makes them,
// made on worker threads (the calling thread helps) and given in the order of
// the requests. `state` is only read meanwhile.
std::vector<std::shared_ptr<CustomPic>>
PageNumberPics(const ProgramState& state, const std::vector<PageNumberRequest>& requests);

// ---- Selection frame (Marquillo_Selection.cpp) ----

// Marks `picture` as selected, in prefs.Pref_SelectionColor, scaled with
// BigPicFactor. The picture itself changes: pass a copy to keep it unmarked.
void DrawSelectionCadre(const Prefs& prefs, QImage& picture);

// ---- Exhibit and document names (Marquillo_Names.cpp) ----

// The exhibit label of `number` by the pattern of prefs.Pref_PiecePrefix
// (and prefs.Pref_CustumPrefix), followed by `separator` where the pattern
// has one.
QString GetPieceName(const Prefs& prefs, const QString& number, const QString& separator);
// The piece's file name without extension: the label with " - ", the title,
// made fit for a file name.
QString ComputeDocName(const Prefs& prefs, const QString& number, const QString& title);

// ---- Page move and labels (Marquillo_Pages.cpp) ----

// Moves page `fromIndex` of `doc` to `toIndex` together with its stamp list.
// False, and nothing changes, when an index is not a page's or the lists do
// not match the pages.
bool MacPdfMovePage(int fromIndex, int toIndex, platform::PdfDocument& doc,
                    std::vector<PicturesToDraw>& pages);
// Index of the first page whose label equals `label` (case ignored); -1 when
// none does.
int GetNumPageFromLabel(const QStringList& labels, const QString& label);

// ---- Picture to PDF (Marquillo_PicToPdf.cpp) ----

// The text that every PDF the application makes from other documents or
// pictures carries as Author and Creator: the product name and its web
// address.
QString ProductCredit();

struct PicToPdfResult {
    QString file;    // the PDF written, when ok
    QString message; // for the user, otherwise
    bool ok() const { return !file.isEmpty(); }
};
// Makes a one-page PDF of the picture file in state.TempFolder, named after
// the picture (never over another conversion's result).
PicToPdfResult PicToPdf(const ProgramState& state, const QString& picturePath);
// The same into `folder`.
PicToPdfResult PicToPdfIn(const QString& picturePath, const QString& folder);
// The picture as it goes onto its page: flattened onto white, turned a
// quarter turn clockwise when wider than tall.
QImage PictureForPdfPage(const QImage& picture);

// ---- Counters (Marquillo_Counters.cpp) ----
//
// A stamp belongs to a preset when its StampyId is the preset's ID; the
// stamps of a preset are numbered in document order (page order, then list
// order on a page). `pages` is a window's stamp lists, one per page.

// Before a stamp of `preset` (numbered with its Counter) is placed on `page`:
// when a later page already holds the preset's next number and the numbering
// runs on from earlier pages (or starts on this page), the later stamps of
// that run are renumbered one higher where they stand. Returns the last
// number given, or -1 when nothing changed. The preset is not changed.
// Renumbered stamps are composed again (RecomposeStamp).
qint64 UpdateStampsInWindowInsert(const ProgramState& state, std::vector<PicturesToDraw>& pages,
                                  qint64 page, const Stampy& preset);
// What UpdateStampsInWindowInsert would return, nothing changed: the number
// the last stamp it pushes on would show, or -1 when it would push none on.
// The stamping operation takes that number before the push.
qint64 InsertPushEnd(const std::vector<PicturesToDraw>& pages, qint64 page, const Stampy& preset);
// The number of the last stamp of the preset in document order; 0 for none.
qint64 GetLastCounterUsed(const std::vector<PicturesToDraw>& pages, const Stampy& preset);
// Before `removed` (a stamp of `page`) is taken away: the later stamps of its
// preset that ran on from it are renumbered one lower where they stand. When
// the preset counts automatically the next free number is returned, for the
// stamping operation to make it the counter (DocumentStamping::ClosedUp);
// otherwise nothing is returned and the counter stays as the user set it.
// Nothing changes when no preset has the stamp's StampyId. The preset is not
// changed.
std::optional<qint64> UpdateStampsInWindow(const ProgramState& state, const CustomPic& removed,
                                           std::vector<PicturesToDraw>& pages, qint64 page);
// Gives `stamp` the number `counter` and composes its picture again from
// `preset` (RecipeForPreset) and the texts the stamp was made with: its own
// text, prefix, suffix, date and time. A renumbering changes numbers only; a
// preset edited since the stamp was placed must not rewrite what the stamp
// already says. False when the preset's picture could not be composed (the
// number is set all the same).
bool RecomposeStamp(const ProgramState& state, CustomPic& stamp, const Stampy& preset,
                    qint64 counter);

} // namespace Marquillo
