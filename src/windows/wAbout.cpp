/*
 * Builds the About dialog with its fixed layout, fills in the version and the link, and closes it
 * on a mouse press or when it loses activation. The constructor stores the version first, then
 * runs Layout, CreateControls and Event_Open in that order, because Event_Open writes into
 * controls that must already exist. The logo has no widget class of its own: the dialog filters
 * the paint events of a plain child widget and draws there.
 */
#include "windows/wAbout.h"

#include "common/BuildingOptions.h"
#include "common/PictureResources.h"
#include "common/Strings.h"
#include "controls/BetaCanvas.h"
#include "controls/stStaticURL.h"

#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QPaintEvent>
#include <QPainter>
#include <QUrl>

namespace {

QFont SystemFont(int size, bool bold = false) {
    QFont font = QApplication::font();
    font.setPixelSize(size);
    font.setBold(bold);
    return font;
}

// Plain text format keeps the label from reading its text as markup, and the text colour is set to
// black whatever the application's palette says.
QLabel* MakeLabel(const char* name, const QRect& geometry, const QFont& font, QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setObjectName(QLatin1String(name));
    label->setGeometry(geometry);
    label->setFont(font);
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, Qt::black);
    label->setPalette(palette);
    return label;
}

} // namespace

QString wAbout::HomePageURL() {
    return QStringLiteral("https://www.corvelle.com/");
}

QString wAbout::HomePageHost() {
    // Derived from the full address, so the text shown and the target of the link cannot drift
    // apart.
    return QUrl(HomePageURL()).host();
}

wAbout::wAbout(const QString& version, QWidget* parent) : QDialog(parent), version_(version) {
    Layout();
    CreateControls();
    Event_Open();
}

void wAbout::Layout() {
    setObjectName(QStringLiteral("wAbout"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint);
    setWindowTitle(BuildingOptions::kAboutMarquillo());
    setModal(true);
    setMinimumSize(64, 64);
    setMaximumSize(32000, 32000);
    resize(kSize);
}

void wAbout::CreateControls() {
    StaticText1 = MakeLabel("StaticText1", QRect(65, 14, 260, 20), SystemFont(14, true), this);
    StaticText1->setText(QStringLiteral("Marquillo"));
    PictAbout = new QWidget(this);
    PictAbout->setObjectName(QStringLiteral("PictAbout"));
    PictAbout->setGeometry(131, 88, 128, 128);
    PictAbout->setFocusPolicy(Qt::NoFocus);
    // The logo is painted by a handler bound to this one canvas.
    PictAbout->installEventFilter(this);
    StaticText4 = MakeLabel("StaticText4", QRect(65, 228, 260, 20), SystemFont(11), this);
    // Only the word itself for now; Event_Open adds the number.
    StaticText4->setText(Strings::kVersion());
    StHomePage = new stStaticURL(this);
    StHomePage->setObjectName(QStringLiteral("StHomePage"));
    StHomePage->setGeometry(65, 335, 260, 13);
    QFont linkFont = SystemFont(11);
    linkFont.setUnderline(true);
    StHomePage->setFont(linkFont);
    StHomePage->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    Label1 = MakeLabel("Label1", QRect(65, 42, 260, 37), SystemFont(12, true), this);
    Label1->setWordWrap(true);
    // The description marks its line breaks with a carriage return, which the label needs as a
    // line feed.
    Label1->setText(Strings::kMarquilloDescription().replace(QLatin1Char('\r'), QLatin1Char('\n')));
    Canvas1 = new BetaCanvas(this);
    Canvas1->setObjectName(QStringLiteral("Canvas1"));
    Canvas1->setGeometry(131, 63, 128, 25);
}

void wAbout::Event_Open() {
    // Version "2.1.2" is shown after the translated word and a space, followed by two spaces and
    // "64 bits".
    StaticText4->setText(Strings::kVersion() + QLatin1Char(' ') + version_ +
                         QStringLiteral("  64 bits"));
    StHomePage->setText(HomePageHost());
    StHomePage->URL = HomePageURL();
}

bool wAbout::eventFilter(QObject* watched, QEvent* event) {
    // Qt allows painting on a widget only while its paint event is being delivered, and the filter
    // runs within that delivery. Returning true ends the event here, so the widget's own paint
    // handler does not run.
    if (watched == PictAbout && event->type() == QEvent::Paint) {
        PictAbout_Paint(static_cast<QPaintEvent*>(event));
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void wAbout::PictAbout_Paint(QPaintEvent*) {
    QPainter painter(PictAbout);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // The target rectangle fixes the size, so an image of other dimensions is scaled to 128 x 128,
    // smoothly because of the render hint.
    painter.drawImage(QRect(0, 0, 128, 128), Pictures::Marquillo128());
}

void wAbout::mousePressEvent(QMouseEvent* event) {
    // A press on the link is the link's own; any other press on the window
    // closes it, and is not claimed.
    QDialog::mousePressEvent(event);
    close();
}

void wAbout::changeEvent(QEvent* event) {
    QDialog::changeEvent(event);
    // Font, palette, title and other changes arrive through this handler too, some already during
    // construction; they must not touch the activation state.
    if (event->type() != QEvent::ActivationChange)
        return;
    // A notice that arrives while the window has not yet been active changes nothing. The first
    // activation sets the flag, and the next loss closes the dialog.
    if (isActiveWindow())
        activated_ = true;
    else if (activated_)
        Event_Deactivate();
}

void wAbout::Event_Deactivate() {
    close();
}
