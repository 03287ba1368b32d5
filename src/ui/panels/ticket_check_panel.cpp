// The ticket check panel: reads a ticket or a file, and writes the check's lines or the problem.
#include "ui/panels/ticket_check_panel.h"

#include "analysis/analysis_lines.h"
#include "ui/dialogs/file_dialog.h"
#include "ui/dialogs/message_box.h"
#include "ui/panels/panel_enter_key.h"
#include "ui/panels/panel_parts.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace kavro::ui {

TicketCheckPanel::TicketCheckPanel(const RunState& state, Output output, QWidget* parent)
    : QFrame(parent), state_(state), output_(std::move(output)) {
    setUpPanel(this, "TicketPanel");
    connect(createCloseButton(this, "TicketPanelClose"), &QPushButton::clicked, this, &QFrame::hide);
    auto* label = new QLabel(QStringLiteral("Фиш:"), this);
    label->move(30, 7);
    numbers_ = new QLineEdit(this);
    numbers_->setObjectName(QStringLiteral("TicketNumbers"));
    numbers_->setPlaceholderText(QStringLiteral("числа, разделени със запетаи или интервали"));
    numbers_->setGeometry(64, 3, 260, 21);
    auto* check = createButton(this, "TicketCheckButton", QStringLiteral("Провери"), QRect(332, 2, 75, 25));
    auto* file = createButton(this, "TicketFileButton", QStringLiteral("Файл..."), QRect(415, 2, 75, 25));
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
    if (!reading.error.isEmpty()) {
        output_(QStringList{problem(reading.error)});
        return;
    }
    const NumberMask ticket[] = {reading.ticket};
    check(ticket);
}

void TicketCheckPanel::checkFile() {
    const QString path =
        FileDialog::openFile(window(), QStringLiteral("Файл с фишове"),
                             QStringLiteral("Текстови файлове (*.txt *.csv);;Всички файлове (*)"));
    if (path.isEmpty())
        return;
    const TicketFileReading reading = ReadTicketFile(path, state_.SelectedGame);
    if (!reading.error.isEmpty()) {
        output_(QStringList{problem(reading.error)});
        return;
    }
    check(reading.tickets);
}

void TicketCheckPanel::check(std::span<const NumberMask> tickets) {
    const GameKind game = state_.SelectedGame;
    const AnalysisDrawings drawings = collectDrawings(state_.archive(game), game);
    const std::vector<TicketCheck> checks = CheckTickets(drawings, tickets);
    const qint64 lines = TicketCheckLineCount(game, checks);
    // Declined, the long list still leaves its totals.
    if (lines > TicketCheckLinesWithoutAsking &&
        MessageBox::question(window(), QStringLiteral("Проверка на фишове"),
                             QStringLiteral("Проверката ще изведе %1 реда, над %2. Да ги покаже ли?")
                                 .arg(lines)
                                 .arg(TicketCheckLinesWithoutAsking)) != QMessageBox::Yes) {
        output_(writtenLines(WriteTicketSummaryLines, drawings, checks));
        return;
    }
    output_(writtenLines(WriteTicketCheckLines, state_.archive(game), drawings, checks));
}

} // namespace kavro::ui
