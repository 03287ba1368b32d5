// SPDX-License-Identifier: GPL-3.0-or-later
// Every command of the window's menus and tool bar in one table, and the one way of making menus,
// items and buttons from it: a caption found on screen greps to its row, which names its handler.
#pragma once

#include <QKeySequence>
#include <QList>
#include <QString>

#include <span>

class QAbstractButton;
class QAction;
class QMenu;
class QObject;
class QWidget;

namespace kavro::ui {

struct Command {
    const char* place;         // the objectName of the menu bar, menu or tool bar it sits in
    const char* name;          // its objectName; nullptr for a separator that needs none
    const char* caption;       // as the player reads it, without the access key's mark; "" for a separator
    const char* key;           // the access key: the caption's first such letter is marked; "" for none
    const char* owner;         // the class whose slot runs it (or, for a menu, that builds it)
    const char* handler;       // that slot, taking no argument; nullptr for a menu, which only opens
    const char* core;          // what the handler calls below the window, for the reader; "" for nothing
    const char* shortcut = ""; // in portable text, "" for none
    QKeySequence::StandardKey standardKey = QKeySequence::UnknownKey; // the desktop's own, where it has one
    const char* tip = "";                                             // a tool button's tool tip

    bool isSeparator() const { return !handler && !*caption; }
};

// The whole table, in the order the items appear in their places.
std::span<const Command> commandIndex();

// The row named `name` in `place`; nullptr where there is none.
const Command* findCommand(const char* place, const char* name);

// The caption with its access key marked, as Qt shows it ("Систе&ми...").
QString markedCaption(const Command& command);

// A menu named `name` from its row in "MainMenu1", owned by `parent`; the caller places it.
QMenu* createIndexedMenu(const char* name, QWidget* parent);

// Adds to `menu` every item of its place that `owner`'s class runs, in the table's order, each wired to
// its handler on `owner`, and returns them.
QList<QAction*> addIndexedItems(QMenu* menu, QObject* owner);

// Wires `button` (named after its row in `place`) to its handler on `owner`, and gives it its caption
// and tool tip.
void connectIndexedButton(QAbstractButton* button, const char* place, QObject* owner);

// The class name the table uses for `object`: its own, without the namespace.
QByteArray ownerName(const QObject* object);

} // namespace kavro::ui
