// The main menu and the tool bar, from tables of captions and handlers.
#include "ui/shell/command_bar.h"

#include "ui/panels/panel_parts.h"
#include "ui/shell/icons.h"
#include "ui/shell/main_window.h"

#include <QAbstractButton>
#include <QAction>
#include <QButtonGroup>
#include <QMenuBar>
#include <QToolBar>
#include <QToolButton>

#include <vector>

namespace kavro::ui {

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
    const std::vector<Menu> menus = {
        {&functions,
         "N8",
         QStringLiteral("Функции"),
         {{"N9", QStringLiteral("Статистика на числата"), &TForm1::N9Click},
          {"N10", QStringLiteral("Статистика на числата сортирана"), &TForm1::N10Click},
          {"N11", QStringLiteral("Статистика Обща"), &TForm1::N11Click},
          {"N12", QStringLiteral("Търсене на Тегления"), &TForm1::N12Click},
          {"N13", QStringLiteral("Търсене на повтарящи се тегления"), &TForm1::N13Click},
          {"N14", QStringLiteral("Покажи тегленията"), &TForm1::N14Click}}},
        {&checkMenu_,
         "N1",
         QStringLiteral("Проверка"),
         {{"N2", QStringLiteral("Проверка на числата"), &TForm1::N2Click},
          {"N3", QStringLiteral("Архив на стари тиражи"), &TForm1::N3Click}}},
        {&editorMenu_,
         "N4",
         QStringLiteral("Редактор"),
         {{"N5", QStringLiteral("Редактор на архива"), &TForm1::N5Click},
          {"GoToDrawAction", QStringLiteral("Към тираж..."), &TForm1::GoToDrawClick,
           QKeySequence(Qt::CTRL | Qt::Key_G)}}},
        {&authorMenu_, "N6", QStringLiteral("Автор"), {{"N7", QStringLiteral("за Автора"), &TForm1::N7Click}}},
    };

    QMenuBar* bar = form->menuBar();
    bar->setObjectName(QStringLiteral("MainMenu1"));
    for (const Menu& menu : menus) {
        *menu.menu = bar->addMenu(menu.caption);
        (*menu.menu)->setObjectName(QLatin1String(menu.name));
        (*menu.menu)->menuAction()->setObjectName(QLatin1String(menu.name));
        for (const Item& item : menu.items) {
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

    auto toolButton = [toolBar](const char* name, const QString& caption, const QIcon& icon) {
        auto* button = new QToolButton(toolBar);
        button->setObjectName(QLatin1String(name));
        button->setText(caption);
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
        QToolButton* button = toolButton(info.SelectorButton, gameLabel(game), gameIcon(game));
        button->setCheckable(true);
        gameSelector_->addButton(button, gameIndex(game));
        connect(button, &QToolButton::clicked, form, handlers[gameIndex(game)]);
    }
    QAction* separator = toolBar->addSeparator();
    separator->setObjectName(QStringLiteral("ToolButton4"));
    QToolButton* search = toolButton("ToolButton5", QStringLiteral("Търсене"), toolPicture(ToolPicture::Search));
    QToolButton* tryButton = toolButton("ToolButton6", QStringLiteral("Опитай"), toolPicture(ToolPicture::Try));
    connect(search, &QToolButton::clicked, form, &TForm1::N12Click);
    connect(tryButton, &QToolButton::clicked, form, &TForm1::ToolButton6Click);
}

void CommandBar::showGame(GameKind game) { gameSelector_->button(gameIndex(game))->setChecked(true); }

} // namespace kavro::ui
