/*
 * Carries one save from the list of filters to a file and a filter. SavePanelRun turns the filters
 * into pop-up rows, gets an answer from the hook or from a real dialog, and hands it to
 * ChoiceFromAnswer. Rows and answer are tied together by the integer tag stored with each row, so
 * the rows must be built from the same filter list in which the tag is looked up afterwards. The
 * hook is the one piece of state here that outlasts a call.
 */
#include "windowkit/NSPAnelModule.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>

namespace NSPAnelModule {

namespace {

// Made on first use, so the hook can be set however early the first call comes.
PanelHook& Hook() {
    static PanelHook hook;
    return hook;
}

// The accessory row: the label over the pop-up's left edge, as designed.
QWidget* MakeAccessory(QWidget* parent, const std::vector<DocumentSaveFilterChoice>& rows) {
    auto* view = new QWidget(parent);
    view->setObjectName(QStringLiteral("customview"));
    view->setFixedSize(300, 70);
    auto* label = new QLabel(kFilters(), view);
    label->setObjectName(QStringLiteral("textview"));
    label->setGeometry(0, 36, 100, 20);
    label->setTextInteractionFlags(Qt::NoTextInteraction);
    auto* popup = new QComboBox(view);
    popup->setObjectName(QStringLiteral("PopUpView"));
    popup->setGeometry(90, 40, 150, 20);
    for (const DocumentSaveFilterChoice& row : rows) {
        if (row.tag == kSaveFilterSeparator)
            popup->insertSeparator(popup->count());
        else
            popup->addItem(row.title, row.tag);
    }
    popup->setCurrentIndex(0);
    return view;
}

} // namespace

QString kNone() {
    return QCoreApplication::translate("NSPAnelModule", "None");
}

QString kFilters() {
    return QCoreApplication::translate("NSPAnelModule", "Quartz Filter : ");
}

void SetPanelHook(PanelHook hook) {
    Hook() = std::move(hook);
}

QFileDialog* MakeSavePanel(QWidget* parent, const QString& folder, const QString& name,
                           const std::vector<DocumentSaveFilterChoice>& rows) {
    auto* panel = new QFileDialog(parent);
    panel->setObjectName(QStringLiteral("MyNSSavePanelMBS"));
    // Qt's own panel, so that the accessory row can join its layout.
    panel->setOption(QFileDialog::DontUseNativeDialog, true);
    panel->setAcceptMode(QFileDialog::AcceptSave);
    panel->setFileMode(QFileDialog::AnyFile);
    panel->setNameFilter(QStringLiteral("PDF (*.pdf)"));
    panel->setDefaultSuffix(QStringLiteral("pdf"));
    if (!folder.isEmpty())
        panel->setDirectory(folder);
    if (!name.isEmpty())
        panel->selectFile(name);
    // rowCount() is one past the last row, so the accessory goes below everything else and spans
    // the full width. If the layout is no grid, the panel has no pop-up and SavePanelRun keeps the
    // default tag, kSaveFilterNone.
    if (auto* grid = qobject_cast<QGridLayout*>(panel->layout()))
        grid->addWidget(MakeAccessory(panel, rows), grid->rowCount(), 0, 1, grid->columnCount());
    return panel;
}

std::optional<SaveChoice> ChoiceFromAnswer(const PanelAnswer& answer,
                                           const std::vector<platform::PdfFilter>& filters,
                                           const std::function<void(const QString&)>& tell) {
    // Tested before the file, so that an unexpected code is reported even when no file came with
    // it.
    if (answer.code != 0 && answer.code != 1) {
        if (tell)
            tell(QStringLiteral("Result: ") + QString::number(answer.code));
        return std::nullopt;
    }
    if (answer.code == 0 || answer.file.isEmpty())
        return std::nullopt;
    SaveChoice choice;
    // The extension is added, not exchanged: "report.txt" becomes "report.txt.pdf", while
    // "report.PDF" stays as it is because case is ignored.
    choice.file = answer.file;
    // The panel writes PDF files only.
    if (QFileInfo(choice.file).suffix().compare(QLatin1String("pdf"), Qt::CaseInsensitive) != 0)
        choice.file += QStringLiteral(".pdf");
    choice.filter = DocumentSaveFilterForTag(filters, answer.tag);
    return choice;
}

std::optional<SaveChoice> SavePanelRun(QWidget* parent, const QString& folder, const QString& name,
                                       const std::function<void(const QString&)>& tell) {
    // The filters of this panel, listed afresh: each row's tag names the
    // filter shown in it, whatever an earlier panel listed.
    const std::vector<platform::PdfFilter> filters = platform::PdfAvailableFilters();
    const std::vector<DocumentSaveFilterChoice> rows = DocumentSaveFilterChoices(filters);
    PanelAnswer answer;
    if (Hook()) {
        answer = Hook()(folder, name, rows);
    } else {
        // Owned here as well as parented, so each run deletes its panel on return instead of
        // leaving it with the parent window.
        std::unique_ptr<QFileDialog> panel(MakeSavePanel(parent, folder, name, rows));
        answer.code = panel->exec() == QDialog::Accepted ? 1 : 0;
        const QStringList files = panel->selectedFiles();
        // The dialog may name a file even after a cancel; ChoiceFromAnswer drops it because the
        // code is 0.
        answer.file = files.isEmpty() ? QString() : files.front();
        // A row without data would read as tag 0 through toInt(), so it is taken as no filter
        // instead.
        if (auto* popup = panel->findChild<QComboBox*>(QStringLiteral("PopUpView")))
            answer.tag =
                popup->currentData().isValid() ? popup->currentData().toInt() : kSaveFilterNone;
    }
    return ChoiceFromAnswer(answer, filters, tell);
}

} // namespace NSPAnelModule
