// The picture list and the preview: pictures come in by the Add dialog or by
// dropping files or a folder on the list, leave by Delete (all of them with
// the Option key); the selected one is previewed upright in an A4-shaped box.
// A file that is no readable picture is not listed, and one message names
// such files.

#include "common/PicUtility.h"
#include "common/ProgramState.h"
#include "common/Strings.h"
#include "tools/PictureList.h"
#include "tools/PicturesToPdf.h"
#include "tools/wPicConverter.h"
#include "windowkit/WaitScope.h"
#include "windowkit/wWait.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QPainter>
#include <QStandardPaths>

namespace {

// Kept in lower case, because IsPicture() lowers a file's suffix before looking it up here. The
// dialog's filter is built from the same list.
const QStringList kPictureExtensions = {"jfif", "jpe", "jpeg", "jpg", "png",
                                        "jfx",  "tif", "tiff", "bmp", "dib"};

// Gives each extension twice, as "*.jpg" and "*.JPG", for dialogs that match case-sensitively; ten
// extensions make twenty patterns, joined by spaces inside the parentheses.
QString OpenDialogFilter() {
    QStringList patterns;
    for (const QString& extension : kPictureExtensions)
        patterns << QStringLiteral("*.") + extension;
    for (const QString& extension : kPictureExtensions)
        patterns << QStringLiteral("*.") + extension.toUpper();
    return QCoreApplication::translate("wPicConverter", "Pictures") + QStringLiteral(" (") +
           patterns.join(QLatin1Char(' ')) + QLatin1Char(')');
}

QString StartFolder() {
    const QString pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    return QFileInfo(pictures).isDir() ? pictures : QDir::homePath();
}

} // namespace

// Judges by the part after the last dot: "scan.v2.JPG" gives "jpg" and passes. The content is not
// looked at; AddFileToLB() finds out whether the file can be read.
bool wPicConverter::IsPicture(const QString& file) {
    return kPictureExtensions.contains(QFileInfo(file).suffix().toLower());
}

void wPicConverter::LBPictures_Open() {
    lbPictures_->setColumnCount(4);
    lbPictures_->verticalHeader()->setDefaultSectionSize(18);
    lbPictures_->setHorizontalHeaderLabels(
        {Strings::kTitle(), Strings::kPath(), Strings::kWidth(), Strings::kHeight()});
    // Shares are percentages, and the stretched last section takes the rest. A viewport 600 wide
    // gives 180, 300 and 60, which leaves 60 for the height column.
    const int width = lbPictures_->viewport()->width();
    const int shares[] = {30, 50, 10};
    for (int column = 0; column < 3; ++column)
        lbPictures_->setColumnWidth(column, width * shares[column] / 100);
    lbPictures_->horizontalHeader()->setStretchLastSection(true);
    UpdateLB = true;
}

bool wPicConverter::AddFileToLB(const QString& file) {
    // The size is read before any row is inserted, so a refused file leaves the list untouched. A
    // file already listed is not looked for: adding it again makes a second row.
    const QSize size = PicturesToPdf::StoredSize(file);
    if (!size.isValid())
        return false;
    const QFileInfo info(file);
    const int row = lbPictures_->rowCount();
    lbPictures_->insertRow(row);
    auto* title = new QTableWidgetItem(info.fileName());
    title->setData(PictureList::kFileRole, info.absoluteFilePath());
    lbPictures_->setItem(row, ColTitle, title);
    lbPictures_->setItem(row, ColPath, new QTableWidgetItem(info.absoluteFilePath()));
    lbPictures_->setItem(row, ColWidth, new QTableWidgetItem(QString::number(size.width())));
    lbPictures_->setItem(row, ColHeight, new QTableWidgetItem(QString::number(size.height())));
    UpdateButtons();
    return true;
}

