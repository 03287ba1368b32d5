// SPDX-License-Identifier: GPL-3.0-or-later
// The main menu and the tool bar, from tables of captions and handlers.
#include "ui/shell/command_bar.h"

#include "ui/panels/panel_parts.h"
#include "ui/shell/icons.h"
#include "ui/shell/main_window.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QShortcut>
#include <QStyle>
#include <QButtonGroup>
#include <QMenuBar>
#include <QToolBar>
#include <QToolButton>

#include <algorithm>
#include <vector>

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
        const auto first = std::find_if(menus.begin(), menus.end(), [](const QAction* menu) { return menu->isVisible(); });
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
            const bool inWindow = watched->isWidgetType() && static_cast<QWidget*>(watched)->window() == window_;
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
    struct Item {
        const char* name;
        QString caption;
        void (TForm1::*handler)();
        QKeySequence shortcut = {};
    };
    struct Menu {
        QMenu** menu;
        const char* name;
        QString caption;
        std::vector<Item> items;
    };
    QMenu* functions = nullptr;
    // Every caption has its access key, unique in its menu, so that each item is reached from the keyboard.
    const std::vector<Menu> menus = {
        {&functions,
         "N8",
         QStringLiteral("&Функции"),
         {{"N9", QStringLiteral("&Статистика на числата"), &TForm1::N9Click},
          {"N10", QStringLiteral("Статистика на числата со&ртирана"), &TForm1::N10Click},
          {"N11", QStringLiteral("Статистика &Обща"), &TForm1::N11Click},
          {"N12", QStringLiteral("&Търсене на Тегления"), &TForm1::N12Click},
          {"N13", QStringLiteral("Търсене на &повтарящи се тегления"), &TForm1::N13Click},
          {"N14", QStringLiteral("По&кажи тегленията"), &TForm1::N14Click},
          {nullptr, QString(), nullptr},
          {"QuitAction", QStringLiteral("&Изход"), &TForm1::QuitClick, QKeySequence(Qt::CTRL | Qt::Key_Q)}}},
        {&checkMenu_,
         "N1",
         QStringLiteral("Про&верка"),
         {{"N2", QStringLiteral("&Проверка на числата"), &TForm1::N2Click},
          {"N3", QStringLiteral("&Архив на стари тиражи"), &TForm1::N3Click}}},
        {&editorMenu_,
         "N4",
         QStringLiteral("&Редактор"),
         {{"N5", QStringLiteral("&Редактор на архива"), &TForm1::N5Click},
          {"GoToDrawAction", QStringLiteral("&Към тираж..."), &TForm1::GoToDrawClick,
           QKeySequence(Qt::CTRL | Qt::Key_G)}}},
        {&helpMenu_,
         "HelpMenu",
         QStringLiteral("&Помощ"),
         {{"ManualAction", QStringLiteral("&Ръководство"), &TForm1::ManualClick, QKeySequence(Qt::Key_F1)}}},
        {&authorMenu_, "N6", QStringLiteral("Авт&ор"), {{"N7", QStringLiteral("&за Автора"), &TForm1::N7Click}}},
    };

    QMenuBar* bar = form->menuBar();
    bar->setObjectName(QStringLiteral("MainMenu1"));
    new MenuBarKeys(bar, form);
    for (const Menu& menu : menus) {
        *menu.menu = bar->addMenu(menu.caption);
        (*menu.menu)->setObjectName(QLatin1String(menu.name));
        (*menu.menu)->menuAction()->setObjectName(QLatin1String(menu.name));
        for (const Item& item : menu.items) {
            if (!item.name) {
                (*menu.menu)->addSeparator();
                continue;
            }
            QAction* action = (*menu.menu)->addAction(item.caption);
            action->setObjectName(QLatin1String(item.name));
            action->setShortcut(item.shortcut);
            connect(action, &QAction::triggered, form, item.handler);
        }
    }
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

    auto toolButton = [toolBar](const char* name, const QString& caption, const QIcon& icon, const QString& tip) {
        auto* button = new QToolButton(toolBar);
        button->setObjectName(QLatin1String(name));
        button->setText(caption);
        button->setToolTip(tip);
        button->setIcon(icon);
        button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        button->setFixedSize(scaledToFont(QSize(51, 36)));
        button->setAutoRaise(true);
        toolBar->addWidget(button);
        return button;
    };

    gameSelector_ = new QButtonGroup(this);
    gameSelector_->setExclusive(true);
    const std::array<void (TForm1::*)(), GameCount> handlers = {
        &TForm1::ToolButton1Click, &TForm1::ToolButton2Click, &TForm1::ToolButton3Click};
    for (GameKind game : AllGames) {
        const GameInfo& info = gameInfo(game);
        QToolButton* button = toolButton(info.SelectorButton, gameLabel(game), gameIcon(game),
                                         QStringLiteral("Игра %1: отчетите и търсенията са за нея").arg(gameLabel(game)));
        button->setCheckable(true);
        // The selected game stands out on a light and a dark desktop alike: the desktop's own colours
        // for a selection, which it keeps readable, and not a raised edge that a dark theme hardly shows.
        button->setStyleSheet(QStringLiteral("QToolButton:checked { background-color: palette(highlight); "
                                             "color: palette(highlighted-text); border-radius: 3px; }"));
        gameSelector_->addButton(button, gameIndex(game));
        connect(button, &QToolButton::clicked, form, handlers[gameIndex(game)]);
    }
    QAction* separator = toolBar->addSeparator();
    separator->setObjectName(QStringLiteral("ToolButton4"));
    QToolButton* search = toolButton("ToolButton5", QStringLiteral("Търсене"), toolPicture(ToolPicture::Search),
                                      QStringLiteral("Търсене на тегления с дадени числа"));
    QToolButton* tryButton = toolButton("ToolButton6", QStringLiteral("Опитай"), toolPicture(ToolPicture::Try),
                                         QStringLiteral("Опитай случайна комбинация срещу архива"));
    connect(search, &QToolButton::clicked, form, &TForm1::N12Click);
    connect(tryButton, &QToolButton::clicked, form, &TForm1::ToolButton6Click);
}

void CommandBar::showGame(GameKind game) { gameSelector_->button(gameIndex(game))->setChecked(true); }

} // namespace kavro::ui
