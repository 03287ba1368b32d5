// SPDX-License-Identifier: GPL-3.0-or-later
// The main menu and the tool bar, made from the command index.
#include "ui/shell/command_bar.h"

#include "ui/commands/command_index.h"
#include "ui/panels/panel_parts.h"
#include "ui/shell/icons.h"
#include "ui/shell/main_window.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QKeyEvent>
#include <QMenuBar>
#include <QShortcut>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>

#include <algorithm>

namespace kavro::ui {

namespace {

// Alt pressed and let go alone, or F10, opens the first menu, where the arrow keys go on: styles whose
// menu bar does not take Alt itself leave a keyboard user no other way into the menus.
class MenuBarKeys : public QObject {
public:
    MenuBarKeys(QMenuBar* bar, QWidget* window) : QObject(bar), bar_(bar), window_(window) {
        auto* f10 = new QShortcut(QKeySequence(Qt::Key_F10), window);
        f10->setObjectName(QStringLiteral("MenuBarShortcut"));
        connect(f10, &QShortcut::activated, this, &MenuBarKeys::openMenus);
        if (!bar->style()->styleHint(QStyle::SH_MenuBar_AltKeyNavigation, nullptr, bar))
            qApp->installEventFilter(this);
    }

    void openMenus() {
        const QList<QAction*> menus = bar_->actions();
        const auto first =
            std::find_if(menus.begin(), menus.end(), [](const QAction* menu) { return menu->isVisible(); });
        if (first != menus.end())
            bar_->setActiveAction(*first);
    }

protected:
    // An event passes the filter once for each widget it is offered to on its way up: only Alt's release
    // after its press with nothing between opens the menus, and only once.
    bool eventFilter(QObject* watched, QEvent* event) override {
        switch (event->type()) {
        case QEvent::KeyPress: {
            const auto* key = static_cast<const QKeyEvent*>(event);
            const bool inWindow =
                watched->isWidgetType() && static_cast<QWidget*>(watched)->window() == window_;
            altAlone_ = inWindow && key->key() == Qt::Key_Alt && !key->isAutoRepeat() &&
                        (key->modifiers() & ~Qt::AltModifier) == Qt::NoModifier &&
                        !QApplication::activePopupWidget();
            break;
        }
        case QEvent::ShortcutOverride: // a shortcut with Alt (an access key) may take the press itself
            if (static_cast<const QKeyEvent*>(event)->key() != Qt::Key_Alt)
                altAlone_ = false;
            break;
        case QEvent::KeyRelease:
            if (altAlone_ && static_cast<const QKeyEvent*>(event)->key() == Qt::Key_Alt) {
                altAlone_ = false;
                if (!QApplication::activePopupWidget())
                    openMenus();
            }
            break;
        case QEvent::MouseButtonPress:
        case QEvent::Wheel:
        case QEvent::WindowDeactivate:
            altAlone_ = false;
            break;
        default:
            break;
        }
        return false;
    }

private:
    QMenuBar* bar_;
    QWidget* window_;
    bool altAlone_ = false;
};

} // namespace

CommandBar::CommandBar(TForm1* form) : QObject(form) {
    createMenus(form);
    createToolBar(form);
}

void CommandBar::createMenus(TForm1* form) {
    QMenuBar* bar = form->menuBar();
    bar->setObjectName(QStringLiteral("MainMenu1"));
    new MenuBarKeys(bar, form);
    const auto addMenu = [bar, form](const char* name) {
        QMenu* menu = createIndexedMenu(name, bar);
        bar->addMenu(menu);
        addIndexedItems(menu, form);
        return menu;
    };
    addMenu("N8");
    checkMenu_ = addMenu("N1");
    editorMenu_ = addMenu("N4");
    helpMenu_ = addMenu("HelpMenu");
    authorMenu_ = addMenu("N6");
}

void CommandBar::createToolBar(TForm1* form) {
    toolBar_ = form->addToolBar(QString());
    QToolBar* toolBar = toolBar_;
    toolBar->setObjectName(QStringLiteral("ToolBar1"));
    toolBar->setMovable(false);
    toolBar->setFloatable(false);
    toolBar->toggleViewAction()->setVisible(false);
    toolBar->setIconSize(QSize(16, 16));
    toolBar->setFixedHeight(scaledToFont(40));

    gameSelector_ = new QButtonGroup(this);
    gameSelector_->setExclusive(true);
    for (GameKind game : AllGames) {
        QToolButton* button = addToolCommand(toolBar, gameInfo(game).SelectorButton, form, gameIcon(game));
        button->setCheckable(true);
        // The selected game stands out on a light and a dark desktop alike: the desktop's own colours
        // for a selection, which it keeps readable, and not a raised edge that a dark theme hardly shows.
        button->setStyleSheet(QStringLiteral("QToolButton:checked { background-color: palette(highlight); "
                                             "color: palette(highlighted-text); border-radius: 3px; }"));
        gameSelector_->addButton(button, gameIndex(game));
    }
    QAction* separator = toolBar->addSeparator();
    separator->setObjectName(QStringLiteral("ToolButton4"));
    addToolCommand(toolBar, "ToolButton5", form, toolPicture(ToolPicture::Search));
    addToolCommand(toolBar, "ToolButton6", form, toolPicture(ToolPicture::Try));
}

QToolButton* addToolCommand(QToolBar* toolBar, const char* name, QObject* owner, const QIcon& icon,
                            QSize size) {
    auto* button = new QToolButton(toolBar);
    button->setObjectName(QLatin1String(name));
    connectIndexedButton(button, "ToolBar1", owner);
    button->setIcon(icon);
    button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    button->setFixedSize(scaledToFont(size));
    button->setAutoRaise(true);
    toolBar->addWidget(button);
    return button;
}

void CommandBar::showGame(GameKind game) { gameSelector_->button(gameIndex(game))->setChecked(true); }

} // namespace kavro::ui
