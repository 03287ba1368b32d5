// SPDX-License-Identifier: GPL-3.0-or-later
// The table of the window's commands, and the menus, items and buttons made from it.
#include "ui/commands/command_index.h"

#include <QAbstractButton>
#include <QAction>
#include <QMenu>
#include <QMetaMethod>

#include <array>
#include <cstring>

namespace kavro::ui {

namespace {

// Each place's rows in the order they appear there; a place's rows of one owner stand together, in
// the order that owner adds them.
const std::array Commands = std::to_array<Command>({
    // The menu bar, left to right.
    {"MainMenu1", "N8", "Функции", "Ф", "CommandBar", nullptr, ""},
    {"MainMenu1", "OutputMenu", "Текст", "Т", "OutputActions", nullptr, ""},
    {"MainMenu1", "N1", "Проверка", "в", "CommandBar", nullptr, ""},
    {"MainMenu1", "N4", "Редактор", "Р", "CommandBar", nullptr, ""},
    {"MainMenu1", "AnalysisMenu", "Анализ", "А", "AnalysisMenu", nullptr, ""},
    {"MainMenu1", "HelpMenu", "Помощ", "П", "CommandBar", nullptr, ""},
    {"MainMenu1", "N6", "Автор", "о", "CommandBar", nullptr, ""},

    {"N8", "N9", "Статистика на числата", "С", "TForm1", "N9Click", "ReportFrequencies"},
    {"N8", "N10", "Статистика на числата сортирана", "р", "TForm1", "N10Click", "ReportSortedFrequencies"},
    {"N8", "N11", "Статистика Обща", "О", "TForm1", "N11Click", "ReportGeneralStatistics"},
    {"N8", "N12", "Търсене на Тегления", "Т", "TForm1", "N12Click", "SearchPanel, then SearchCombination"},
    {"N8", "N13", "Търсене на повтарящи се тегления", "п", "TForm1", "N13Click", "SearchRepeatedDrawings"},
    {"N8", "N14", "Покажи тегленията", "к", "TForm1", "N14Click",
     "YearPanel, then ReportYearDrawings or ReportYearFrequencies"},
    {"N8", nullptr, "", "", "TForm1", nullptr, ""},
    {"N8", "QuitAction", "Изход", "И", "TForm1", "QuitClick", "", "Ctrl+Q"},

    {"OutputMenu", "CopyAllItem", "Копирай всичко", "в", "OutputActions", "copyAll", "", "",
     QKeySequence::Copy},
    {"OutputMenu", "SaveTextItem", "Запиши като текст...", "З", "OutputActions", "saveAs", "SaveUserFile", "",
     QKeySequence::Save},
    {"OutputMenu", "SaveCsvItem", "Запиши като CSV...", "C", "OutputActions", "saveCsv", "SaveUserFile"},
    {"OutputMenu", "PrintItem", "Печат...", "П", "OutputActions", "print", "", "", QKeySequence::Print},
    {"OutputMenu", nullptr, "", "", "OutputArea", nullptr, ""},
    {"OutputMenu", "FindItem", "Търси...", "Т", "OutputArea", "openFind", "", "", QKeySequence::Find},
    {"OutputMenu", "FindNextItem", "Търси следващо", "л", "OutputArea", "findNext", "", "",
     QKeySequence::FindNext},
    {"OutputMenu", "FindPreviousItem", "Търси предишно", "е", "OutputArea", "findPrevious", "", "",
     QKeySequence::FindPrevious},

    // The output area's context menu; the items of "Текст" follow them there.
    {"LineViewMenu", "CopyItem", "Копирай", "К", "LineView", "copy", "", "", QKeySequence::Copy},
    {"LineViewMenu", "SelectAllItem", "Избери всичко", "ч", "LineView", "selectAll", "", "",
     QKeySequence::SelectAll},

    {"N1", "N2", "Проверка на числата", "П", "TForm1", "N2Click", "operatorHomePage"},
    {"N1", "N3", "Архив на стари тиражи", "А", "TForm1", "N3Click", "operatorArchivePage"},

    {"N4", "N5", "Редактор на архива", "Р", "TForm1", "N5Click", "EditorPanel, then EditorHelpText"},
    {"N4", "GoToDrawAction", "Към тираж...", "К", "TForm1", "GoToDrawClick", "EditorPanel::goToDraw",
     "Ctrl+G"},
    {"N4", "ImportResultsItem", "Импорт на резултати...", "И", "ExchangeActions", "importResults",
     "ImportResultFiles"},
    {"N4", "ExportCsvItem", "Експорт в CSV...", "Е", "ExchangeActions", "exportCsv", "saveCsvExport"},
    {"N4", "UpdateResultsItem", "Обнови резултатите...", "О", "UpdateAction", "updateResults",
     "UpdateResults"},

    {"AnalysisMenu", "CheckTicketAction", "Проверка на фиш", "ф", "AnalysisMenu", "openTicketPanel",
     "TicketCheckPanel, then CheckTickets"},
    {"AnalysisMenu", "RecentAction", "Последни тегления", "т", "AnalysisMenu", "showRecent", "RecentNumbers"},
    {"AnalysisMenu", "OverdueAction", "Изоставащи числа", "И", "AnalysisMenu", "showOverdue",
     "OverdueNumbers"},
    {"AnalysisMenu", "PairsAction", "Двойки числа", "Д", "AnalysisMenu", "showPairs", "PairCounts"},
    {"AnalysisMenu", "TripletsAction", "Тройки числа", "р", "AnalysisMenu", "showTriplets", "TopTriplets"},
    {"AnalysisMenu", "SharedAction", "Тегления с общи числа", "о", "AnalysisMenu", "openSharedPanel",
     "SharedNumbersPanel, then SharedNumbers"},
    {"AnalysisMenu", nullptr, "", "", "AnalysisMenu", nullptr, ""},
    {"AnalysisMenu", "OddsAction", "Шансове и печалби", "Ш", "AnalysisMenu", "showOdds",
     "OddsLines, LoadPrizeBook"},
    {"AnalysisMenu", "FairnessAction", "Честни ли са тегленията?", "Ч", "AnalysisMenu", "showFairness",
     "Fairness"},
    {"AnalysisMenu", "PatternsAction", "Разпределения", "а", "AnalysisMenu", "showPatterns", "Patterns"},
    {"AnalysisMenu", "StrategyAction", "Проверка на стратегия", "с", "AnalysisMenu", "openStrategyPanel",
     "StrategyPanel, then Backtest"},
    {"AnalysisMenu", nullptr, "", "", "AnalysisMenu", nullptr, ""},
    {"AnalysisMenu", "ChartAction", "Графика", "Г", "AnalysisMenu", "openChart",
     "ChartWindow, then NumberCounts, RecentNumbers or OverdueNumbers"},
    {"AnalysisMenu", nullptr, "", "", "AnalysisMenu", nullptr, ""},
    {"AnalysisMenu", "SystemsAction", "Системи...", "м", "AnalysisMenu", "openSystems",
     "SystemsDialog, then MakeWheel and CheckCovering"},
    {"AnalysisMenu", "GeneratorAction", "Генератор...", "н", "AnalysisMenu", "openGenerator",
     "GeneratorDialog, then GenerateTickets"},
    {"AnalysisMenu", nullptr, "", "", "MyTicketsAction", nullptr, ""},
    {"AnalysisMenu", "MyTicketsAction", "Моите фишове...", "в", "MyTicketsAction", "open",
     "MyTicketsDialog, then LoadTicketBook and CheckTicketBook"},

    {"HelpMenu", "ManualAction", "Ръководство", "Р", "TForm1", "ManualClick", "", "F1"},

    {"N6", "N7", "за Автора", "з", "TForm1", "N7Click", ""},

    // The tool bar, left to right; the selectors' captions are the games' labels.
    {"ToolBar1", "ToolButton1", "6/49", "", "TForm1", "ToolButton1Click", "SelectGame", "",
     QKeySequence::UnknownKey, "Игра 6/49: отчетите и търсенията са за нея"},
    {"ToolBar1", "ToolButton2", "6/42", "", "TForm1", "ToolButton2Click", "SelectGame", "",
     QKeySequence::UnknownKey, "Игра 6/42: отчетите и търсенията са за нея"},
    {"ToolBar1", "ToolButton3", "5/35", "", "TForm1", "ToolButton3Click", "SelectGame", "",
     QKeySequence::UnknownKey, "Игра 5/35: отчетите и търсенията са за нея"},
    {"ToolBar1", "ToolButton4", "", "", "CommandBar", nullptr, ""},
    {"ToolBar1", "ToolButton5", "Търсене", "", "TForm1", "N12Click", "SearchPanel, then SearchCombination",
     "", QKeySequence::UnknownKey, "Търсене на тегления с дадени числа"},
    {"ToolBar1", "ToolButton6", "Опитай", "", "TForm1", "ToolButton6Click", "TryRandomCombination", "",
     QKeySequence::UnknownKey, "Опитай случайна комбинация срещу архива"},
    {"ToolBar1", "UpdateResultsButton", "Обнови", "", "UpdateAction", "updateResults", "UpdateResults", "",
     QKeySequence::UnknownKey, "Обнови резултатите..."},
    {"ToolBar1", "MyTicketsButton", "Фишове", "", "MyTicketsAction", "open",
     "MyTicketsDialog, then LoadTicketBook and CheckTicketBook", "", QKeySequence::UnknownKey,
     "Моите фишове..."},
});

// A null on either side compares unequal, even null with null. This keeps strcmp from being handed
// a null pointer, and it means a separator row, whose name is nullptr, can't be reached by name.
bool same(const char* a, const char* b) { return a && b && std::strcmp(a, b) == 0; }

// The standard key wins over the row's own text, so a row that sets both gets only the desktop's
// binding. "Copy" is one such key: its sequence is whatever the platform uses, while the text
// form, as in "Ctrl+G", is the same everywhere.
QKeySequence shortcutOf(const Command& command) {
    if (command.standardKey != QKeySequence::UnknownKey)
        return QKeySequence(command.standardKey);
    // PortableText reads the table's English key names whatever language the desktop runs in. A
    // row without a shortcut yields an empty sequence, which leaves the action without one.
    return QKeySequence(QString::fromLatin1(command.shortcut), QKeySequence::PortableText);
}

// Runs `command`'s handler on `owner` when `signal` of `sender` comes.
void connectHandler(QObject* sender, const QMetaMethod& signal, const Command& command, QObject* owner) {
    // The lookup goes by name at run time, so renaming a slot without its row still compiles; it
    // shows only when the item is wired.
    const QMetaObject* meta = owner->metaObject();
    // The table holds the bare name and Qt indexes slots by signature, so "findNext" is looked up
    // as "findNext()". The method must be declared as a slot and be callable without arguments;
    // slots inherited from a base class are found too.
    const int slot = meta->indexOfSlot(QByteArray(command.handler).append("()").constData());
    // The assertion is gone in builds with QT_NO_DEBUG defined, so the test after it is still
    // needed: there, an item with an unknown handler appears but does nothing when chosen.
    Q_ASSERT_X(slot >= 0, command.name, "the command's handler is no slot of its owner");
    // The signals passed here, triggered(bool) and clicked(bool), carry an argument. Qt lets a
    // slot take fewer arguments than its signal, so the checked state is simply dropped.
    if (slot >= 0)
        QObject::connect(sender, signal, owner, meta->method(slot));
}

} // namespace

// The view points into the constant table, so it stays valid while the program runs and nothing is
// copied.
std::span<const Command> commandIndex() { return Commands; }

// Place and name are both needed: "N8" is a name in "MainMenu1" and also the place of its own
// items. The scan returns the first match, so a name must be unique within its place. The pointer
// leads into the constant table; callers don't free it.
const Command* findCommand(const char* place, const char* name) {
    for (const Command& command : Commands) {
        if (same(command.place, place) && same(command.name, name))
            return &command;
    }
    return nullptr;
}

// The search is case-sensitive and takes the first match, so the key must be written exactly as
// the letter stands in the caption. "Статистика Обща" with "О" becomes "Статистика &Обща", and
// "Проверка" with "в" becomes "Про&верка". A key that the caption lacks leaves it unmarked.
QString markedCaption(const Command& command) {
    QString caption = QString::fromUtf8(command.caption);
    const QString key = QString::fromUtf8(command.key);
    // An empty key must be ruled out before the search, because indexOf finds an empty string at
    // position 0 and the tool bar's captions would then all start with a mark.
    if (const qsizetype at = key.isEmpty() ? -1 : caption.indexOf(key); at >= 0)
        caption.insert(at, u'&');
    return caption;
}

// This has to yield exactly what the owner column holds, since addIndexedItems compares the two.
// For "kavro::ui::LineView" the last "::" is at 9, so the first 11 characters go and "LineView" is
// left; a class outside any namespace keeps its name. The name comes from the meta-object, so a
// subclass without Q_OBJECT reports its base class.
QByteArray ownerName(const QObject* object) {
    QByteArray name = object->metaObject()->className();
    if (const qsizetype colons = name.lastIndexOf("::"); colons >= 0)
        name.remove(0, colons + 2);
    return name;
}

// Only rows placed in "MainMenu1" are considered, so a menu such as "LineViewMenu", which has no
// row there, can't be made this way. The menu comes back empty; addIndexedItems fills it.
QMenu* createIndexedMenu(const char* name, QWidget* parent) {
    const Command* command = findCommand("MainMenu1", name);
    Q_ASSERT_X(command, name, "no such menu in the command index");
    // Where assertions are compiled out, an unknown name gives a menu with an empty title instead
    // of a null dereference.
    auto* menu = new QMenu(command ? markedCaption(*command) : QString(), parent);
    // addIndexedItems takes the place from this object name, so changing it would leave the menu
    // without its items.
    menu->setObjectName(QLatin1String(name));
    // The entry seen in the menu bar is the menu's action, a separate object, so it gets the name
    // as well and can be looked up by it.
    menu->menuAction()->setObjectName(QLatin1String(name));
    return menu;
}

// A menu shared by several owners takes one call for each, and the order of the calls decides the
// order on screen. For "OutputMenu", the call with OutputActions adds four items; the one with
// OutputArea then adds a separator and three more.
QList<QAction*> addIndexedItems(QMenu* menu, QObject* owner) {
    // Both byte arrays are kept in locals because the comparisons below use raw pointers into
    // them.
    const QByteArray place = menu->objectName().toLatin1();
    const QByteArray owning = ownerName(owner);
    QList<QAction*> added;
    for (const Command& command : Commands) {
        // Both must match: rows of the same place but another owner are left for that owner's
        // call, and their handlers would not be found on this object.
        if (!same(command.place, place.constData()) || !same(command.owner, owning.constData()))
            continue;
        // This comes before the rest because a separator has no handler to connect and may have no
        // name. It isn't part of the returned list either: for "N8" and TForm1, eight rows give
        // seven actions.
        if (command.isSeparator()) {
            menu->addSeparator();
            continue;
        }
        QAction* action = menu->addAction(markedCaption(command));
        action->setObjectName(QLatin1String(command.name));
        action->setShortcut(shortcutOf(command));
        // Choosing the item and pressing its shortcut both emit triggered, so one connection
        // serves both.
        connectHandler(action, QMetaMethod::fromSignal(&QAction::triggered), command, owner);
        added << action;
    }
    return added;
}

// The button must already carry its object name, because that is the key to its row. The row's
// owner column isn't compared here; the slot is looked up on the object passed in. Call it once
// for each button: a second call would connect again and run the handler twice for a click.
void connectIndexedButton(QAbstractButton* button, const char* place, QObject* owner) {
    const QByteArray name = button->objectName().toLatin1();
    const Command* command = findCommand(place, name.constData());
    Q_ASSERT_X(command, name.constData(), "no such button in the command index");
    // Without assertions, a button with no row keeps its text and stays unconnected.
    if (!command)
        return;
    button->setText(markedCaption(*command));
    button->setToolTip(QString::fromUtf8(command->tip));
    connectHandler(button, QMetaMethod::fromSignal(&QAbstractButton::clicked), *command, owner);
}

} // namespace kavro::ui
