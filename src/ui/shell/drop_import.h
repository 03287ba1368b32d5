// SPDX-License-Identifier: GPL-3.0-or-later
// Files dropped on the window: result files imported after the same question as the menu's import, each
// into the game its name says (642_2012.txt into 6/42), else into the selected game; a list of tickets
// (lines of numbers only, in a file whose name names no game) is offered to the ticket check. What is
// dropped is taken up once the drop has ended, so that no question holds up the file manager.
#pragma once

#include <QList>
#include <QObject>
#include <QStringList>
#include <QUrl>

#include <functional>

class QWidget;

namespace kavro::ui {

class ExchangeActions;

class DropImport : public QObject {
    Q_OBJECT
public:
    using TicketCheck = std::function<void(const QString& path)>;

    // Takes the drops of `window` and of every control in it that takes drops of its own, and imports
    // through the window's ExchangeActions; a ticket list goes to `checkTickets`.
    DropImport(QWidget* window, TicketCheck checkTickets);

    // Takes up the local files among `urls`: ticket lists first, as the user answers, then the imports.
    void takeDropped(const QList<QUrl>& urls);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    ExchangeActions* import_;
    TicketCheck checkTickets_;
};

} // namespace kavro::ui
