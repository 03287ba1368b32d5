// SPDX-License-Identifier: GPL-3.0-or-later
// The window's output area: Memo1, the view of the report's lines, with its find bar under it and the
// "Текст" menu of commands on its text (copy, save, print, find).
#pragma once

#include "ui/output/output_lines.h"

#include <QWidget>

class QFrame;
class QLabel;
class QLineEdit;
class QMenu;

namespace kavro::ui {

class LineView;
class OutputActions;

class OutputArea : public QWidget {
    Q_OBJECT
public:
    // The menu's shortcuts work anywhere in `window`.
    OutputArea(QWidget* parent, QWidget* window);

    LineView* view() const { return view_; }
    OutputActions* actions() const { return actions_; }
    QMenu* menu() const;

    // New lines have no CSV form until one is offered.
    void showLines(OutputLines lines);

public slots:
    // Opens the find bar with the focus in its field.
    void openFind();
    void findNext();
    void findPrevious();
    void closeFind();

private:
    void find(bool backward);

    LineView* view_;
    OutputActions* actions_;
    QFrame* findBar_;
    QLineEdit* findField_;
    QLabel* findState_;
};

} // namespace kavro::ui
