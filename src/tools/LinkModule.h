#pragma once

// The external link: hands the files that a run wrote to the tools of the
// user's choice, an FTP upload and the user's own command, each at its turn
// in the preferences. Before the run the user ticks, in the selection window,
// which of the names the run will write to hand on (DocToTransfer); after it,
// those names are resolved to the files this run wrote (FileToTransfer) and
// handed over. When the results go to the fixed output folder of the
// preferences, the files that earlier runs wrote there are removed before
// the run, and only those (CleanOutputDir); the files a run writes there are
// recorded once written (RecordWritten, in OutputRecord).
//
// The selection window, the upload and the command are steps that the
// program installs (InstallSteps); until it does, the steps tick nothing and
// hand nothing over, and say so in the log. Tests install a recording one.
//
// Module state: the two lists below, used by one run at a time on the main
// loop, and the installed steps.

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

struct ProgramState;
class QWidget;

namespace LinkModule {

// The names, without folder, of the files the user ticked to hand on.
extern QStringList DocToTransfer;
// The files of this run found for those names, as paths, in their order.
extern QStringList FileToTransfer;

// The three steps that are carried out elsewhere.
class Steps {
public:
    virtual ~Steps() = default;
    // Shows the selection window placed by `button` within `window`, one
    // ticked row per name in order; answers the names ticked when the user
    // confirmed, none after Cancel.
    virtual QStringList SelectDoc(QWidget* button, QWidget* window, const QStringList& names) = 0;
    // Starts one upload per file, in order.
    virtual void SendFtpNew(const QStringList& files) = 0;
    // Runs the user's command once per file, in order.
    virtual void CmdSend(const QStringList& files) = 0;
};

// Makes `steps` the link's steps; nullptr puts back the steps that hand
// nothing over.
void InstallSteps(std::unique_ptr<Steps> steps);
Steps& CurrentSteps();

// Lets the user tick which of `names` to hand on: DocToTransfer holds the
// ticked names afterwards (none after Cancel).
void SelectDoc(QWidget* button, QWidget* window, const QStringList& names);

// Rebuilds FileToTransfer: for each ticked name, in order, the file of that
// name in `folder` when this run wrote it (`written`, the paths it wrote);
// a name without such a file is logged ("Corvelle : External Link :" name
// " don't exist"). An older file of that name is never handed over.
void GetFileToLink(const QString& folder, const QStringList& written, ProgramState& state);

// Runs the upload and the command in the order that `linkOrder` gives: its
// first character is the upload's turn, its last the command's ('1' first,
// '2' second, anything else: not run); equal turns put the upload first.
void HandOver(const QString& linkOrder);

// Ends a link: logs "Corvelle : External Link : Close" and empties both
// lists.
void CloseLink(ProgramState& state);

// Clears the fixed output folder before a run into `folder`: removes the
// files that earlier runs wrote directly inside it and that are still as
// they were written (OutputRecord); every other file and link found there
// stays, is named in one message and in the log, and is handed back in
// `staying` (when given), so that the run never writes over one of them.
// Subfolders and what they hold stay. It refuses, with a message and
// without removing anything, a folder that is not the output folder of the
// preferences (with the link and the fixed folder switched on), the root,
// the home folder or a folder above it, the desktop, the data folder or a
// folder in it, and a folder that holds one of `runDocuments` (the
// documents the run reads, and those open in windows). False when refused:
// the run must not go on. The outcome of the removals is logged; a file
// that cannot be removed does not stop the others and stays recorded.
bool CleanOutputDir(ProgramState& state, const QString& folder, const QStringList& runDocuments,
                    QStringList* staying = nullptr);

// Records the files of `written` (the paths a run wrote) that lie directly
// in `folder`, when `folder` is the fixed output folder of the preferences
// with the link and the fixed folder switched on: the files a later run
// there removes. A record that cannot be written is logged; its files then
// stay at the next run, said as the user's.
void RecordWritten(ProgramState& state, const QString& folder, const QStringList& written);

// The files of every document window, the working windows of the document
// list included: each window's file and every file its pages come from.
QStringList OpenDocuments();

// The folder a run writes into. With the link and the fixed output folder of
// the preferences switched on: that folder, which must exist (else "Output
// Directory don't exist !"), cleared first (CleanOutputDir over
// `runDocuments` and the documents open in windows; a refused folder gives
// none; `staying` gets the files that stay there). Otherwise the folder
// `choose` answers (empty: the user cancelled). Empty when the run must not
// start.
QString DestinationFolder(ProgramState& state, const QStringList& runDocuments,
                          const std::function<QString()>& choose, QStringList* staying = nullptr);

// The folder-selection dialog of a run, within `parent`, opened on the
// desktop (or the home folder), prompt "Select a destination folder"; empty
// on Cancel.
QString ChooseFolder(QWidget* parent);

// `names` as one run writes them into a folder: a second equal name gets
// " (2)", a third " (3)", before its extension.
QStringList DistinctNames(const QStringList& names);

// Empties both lists and puts back the default steps (tests).
void ResetModuleState();

} // namespace LinkModule
