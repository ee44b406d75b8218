#pragma once

// The message box behind AlertModule::Alert, apart so that its make-up can be
// checked without showing it.

#include <QString>

#include <memory>

class QAbstractButton;
class QMessageBox;
class QWidget;

namespace AlertModule {

// The dialog Alert shows: icon, texts and buttons set, not yet shown.
std::unique_ptr<QMessageBox> MakeAlertBox(int alertType, const QString& message,
                                          const QString& explanation, const QString& actionCaption,
                                          const QString& cancelCaption,
                                          const QString& alternateCaption, QWidget* parent);

// The result code for the button that closed the box (nullptr: none).
int ResultFor(const QMessageBox& box, const QAbstractButton* clicked);

} // namespace AlertModule
