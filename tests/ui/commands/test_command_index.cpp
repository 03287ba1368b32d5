// SPDX-License-Identifier: GPL-3.0-or-later
// The command index: every row's handler is a slot of its owner, each menu's captions and access keys
// are its own, and the window's menus and tool bar are the index's rows, in its order.
#include "support/main_window_fixture.h"
#include "ui/commands/command_index.h"
#include "ui/output/line_view.h"
#include "ui/output/output_actions.h"
#include "ui/output/output_area.h"
#include "ui/shell/analysis_menu.h"
#include "ui/shell/exchange_actions.h"
#include "ui/shell/my_tickets.h"
#include "ui/shell/update_action.h"

#include <QMenuBar>
#include <QTest>
#include <QToolBar>

#include <map>
#include <set>

using namespace kavro;
using namespace kavro::test;
using namespace kavro::ui;

namespace {

// The classes whose slots the index names.
const std::map<QByteArray, const QMetaObject*> Owners = {
    {"TForm1", &TForm1::staticMetaObject},
    {"AnalysisMenu", &AnalysisMenu::staticMetaObject},
    {"ExchangeActions", &ExchangeActions::staticMetaObject},
    {"UpdateAction", &UpdateAction::staticMetaObject},
    {"MyTicketsAction", &MyTicketsAction::staticMetaObject},
    {"OutputActions", &OutputActions::staticMetaObject},
    {"OutputArea", &OutputArea::staticMetaObject},
    {"LineView", &LineView::staticMetaObject},
};

// A place's items as "objectName text", a separator as "-".
QStringList shownItems(const QList<QAction*>& actions) {
    QStringList items;
    for (const QAction* action : actions)
        items << (action->isSeparator() && action->objectName().isEmpty()
                      ? QStringLiteral("-")
                      : action->objectName() + u' ' + action->text());
    return items;
}

} // namespace

class TestCommandIndex : public QObject, protected MainWindowFixture {
    Q_OBJECT

private slots:
    void everyHandlerIsASlotOfItsOwner() {
        for (const Command& command : commandIndex()) {
            if (!command.handler)
                continue;
            const auto owner = Owners.find(command.owner);
            QVERIFY2(owner != Owners.end(), command.owner);
            const QByteArray slot = QByteArray(command.handler) + "()";
            QVERIFY2(
                owner->second->indexOfSlot(slot.constData()) >= 0,
                qPrintable(QStringLiteral("%1: %2::%3").arg(command.name, command.owner, command.handler)));
        }
        // The selectors read as the games' labels.
        for (GameKind game : AllGames) {
            const Command* selector = findCommand("ToolBar1", gameInfo(game).SelectorButton);
            QVERIFY(selector);
            QCOMPARE(QString::fromUtf8(selector->caption), gameLabel(game));
        }
    }

    // In each menu no caption repeats and every item has an access key of its own, a letter of its
    // caption; on the tool bar no caption repeats.
    void captionsAndKeysAreUniqueInTheirPlace() {
        std::map<QByteArray, std::set<QString>> captions, keys;
        for (const Command& command : commandIndex()) {
            if (command.isSeparator())
                continue;
            const QString caption = QString::fromUtf8(command.caption);
            const QString where = QStringLiteral("%1 in %2").arg(caption, command.place);
            QVERIFY2(captions[command.place].insert(caption).second, qPrintable(where + ": caption repeats"));
            if (QByteArray(command.place) == "ToolBar1")
                continue;
            const QString key = QString::fromUtf8(command.key);
            QVERIFY2(key.size() == 1 && caption.contains(key), qPrintable(where + ": no access key"));
            QVERIFY2(keys[command.place].insert(key.toLower()).second, qPrintable(where + ": key repeats"));
        }
    }

    void theWindowIsBuiltFromTheIndex() {
        setUpFolder();
        openWindow();
        std::map<QByteArray, QStringList> indexed;
        for (const Command& command : commandIndex()) {
            indexed[command.place] << (command.isSeparator() && !command.name
                                           ? QStringLiteral("-")
                                           : QString::fromLatin1(command.name) + u' ' +
                                                 markedCaption(command));
        }
        indexed.erase("LineViewMenu"); // made at each right click; the output area's test reads it
        for (const auto& [place, items] : indexed) {
            QList<QAction*> actions;
            if (place == "MainMenu1") {
                actions = window_->menuBar()->actions();
            } else if (place == "ToolBar1") {
                for (QAction* action : find<QToolBar>("ToolBar1")->actions()) {
                    // A button stands in its action's place; the separator is named itself.
                    if (QWidget* button = find<QToolBar>("ToolBar1")->widgetForAction(action);
                        button && !action->isSeparator()) {
                        auto* shown = new QAction(button->property("text").toString(), button);
                        shown->setObjectName(button->objectName());
                        actions << shown;
                    } else {
                        actions << action;
                    }
                }
            } else {
                actions = find<QMenu>(place.constData())->actions();
            }
            QCOMPARE(shownItems(actions), items);
        }
        closeWindow();
    }
};

QTEST_MAIN(TestCommandIndex)

#include "test_command_index.moc"
