// Adding documents: the Add dialog and drops on the list. PDFs are listed as
// they are; pictures are made into one-page PDFs first, one at a time on a
// worker thread, so that the rows keep the order of the files.

#include "common/ProgramState.h"
#include "common/Strings.h"
#include "doclist/DocLB.h"
#include "doclist/wTheDocList.h"
#include "engine/Marquillo.h"
#include "platform/RegularFile.h"
#include "windowkit/WaitScope.h"
#include "windowkit/wWait.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFileDialog>
#include <QFileInfo>
#include <QFutureWatcher>
#include <QtConcurrent/QtConcurrentRun>

namespace {

enum class Kind { Pdf, Picture, Other };

// The kind its name gives a file, whether or not it can be read.
Kind NamedKind(const QString& file) {
    const QFileInfo info(file);
    const QString ext = info.suffix().toLower();
    if (ext == QStringLiteral("pdf"))
        return Kind::Pdf;
    static const QStringList pictures = {QStringLiteral("jpg"),  QStringLiteral("jpeg"),
                                         QStringLiteral("jpe"),  QStringLiteral("jfif"),
                                         QStringLiteral("png"),  QStringLiteral("tif"),
                                         QStringLiteral("tiff"), QStringLiteral("jfx"),
                                         QStringLiteral("bmp"),  QStringLiteral("dib")};
    return pictures.contains(ext) ? Kind::Picture : Kind::Other;
}

Kind KindOf(const QString& file) {
    return platform::IsReadableRegularFile(file) ? NamedKind(file) : Kind::Other;
}

// "The file “name” cannot be read: why." for a document or picture that is
// there but is no regular file to read (a pipe, a device); empty otherwise.
QString Refusal(const QString& file) {
    const platform::FileRefusal refusal = platform::RegularFileRefusal(file);
    if (refusal == platform::FileRefusal::None || refusal == platform::FileRefusal::Missing ||
        refusal == platform::FileRefusal::Folder || NamedKind(file) == Kind::Other)
        return {};
    return QCoreApplication::translate("wTheDocList", "The file “%1” cannot be read: %2.")
        .arg(QFileInfo(file).fileName(), platform::FileRefusalText(refusal));
}

// A folder stands for its direct children, by name; links to other folders
// are not followed.
QStringList Expanded(const QStringList& files) {
    if (!files.isEmpty() && QFileInfo(files.front()).isDir()) {
        QStringList children;
        const QDir folder(files.front());
        for (const QFileInfo& child :
             folder.entryInfoList(QDir::Files | QDir::NoDotAndDotDot, QDir::Name))
            children << child.absoluteFilePath();
        return children;
    }
    return files;
}

} // namespace

void wTheDocList::CCAdd_Action() {
    if (RunInProgress())
        return;
    QStringList files;
    if (ChooseFilesToAdd) {
        files = ChooseFilesToAdd();
    } else {
        files = QFileDialog::getOpenFileNames(
            this, QString(), QDir::homePath(),
            QStringLiteral("PDF and pictures (*.pdf *.PDF *.jpg *.JPG *.jpeg *.JPEG *.jpe *.jfif "
                           "*.png *.PNG *.tif *.TIF *.tiff *.TIFF *.bmp *.BMP *.dib)"));
    }
    AddFiles(files);
}

void wTheDocList::AddFiles(const QStringList& chosen) {
    const QStringList files = Expanded(chosen);
    QStringList wanted;
    for (const QString& file : files) {
        if (KindOf(file) != Kind::Other)
            wanted << file;
        else if (const QString refusal = Refusal(file); !refusal.isEmpty())
            state_.ShowMessage(refusal);
    }
    if (!wanted.isEmpty()) {
        WaitScope wait;
        wait.SetMaximum(static_cast<int>(wanted.size()));
        wait.SetHeading(Strings::kAddingDocuments());
        wait.Show();
        for (const QString& file : wanted) {
            if (KindOf(file) == Kind::Picture) {
                wait.SetDetail(Strings::kConverting() + QLatin1Char(' ') +
                               QFileInfo(file).fileName());
                AddPicture(file);
            } else {
                AddPdf(file);
            }
            wait.Step();
        }
    }
    UpdateButtons();
}

bool wTheDocList::AddPdf(const QString& file) {
    return AddFileToLB(file);
}

bool wTheDocList::AddPicture(const QString& file) {
    ProgramState& app = state_;
    const QString folder = app.TempFolder.isEmpty() ? QDir::tempPath() : app.TempFolder;
    QFutureWatcher<Marquillo::PicToPdfResult> watcher;
    QEventLoop loop;
    connect(&watcher, &QFutureWatcherBase::finished, &loop, &QEventLoop::quit);
    watcher.setFuture(QtConcurrent::run(Marquillo::PicToPdfIn, file, folder));
    if (!watcher.isFinished())
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    const Marquillo::PicToPdfResult converted = watcher.result();
    if (!converted.ok()) {
        app.ShowMessage(Strings::kUnableToConvert() + QLatin1Char(' ') +
                        QFileInfo(file).fileName());
        return false;
    }
    if (!AddFileToLB(converted.file))
        return false;
    docLB_->item(docLB_->rowCount() - 1, ::DocLB::Title)
        ->setData(::DocLB::kPictureRole, QFileInfo(file).absoluteFilePath());
    return true;
}
