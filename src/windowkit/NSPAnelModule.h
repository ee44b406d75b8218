#pragma once

// The save panel: asks where to write a PDF and through which output filter,
// if any. A file panel restricted to PDF files, with an accessory row that
// holds the label "Quartz Filter : " and a pop-up of "None", a separator and
// every filter that can be applied here (PdfAvailableFilters, read afresh for
// each panel). The choice comes back with the file: nothing of one panel is
// kept for the next save, so a silent save never inherits a filter.
//
// Tests answer the panel through SetPanelHook; it is never shown to them.

#include "document/DocumentSave.h"
#include "platform/pdf/PdfFilter.h"

#include <QString>

#include <functional>
#include <optional>
#include <vector>

class QFileDialog;
class QWidget;

namespace NSPAnelModule {

QString kNone();
QString kFilters();

// How a run of the panel ended: the code (1 confirmed, 0 cancelled, anything
// else unexpected), the file chosen and the tag of the pop-up row chosen.
struct PanelAnswer {
    int code = 0;
    QString file;
    int tag = kSaveFilterNone;
};

// A file to write and the filter to write it through (none: plainly).
struct SaveChoice {
    QString file;
    std::optional<platform::PdfFilter> filter;
};

// Answers the panel in place of the user; an empty function shows it.
using PanelHook = std::function<PanelAnswer(const QString& folder, const QString& name,
                                            const std::vector<DocumentSaveFilterChoice>& rows)>;
void SetPanelHook(PanelHook hook);

// The panel, built and not shown: opening on `folder` with `name` proposed,
// PDF files only, the accessory row with the pop-up's `rows` ("None" chosen).
QFileDialog* MakeSavePanel(QWidget* parent, const QString& folder, const QString& name,
                           const std::vector<DocumentSaveFilterChoice>& rows);

// What the caller writes after `answer`: the file (given the extension
// ".pdf" when it has another) and the filter of the chosen row of `filters`;
// none when cancelled, when no file came back, or for an unexpected code,
// which `tell` reports as "Result: " and the code.
std::optional<SaveChoice> ChoiceFromAnswer(const PanelAnswer& answer,
                                           const std::vector<platform::PdfFilter>& filters,
                                           const std::function<void(const QString&)>& tell);

// Runs the panel modally within `parent`; the file and filter chosen, or
// none. `tell` shows a message to the user.
std::optional<SaveChoice> SavePanelRun(QWidget* parent, const QString& folder, const QString& name,
                                       const std::function<void(const QString&)>& tell);

} // namespace NSPAnelModule
