// The handlers of the preferences window's pages: the update check, the
// sound previews, the bounded number fields, the exhibit prefix, the retired
// controls that write back what they read, and the link page's switch and
// dialogs.

#include "windows/wPalette.h"

#include "common/NumberText.h"
#include "common/ProgramState.h"
#include "common/SoundUtil.h"
#include "common/Strings.h"
#include "controls/PopupMenuWithChange.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QSignalBlocker>

namespace {

// A field whose number above `limit` is put back to the limit; anything else
// stays as typed.
void Bound(QLineEdit* field, qint64 limit) {
    if (NumberText::LeadingInteger(field->text()) > limit)
        field->setText(QString::number(limit));
}

void PlayRow(const PopupMenuWithChange* popup) {
    const auto& sounds = SoundUtil::TabSounds();
    const int row = popup->currentIndex();
    if (row >= 0 && row < sounds.size())
        SoundUtil::MyPlay(sounds.at(row));
}

} // namespace

void wPalette::PushButton1_Action() {
    if (hooks_.TestForUpdate)
        hooks_.TestForUpdate(true);
}

void wPalette::PmSOundOne_Change() {
    PlayRow(PmSOundOne);
}

void wPalette::PmSOundMultiple_Change() {
    PlayRow(PmSOundMultiple);
}

void wPalette::TFDPI_TextChange() {
    Bound(TFDPI, 200);
}

void wPalette::TFJpegQuality_TextChange() {
    Bound(TFJpegQuality, 100);
}

void wPalette::PmPrefix_Open() {
    {
        // Filling selects nothing yet: only the stored kind's row is a
        // change.
        const QSignalBlocker quiet(PmPrefix);
        PmPrefix->clear();
        PmPrefix->addItems({Strings::kPrefixDoc(), QStringLiteral("PJ%n%_")});
        PmPrefix->insertSeparator(2);
        PmPrefix->addItem(Strings::kPrefixCustum());
        PmPrefix->setCurrentIndex(-1);
    }
    // The custom label is filled whatever the kind, so that saving the
    // window never loses a label stored earlier.
    TFCustumPrefix->setText(state_.Pref_CustumPrefix);
    const qint64 kind = state_.Pref_PiecePrefix;
    if (kind == 0 || kind == 1 || kind == 3)
        PmPrefix->setCurrentIndex(int(kind));
}

void wPalette::PmPrefix_Change() {
    TFCustumPrefix->setVisible(PmPrefix->currentText() == Strings::kPrefixCustum());
}

void wPalette::ComboPrefix_Open() {
    const QString doc = Strings::kPrefixDoc();
    const QString pj = QStringLiteral("PJ%n%_");
    const QString stored = state_.Pref_PrefixDocName;
    ComboPrefix->clear();
    if (stored != doc && stored != pj) {
        ComboPrefix->addItems({stored, doc, pj});
        ComboPrefix->setCurrentIndex(0);
    } else {
        ComboPrefix->addItems({doc, pj});
        ComboPrefix->setCurrentIndex(stored == doc ? 0 : 1);
    }
}

void wPalette::ComboPrefix_Change() {
    state_.Pref_PrefixDocName = ComboPrefix->currentText();
}

void wPalette::CheckBox2_Open() {
    CheckBox2->setChecked(state_.Pref_UsePJ);
}

void wPalette::CheckBox2_Action() {
    state_.Pref_UsePJ = CheckBox2->isChecked();
}

void wPalette::CBLinkActive_Open() {
    CBLinkActive->setChecked(state_.Pref_ExternalLink);
}

void wPalette::CBLinkActive_Action() {
    state_.Pref_ExternalLink = CBLinkActive->isChecked();
}

void wPalette::BSelectExe_Action() {
    std::optional<QString> program;
    if (hooks_.ChooseProgram) {
        program = hooks_.ChooseProgram();
    } else {
        // No application folder or program type here: the programs' folder,
        // and only files the user may run.
        QFileDialog dialog(this, QString(), QStringLiteral("/usr/bin"));
        dialog.setFileMode(QFileDialog::ExistingFile);
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        dialog.setFilter(QDir::AllDirs | QDir::Files | QDir::Executable | QDir::NoDotAndDotDot);
        if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty())
            program = dialog.selectedFiles().first();
    }
    if (!program)
        return;
    const QFileInfo info(*program);
    if (!info.isFile() || !info.isExecutable())
        return;
    TFCommand->setText(QDir::toNativeSeparators(info.absoluteFilePath()));
}

void wPalette::BSelectFolder_Action() {
    std::optional<QString> folder;
    if (hooks_.ChooseFolder) {
        folder = hooks_.ChooseFolder();
    } else {
        const QString chosen = QFileDialog::getExistingDirectory(
            this, Strings::kSelectDestinationFolder(), QDir::homePath());
        if (!chosen.isEmpty())
            folder = chosen;
    }
    if (folder)
        TFOutPutDir->setText(QDir::toNativeSeparators(*folder));
}
