// The bottom panel of the ticket check: the ticket's numbers typed in a field, or a file of tickets.
#pragma once

#include "session/run_state.h"
#include "ui/output_lines.h"

#include <QFrame>
#include <QStringList>

#include <functional>

class QLineEdit;
class QPushButton;

namespace kavro::ui {

class TicketCheckPanel : public QFrame {
    Q_OBJECT
public:
    using Output = std::function<void(OutputLines)>;

    TicketCheckPanel(const RunState& state, Output output, QWidget* parent);

    // Shows the panel with the focus in its field.
    void open();

public slots:
    // Checks the typed ticket against the selected game's drawings.
    void checkTyped();
    // Asks for a file of tickets and checks each.
    void checkFile();

private:
    const RunState& state_;
    Output output_;
    QLineEdit* numbers_ = nullptr;
};

} // namespace kavro::ui
