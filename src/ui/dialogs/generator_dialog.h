// SPDX-License-Identifier: GPL-3.0-or-later
// The "Генератор" dialog: how many random tickets, and the filters they must pass.
#pragma once

#include "archive/game_info.h"
#include "systems/ticket_generator.h"

#include <QDialog>
#include <QStringList>

#include <functional>
#include <optional>

class QLineEdit;
class QSpinBox;

namespace kavro::ui {

class GeneratorDialog : public QDialog {
    Q_OBJECT
public:
    using Output = std::function<void(const QStringList&)>;

    GeneratorDialog(GameKind game, Output output, QWidget* parent);

public slots:
    // Generates and shows the tickets, or tells what is wrong with the filters.
    void generate();

private:
    // The filters as typed; nullopt after telling the user what is wrong.
    std::optional<TicketFilters> readFilters();

    GameKind game_;
    Output output_;
    QSpinBox* count_;
    QLineEdit* odd_;
    QLineEdit* low_;
    QLineEdit* sum_;
    QLineEdit* consecutive_;
    QLineEdit* include_;
    QLineEdit* exclude_;
};

} // namespace kavro::ui
