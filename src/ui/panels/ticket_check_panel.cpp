// SPDX-License-Identifier: GPL-3.0-or-later
// The ticket check panel: reads a ticket or a file, and writes the check's lines or the problem.
#include "ui/panels/ticket_check_panel.h"

#include "analysis/analysis_csv.h"
#include "analysis/analysis_lines.h"
#include "ui/dialogs/file_dialog.h"
#include "ui/dialogs/message_box.h"
#include "ui/panels/panel_enter_key.h"
#include "ui/panels/panel_parts.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <algorithm>
#include <cmath>

namespace kavro::ui {

// Builds the ticket check panel and compares tickets with the selected game's drawings. A typed
// ticket and a file of tickets are read by different functions, but both end in check(), which
// writes the report; a refusal from either reader goes to output_ as an error line instead.
// check() counts the report's lines before making them, and a long report is shown whole only if
// the user agrees. Either way output_ also receives a source for the full CSV.
TicketCheckPanel::TicketCheckPanel(const RunState& state, Output output, QWidget* parent)
    : QFrame(parent), state_(state), output_(std::move(output)) {
    setUpPanel(this, "TicketPanel");
    connect(createCloseButton(this, "TicketPanelClose"), &QPushButton::clicked, this, &QFrame::hide);
    createRowLabel(this, QStringLiteral("Фиш:"), 30);
    numbers_ = new QLineEdit(this);
    numbers_->setObjectName(QStringLiteral("TicketNumbers"));
    numbers_->setPlaceholderText(QStringLiteral("числа, разделени със запетаи или интервали"));
    // Wide enough for its hint whole, in the desktop's font; the buttons follow it.
    const int hint = numbers_->fontMetrics().horizontalAdvance(numbers_->placeholderText());
    // The hint is measured in real pixels, but the layout is in unscaled ones that
    // keepControlsInView enlarges later, hence the division: a 434-pixel hint at scale 1.5 gives
    // 450 / 1.5 = 300, which grows back to 450. Rounding up keeps the hint from losing its last
    // pixel.
    const int width = std::max(260, int(std::ceil((hint + 16) / fontScale())));
    numbers_->setGeometry(64, 3, width, 21);
    const int right = numbers_->geometry().right();
    auto* check =
        createButton(this, "TicketCheckButton", QStringLiteral("Провери"), QRect(right + 9, 2, 75, 25));
    // The check button covers right + 9 to right + 83, so 92 leaves the same 8-pixel gap as the
    // one before it.
    auto* file =
        createButton(this, "TicketFileButton", QStringLiteral("Файл..."), QRect(right + 92, 2, 75, 25));
    connect(check, &QPushButton::clicked, this, &TicketCheckPanel::checkTyped);
    connect(file, &QPushButton::clicked, this, &TicketCheckPanel::checkFile);
    runCommandOnEnter(this, check);
    keepControlsInView(this);
}

void TicketCheckPanel::open() {
    show();
    numbers_->setFocus();
}

namespace {

QString problem(const QString& error) { return QStringLiteral("Грешка: ") + error; }

} // namespace

void TicketCheckPanel::checkTyped() {
    const TicketReading reading = ReadTicket(numbers_->text(), state_.SelectedGame);
    if (!reading.Refusal.isEmpty()) {
        output_(QStringList{problem(reading.Refusal)});
        return;
    }
    // An array of one lets a typed ticket take the same path as a file's; it outlives the call
    // that views it through a span.
    const NumberMask ticket[] = {reading.ticket};
    check(ticket);
}

void TicketCheckPanel::checkFile() {
    const QString path =
        FileDialog::openFile(window(), QStringLiteral("Файл с фишове"),
                             QStringLiteral("Текстови файлове (*.txt *.csv);;Всички файлове (*)"));
    // With an empty path nothing is checked and the output stays as it was.
    if (!path.isEmpty())
        checkPath(path);
}

void TicketCheckPanel::checkPath(const QString& path) {
    const TicketFileReading reading = ReadTicketFile(path, state_.SelectedGame);
    // One refusal stops the whole file: none of its tickets is checked.
    if (!reading.Refusal.isEmpty()) {
        output_(QStringList{problem(reading.Refusal)});
        return;
    }
    check(reading.tickets);
}

void TicketCheckPanel::check(std::span<const NumberMask> tickets) {
    const GameKind game = state_.SelectedGame;
    const AnalysisDrawings drawings = collectDrawings(state_.archive(game), game);
    const std::vector<TicketCheck> checks = CheckTickets(drawings, tickets);
    const qint64 lines = TicketCheckLineCount(game, checks);
    // Only a reference here, but the lambda below captures by value and so copies the GameArchive
    // itself, which keeps a later CSV in step with the drawings and checks of this run.
    const GameArchive& archive = state_.archive(game);
    // The whole check as CSV either way: a report too long to show can still be saved.
    CsvSource csv = [archive, drawings, checks] {
        return OutputLines(TicketCheckCsv(archive, drawings, checks, nullptr));
    };
    // Exactly 100000 lines are shown without a question, 100001 ask first. Any answer other than
    // Yes, not just No, leads to the summary.
    if (lines > TicketCheckLinesWithoutAsking &&
        MessageBox::question(window(), QStringLiteral("Проверка на фишове"),
                             QStringLiteral("Проверката ще изведе %1 реда, над %2. Да ги покаже ли?\n\n"
                                            "„Не“ показва само общия резултат.")
                                 .arg(lines)
                                 .arg(TicketCheckLinesWithoutAsking)) != QMessageBox::Yes) {
        // Declined, the long list still leaves its totals, and the CSV saves it whole.
        OutputLines shown = writtenLines(WriteTicketSummaryLines, drawings, checks);
        shown.append(QString());
        shown.append(QStringLiteral("Подробният отчет (%1 реда) не е показан; „Текст“ → „Запиши като CSV...“ "
                                    "записва всяко теглене с познати числа.")
                         .arg(lines));
        output_(std::move(shown), std::move(csv));
        return;
    }
    output_(writtenLines(WriteTicketCheckLines, archive, drawings, checks, nullptr), std::move(csv));
}

} // namespace kavro::ui
