#pragma once

// The clickable icon part of a toolbar button container (CC1Button): a rounded
// body in BkColor with an icon or a short caption, a highlight while held and,
// for the stamp buttons, a menu zone right of x = 45 with a divider and a
// down-pointing glyph.
//
// A release inside raises Action with the container's caption lines joined. A
// press in the menu zone pops up the stamp presets, the preset in use checked,
// and raises ActionMenu with the ID and name of the preset chosen; a menu
// closed without a choice raises nothing. Presets are told apart by their ID,
// since two presets may share a name. Once the pop-up has closed the press is
// over: the button never stays highlighted after its menu.

#include "controls/ToolbarIconPart.h"

#include <QList>
#include <QString>

#include <functional>
#include <optional>

class CanvasButton : public ToolbarIconPart {
    Q_OBJECT

public:
    // One entry of the preset menu.
    struct PresetChoice {
        qint64 ID = 0;
        QString StampyName;
    };
    // The presets in library order and the ID of the preset in use.
    struct PresetList {
        QList<PresetChoice> presets;
        qint64 inUseID = 0;
    };
    using PresetSourceFn = std::function<PresetList()>;
    // Where every preset menu takes its entries from: the preset library
    // (StampyModule::LibraryPresetMenu) with the preset in use that the
    // application installs; tests install their own.
    static PresetSourceFn& PresetSource();

    // The width of the icon zone: the divider's x and the menu's boundary.
    static constexpr int kIconZone = kMenuFrom;

    explicit CanvasButton(QWidget* parent = nullptr);

    // Icon is drawn at its natural size (the layout assumes 20 pixels wide);
    // IconCaption is drawn when the button has neither icon nor menu.
    int YOffSet = 0;
    int XOffSet = 0;
    // Name and ID of the last preset chosen in the pop-up.
    QString TheSelectedMenu;
    qint64 TheSelectedID = 0;

    // Builds the preset menu, pops it up and waits until it closes; the chosen
    // preset's name, or an empty string without a menu or without a choice.
    QString ShowMenu();
    // Rebuilds the menu entries and the checked entry without showing them.
    void UpdateMenus();

    // The state of the current press, for the container and the tests.
    bool clickInMenuZone() const { return mClicInMenuZone; }
    const QList<PresetChoice>& menuEntries() const { return MyMenu; }
    int menuValue() const { return MyMenuValue; }

    void paintTo(QPainter& p, QSize size) const;

signals:
    // A release inside the button; the container's caption lines joined.
    void Action(const QString& captions);
    // A preset was chosen in the pop-up.
    void ActionMenu(qint64 presetId, const QString& presetName);

protected:
    void paintEvent(QPaintEvent* event) override;
    void pressBegun(int x) override;
    void menuPress() override;
    void released(QPoint pos) override;
    void endPress() override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void rebuildMenu();
    std::optional<PresetChoice> popUpPresets();
    QPoint menuScreenPosition() const;
    QString containerCaptions() const;
    void paintBody(QPainter& p, QSize size) const;
    void paintContent(QPainter& p, QSize size) const;

    bool mClicInMenuZone = false;
    QList<PresetChoice> MyMenu;
    int MyMenuValue = 0;
};