void wPicConverter::AddFiles(const QStringList& files) {
    QStringList unreadable;
    for (const QString& file : files) {
        // A file gone since it was chosen is left out; anything else that is
        // no picture to read (a pipe, a device) is named.
        if (QFileInfo::exists(file) && !AddFileToLB(file))
            unreadable << QFileInfo(file).fileName();
        // Lets the windows repaint between files. User input is held back, so no click or key can
        // change the list halfway through the loop.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
    if (!unreadable.isEmpty())
        state_.ShowMessage(PicturesToPdf::UnreadableMessage(unreadable));
    UpdateButtons();
}

// A cancelled dialog yields an empty list, for which AddFiles() adds nothing and shows no message.
void wPicConverter::CCAdd_Action() {
    const QStringList files =
        ChooseFiles ? ChooseFiles()
                    : QFileDialog::getOpenFileNames(this, Strings::kAdd(), StartFolder(),
                                                    OpenDialogFilter());
    AddFiles(files);
}

void wPicConverter::CCRemove_Action() {
    if (KeyboardModifiers && (KeyboardModifiers() & Qt::AltModifier)) {
        lbPictures_->setRowCount(0);
    } else {
        // selectedItems() returns one item per selected cell in no promised order, hence the
        // search for the smallest row. With rows 5 and 2 selected, first ends at 2 and this press
        // removes row 2 alone.
        const QList<QTableWidgetItem*> selected = lbPictures_->selectedItems();
        int first = -1;
        for (const QTableWidgetItem* item : selected)
            first = first < 0 ? item->row() : std::min(first, item->row());
        if (first >= 0)
            lbPictures_->removeRow(first);
    }
    UpdateButtons();
}

// Gathers into TheDragFile what a drop would add and returns whether the drag is accepted. The
// first URL decides: if it is not a local file the drag is refused, and if it is a folder the
// other URLs are ignored. A drag without URLs is accepted with nothing gathered.
bool wPicConverter::LBPictures_DragEnter(const QList<QUrl>& urls) {
    TheDragFile.clear();
    if (urls.isEmpty())
        return true;
    const QString first = urls.first().toLocalFile();
    if (first.isEmpty())
        return false;
    // Hidden files are left out, as QDir::Hidden is not asked for. The sort by name becomes the
    // row order, and so the page order of the PDF.
    if (QFileInfo(first).isDir()) {
        // A folder: the pictures directly inside it, nothing of its sub-folders.
        const QFileInfoList entries = QDir(first).entryInfoList(QDir::Files, QDir::Name);
        for (const QFileInfo& entry : entries) {
            if (IsPicture(entry.fileName()))
                TheDragFile << entry.absoluteFilePath();
        }
    } else {
        for (const QUrl& url : urls) {
            const QString file = url.toLocalFile();
            if (QFileInfo(file).isFile() && IsPicture(file))
                TheDragFile << file;
        }
    }
    return !TheDragFile.isEmpty();
}

void wPicConverter::LBPictures_DragExit() {
    TheDragFile.clear();
}

void wPicConverter::LBPictures_DropObject() {
    if (TheDragFile.isEmpty()) {
        UpdateLB = true;
        return;
    }
    // While this is false LBPictures_Change() skips the preview, so no picture is decoded for
    // display during the adding.
    UpdateLB = false;
    // A copy, because AddFiles() handles events while it walks its argument, and the drag handlers
    // clear TheDragFile.
    const QStringList files = TheDragFile;
    {
        WaitScope wait;
        wait.SetMaximum(static_cast<int>(files.size()) - 1);
        wait.SetHeading(Strings::kAddingDocuments());
        wait.Show();
        AddFiles(files);
    }
    UpdateLB = true;
    TheDragFile.clear();
}

// Previews the topmost selected row, or clears the preview when none is selected. If that row's
// file has gone, the previous preview stays. The buttons are updated even while UpdateLB is false.
void wPicConverter::LBPictures_Change() {
    if (UpdateLB) {
        int first = -1;
        for (const QTableWidgetItem* item : lbPictures_->selectedItems())
            first = first < 0 ? item->row() : std::min(first, item->row());
        if (first < 0) {
            ThePicToPreview = QImage();
            previewCanvas_->update();
        } else if (const QString file = lbPictures_->RowFile(first); QFileInfo(file).isFile()) {
            GetPreview(file);
        }
    }
    UpdateButtons();
}

void wPicConverter::GetPreview(const QString& file) {
    QImage picture = PicturesToPdf::ReadPicture(file);
    if (picture.isNull())
        return; // the previous preview stays
    // Wide pictures are turned to stand upright: 3000 × 2000 becomes 2000 × 3000 before resizing.
    // A square one is not turned.
    if (picture.height() < picture.width())
        picture = picture.transformed(QTransform().rotate(90));
    ThePicToPreview =
        PicUtility::ResizeImage(picture, kPreviewSize.width(), kPreviewSize.height(), true);
    previewCanvas_->update();
}

// Draws a dark frame and a light one shifted by a pixel. At 420 × 568 the dark lines lie at 0, x =
// 418 and y = 566, the light ones at 1, x = 419 and y = 567. The picture comes last and starts at
// (1, 1), so it covers the light top and left lines where it reaches.
void wPicConverter::PreviewCanvas_Paint(QPainter& g) {
    const int w = previewCanvas_->width();
    const int h = previewCanvas_->height();
    g.setPen(QColor(51, 51, 51));
    g.drawLine(0, 0, w, 0);
    g.drawLine(0, 0, 0, h - 2);
    g.drawLine(w - 2, 0, w - 2, h - 2);
    g.drawLine(0, h - 2, w, h - 2);
    g.setPen(QColor(204, 204, 204));
    g.drawLine(1, 1, w, 1);
    g.drawLine(1, 1, 1, h - 3);
    g.drawLine(w - 1, 0, w - 1, h - 2);
    g.drawLine(1, h - 1, w, h - 1);
    if (!ThePicToPreview.isNull())
        g.drawImage(1, 1, ThePicToPreview);
}
