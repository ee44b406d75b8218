#pragma once

// The About window: the product's name, its one-line description, the logo,
// the version of the running program and a link to the product's web site.
// Made hidden for each About command, which places it and shows it modally;
// a mouse press on the window or a loss of activation closes it, and it
// keeps nothing once closed.

#include <QDialog>
#include <QString>

class BetaCanvas;
class QLabel;
class QPaintEvent;
class stStaticURL;

class wAbout : public QDialog {
    Q_OBJECT

public:
    static constexpr QSize kSize{390, 400};
    // The product's web site: the address the link opens, a value of the
    // program itself (never read from outside), and the host it shows.
    static QString HomePageURL();
    static QString HomePageHost();

    // `version` is the running program's version as the program names it
    // ("2.1.2", or "2.1" when the third number is 0).
    explicit wAbout(const QString& version, QWidget* parent = nullptr);

    // ---- Controls
    QLabel* StaticText1 = nullptr;
    QWidget* PictAbout = nullptr;
    QLabel* StaticText4 = nullptr;
    stStaticURL* StHomePage = nullptr;
    QLabel* Label1 = nullptr;
    BetaCanvas* Canvas1 = nullptr;

    // Draws the logo, 128 x 128 whatever its own size.
    void PictAbout_Paint(QPaintEvent* event);

    void Event_Open();
    void Event_Deactivate();

protected:
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    void Layout();
    void CreateControls();

    QString version_;
    // A window manager may take the activation from a modal dialog while it
    // is being shown; only a loss after it was once active closes it.
    bool activated_ = false;
};
