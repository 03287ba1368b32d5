// SPDX-License-Identifier: GPL-3.0-or-later
// The bottom panel of the ticket check: the ticket's numbers typed in a field, or a file of tickets.
#pragma once

#include "archive/drawing_masks.h"
#include "session/run_state.h"
#include "ui/output/output_lines.h"

#include <QFrame>
#include <QStringList>

#include <functional>
#include <span>

class QLineEdit;
class QPushButton;

namespace kavro::ui {

// A check that would write more lines than this into the output area asks first.
inline constexpr qint64 TicketCheckLinesWithoutAsking = 100000;

class TicketCheckPanel : public QFrame {
    Q_OBJECT
public:
    using Output = AnalysisOutput;

    TicketCheckPanel(const RunState& state, Output output, QWidget* parent);

    // Shows the panel with the focus in its field.
    void open();

public slots:
    // Checks the typed ticket against the selected game's drawings.
    void checkTyped();
    // Asks for a file of tickets and checks each.
    void checkFile();
    // Checks each ticket of the file at `path`.
    void checkPath(const QString& path);

public:
    // Checks the tickets and writes the lines, after asking when they are many.
    void check(std::span<const NumberMask> tickets);

private:
    const RunState& state_;
    Output output_;
    QLineEdit* numbers_ = nullptr;
};

} // namespace kavro::ui
