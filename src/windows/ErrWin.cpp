/*
 * Builds the error report window and keeps at most one of it open. The constructor sets the window
 * up, then creates the controls, then runs Event_Open, which needs the table and the version label
 * to exist. The report's contents are not produced here: mErr::Display takes the window from
 * instance() and writes into its public controls. Closing the window deletes it, and SingleWindow
 * then makes a fresh one at the next request.
 */
#include "windows/ErrWin.h"

#include "common/L10n.h"
#include "controls/General_Utilities_Widgets.h"
#include "windows/SingleWindow.h"

#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTableWidget>

namespace {

// The size is in pixels because the controls have fixed pixel geometries; a point size would grow
// with the screen's resolution and could outgrow them.
QFont SystemFont(int pixels) {
    QFont font = QApplication::font();
    font.setPixelSize(pixels);
    return font;
}

} // namespace

ErrWin* ErrWin::instance() {
    // The constructor is private, so the window is made in a lambda inside this member, which has
    // access; SingleWindow calls it when no usable window is open, and shows the result.
    return SingleWindow<ErrWin>::instance([] { return new ErrWin; });
}

ErrWin* ErrWin::existing() {
    return SingleWindow<ErrWin>::existing();
}

QString ErrWin::kError(const QString& language) {
    return L10n::Text("ErrWin", "kError", "Error", language);
}

QString ErrWin::kErrorText(const QString& language) {
    return L10n::Text("ErrWin", "kErrorText",
                      "Oups, seems like something went wrong...\rCould you send our technical "
                      "staff the information below ( it has already beeen paste in the "
                      "clipboard ).",
                      language);
}

QString ErrWin::kStack(const QString& language) {
    return L10n::Text("ErrWin", "kStack", "Stack", language);
}

QString ErrWin::kObjects(const QString& language) {
    return L10n::Text("ErrWin", "kObjects", "Objects", language);
}

QString ErrWin::kVersion(const QString& language) {
    return L10n::Text("ErrWin", "kVersion", "Version", language);
}

QString ErrWin::kTotalMemoryUsed(const QString& language) {
    return L10n::Text("ErrWin", "kTotalMemoryUsed", "Total memory used : ", language);
}

ErrWin::ErrWin() {
    Layout();
    CreateControls();
    Event_Open();
}

void ErrWin::Layout() {
    setObjectName(QStringLiteral("ErrWin"));
    setAttribute(Qt::WA_DeleteOnClose);
    // CustomizeWindowHint switches off the default title bar set, so the buttons asked for are
    // close and minimize, without maximize.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint);
    setWindowTitle(kError());
    setMinimumSize(600, 600);
    setMaximumSize(32000, 32000);
    resize(600, 600);
}

void ErrWin::CreateControls() {
    // The text separates its lines with a carriage return, while the label breaks lines at a line
    // feed.
    StaticText2 = new QLabel(kErrorText().replace(QLatin1Char('\r'), QLatin1Char('\n')), this);
    StaticText2->setObjectName(QStringLiteral("StaticText2"));
    StaticText2->setGeometry(20, 14, 560, 43);
    StaticText2->setWordWrap(true);
    StaticText2->setFont(SystemFont(11));
    StaticText2->setStyleSheet(QStringLiteral("color: rgb(0, 0, 255)"));

    TabPanel1 = new QTabWidget(this);
    TabPanel1->setObjectName(QStringLiteral("TabPanel1"));
    TabPanel1->setGeometry(20, 62, 560, 518);
    // Both pages start without a parent; addTab makes them children of the tab widget, which
    // deletes them along with the controls placed on them.
    auto* stack = new QWidget;
    auto* objects = new QWidget;
    TabPanel1->addTab(stack, kStack());
    TabPanel1->addTab(objects, kObjects());

    Terror = new QPlainTextEdit(stack);
    Terror->setObjectName(QStringLiteral("Terror"));
    Terror->setReadOnly(true);
    Terror->setFont(SystemFont(11));
    // A stack frame stays on one line however long it is, and the view scrolls sideways instead.
    Terror->setLineWrapMode(QPlainTextEdit::NoWrap);
    Terror->setGeometry(20, 10, 512, 433);
    LabelVersion = new QLabel(kVersion(), stack);
    LabelVersion->setObjectName(QStringLiteral("LabelVersion"));
    LabelVersion->setGeometry(20, 455, 200, 20);
    LabelVersion->setFont(SystemFont(11));

    Listbox1 = new QTableWidget(0, 3, objects);
    Listbox1->setObjectName(QStringLiteral("Listbox1"));
    Listbox1->setGeometry(20, 10, 512, 433);
    Listbox1->setSelectionMode(QAbstractItemView::SingleSelection);
    Listbox1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Listbox1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Listbox1->verticalHeader()->hide();
    Listbox1->setFont(SystemFont(11));
    // This text stands until mErr::Display replaces it with the memory figure.
    StaticText1 = new QLabel(QStringLiteral("Sans_titre"), objects);
    StaticText1->setObjectName(QStringLiteral("StaticText1"));
    StaticText1->setGeometry(20, 455, 300, 20);
    StaticText1->setFont(SystemFont(11));
}

void ErrWin::Event_Open() {
    General_Utilities::Window_BackGroundColorOnWin32(this);
    Listbox1->setHorizontalHeaderLabels(
        {QStringLiteral("ObjectId"), QStringLiteral("ObjectClass"), QStringLiteral("ObjectRefs")});
    // mErr::Display's listing inserts a row and then fills its cells by row number; with sorting
    // on, the row could move between two cells.
    Listbox1->setSortingEnabled(false);
    // The first two columns take 25 and 55 percent, rounded down, and the last stretches over the
    // rest: a width of 510 gives 127 and 280, leaving 103.
    const int width = Listbox1->viewport()->width();
    Listbox1->setColumnWidth(0, width * 25 / 100);
    Listbox1->setColumnWidth(1, width * 55 / 100);
    Listbox1->horizontalHeader()->setStretchLastSection(true);
    Listbox1->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    LabelVersion->setText(kVersion() + QLatin1Char(' ') + QCoreApplication::applicationVersion());
}
