// The picture converter's life: the one window, made on demand, themed when
// it opens and whenever the interface settings change, its Delete and
// Convert buttons enabled exactly while a row is selected.

#include "tools/wPicConverter.h"

#include "common/Strings.h"
#include "controls/CC1Button.h"
#include "controls/PrefModule.h"
#include "tools/PictureList.h"

#include <QGuiApplication>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>

namespace {

QPointer<wPicConverter>& Instance() {
    static QPointer<wPicConverter> instance;
    return instance;
}

} // namespace

wPicConverter* wPicConverter::instance(ProgramState& state,
                                       const std::function<QMenuBar*(QWidget*)>& menuBar) {
    if (!Instance())
        Instance() = new wPicConverter(state, menuBar);
    return Instance();
}

wPicConverter* wPicConverter::existing() {
    return Instance();
}

wPicConverter::wPicConverter(ProgramState& state, const std::function<QMenuBar*(QWidget*)>& menuBar)
    : QMainWindow(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                               Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint),
      state_(state) {
    setObjectName(QStringLiteral("wPicConverter"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(Strings::kPicToPdf());
    if (menuBar)
        setMenuBar(menuBar(this));
    KeyboardModifiers = [] { return QGuiApplication::queryKeyboardModifiers(); };
    CreateControls();
    // Not resizable: the window takes its content's size, menu bar included.
    adjustSize();
    setFixedSize(size());
    Event_Open();
    show();
}

wPicConverter::~wPicConverter() = default;

QTableWidget* wPicConverter::LBPictures() const {
    return lbPictures_;
}

QWidget* wPicConverter::PreviewCanvas() const {
    return previewCanvas_;
}

void wPicConverter::Event_Open() {
    UpdateAll();
    UpdateButtons();
}

void wPicConverter::UpdateAll() {
    PrefModule::UpdateBackDrop(this);
    PrefModule::UpdateControlInWindow(this);
}

void wPicConverter::setBackdrop(const QImage& backdrop) {
    backdrop_ = backdrop;
    content_->update();
}

void wPicConverter::UpdateButtons() {
    const bool selected = !lbPictures_->selectedItems().isEmpty();
    ccRemove_->Enable(selected);
    bConvert_->setEnabled(selected);
}
