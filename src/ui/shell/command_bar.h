// SPDX-License-Identifier: GPL-3.0-or-later
// The window's commands: the main menu with its items and the tool bar with the game selector, each
// item and button made from its row of the command index and wired to its handler in the main window.
#pragma once

#include "archive/game_info.h"

#include <QObject>

#include <QSize>

class QButtonGroup;
class QIcon;
class QMenu;
class QToolBar;
class QToolButton;

namespace kavro::ui {

class TForm1;

class CommandBar : public QObject {
    Q_OBJECT
public:
    // Builds the menus and the tool bar into `form`.
    explicit CommandBar(TForm1* form);

    QMenu* checkMenu() const { return checkMenu_; }   // N1 "Проверка"
    QMenu* editorMenu() const { return editorMenu_; } // N4 "Редактор"
    QMenu* helpMenu() const { return helpMenu_; }     // "Помощ"
    QMenu* authorMenu() const { return authorMenu_; } // N6 "Автор"
    QToolBar* toolBar() const { return toolBar_; }    // ToolBar1

    // Puts down the selector button of `game`.
    void showGame(GameKind game);

private:
    void createMenus(TForm1* form);
    void createToolBar(TForm1* form);

    QMenu* checkMenu_ = nullptr;
    QMenu* editorMenu_ = nullptr;
    QMenu* helpMenu_ = nullptr;
    QMenu* authorMenu_ = nullptr;
    QToolBar* toolBar_ = nullptr;
    QButtonGroup* gameSelector_ = nullptr;
};

// The tool bar's button `name`, from its row in the command index: caption under the icon, sized to the
// desktop's font from `size` (for an 11-pixel font), wired to its handler on `owner`.
QToolButton* addToolCommand(QToolBar* toolBar, const char* name, QObject* owner, const QIcon& icon,
                            QSize size = QSize(51, 36));

} // namespace kavro::ui
