// SPDX-License-Identifier: GPL-3.0-or-later
// The filters are typed as kavro-cli takes them: a range "A-B" (or one value), numbers separated by
// commas or blanks; an empty field filters nothing.
#include "ui/dialogs/generator_dialog.h"

#include "analysis/line_writer.h"
#include "analysis/ticket_pattern.h"
#include "archive/counted_words.h"
#include "archive/decimal_text.h"
#include "systems/system_lines.h"
#include "ui/dialogs/message_box.h"

#include <QBoxLayout>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSpinBox>

#include <random>

namespace kavro::ui {

namespace {

// Turns the typed filters into a TicketFilters, has the wanted number of random tickets generated
// and hands their lines to the output callback. generate runs on the start button: readFilters
// parses the fields and reports the first thing wrong in a message box, which leaves the dialog
// open for a correction. The dialog closes after a success, once the output has been given the
// lines. Both steps use game_ for the limits on numbers.
constexpr int MostTickets = 1000;

// Made without a parent; the form takes it in, and the dialog's layout then makes the dialog its
// owner.
QLineEdit* field(const char* name, const QString& hint) {
    auto* edit = new QLineEdit;
    edit->setObjectName(QLatin1String(name));
    edit->setPlaceholderText(hint);
    return edit;
}

} // namespace

GeneratorDialog::GeneratorDialog(GameKind game, Output output, QWidget* parent)
    : QDialog(parent), game_(game), output_(std::move(output)) {
    setObjectName(QStringLiteral("GeneratorDialog"));
    setWindowTitle(QStringLiteral("Генератор %1").arg(gameLabel(game)));
    // Closing deletes the dialog, so it must be created with new; accept and reject both count as
    // closing.
    setAttribute(Qt::WA_DeleteOnClose);
    count_ = new QSpinBox;
    count_->setObjectName(QStringLiteral("GeneratorCount"));
    count_->setRange(1, MostTickets);
    count_->setValue(5);
    const QString range = QStringLiteral("от-до, напр. 2-4");
    odd_ = field("GeneratorOdd", range);
    low_ = field("GeneratorLow", range);
    sum_ = field("GeneratorSum", range);
    consecutive_ = field("GeneratorConsecutive", range);
    include_ = field("GeneratorInclude", QStringLiteral("числа, напр. 7, 13"));
    exclude_ = field("GeneratorExclude", QStringLiteral("числа, напр. 1, 2"));
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Брой фишове:"), count_);
    form->addRow(QStringLiteral("Нечетни числа:"), odd_);
    form->addRow(QStringLiteral("Ниски числа (до %1):").arg(lowNumberLimit(gameInfo(game))), low_);
    form->addRow(QStringLiteral("Сума:"), sum_);
    form->addRow(QStringLiteral("Съседни двойки:"), consecutive_);
    form->addRow(QStringLiteral("Със числата:"), include_);
    form->addRow(QStringLiteral("Без числата:"), exclude_);
    auto* start = new QPushButton(QStringLiteral("Генерирай"));
    start->setObjectName(QStringLiteral("GeneratorStart"));
    start->setDefault(true);
    auto* close = new QPushButton(QStringLiteral("Затвори"));
    connect(start, &QPushButton::clicked, this, &GeneratorDialog::generate);
    connect(close, &QPushButton::clicked, this, &GeneratorDialog::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(start);
    buttons->addWidget(close);
    auto* column = new QVBoxLayout(this);
    column->addLayout(form);
    column->addLayout(buttons);
}

std::optional<TicketFilters> GeneratorDialog::readFilters() {
    const QString title = windowTitle();
    TicketFilters filters;
    // Pairs each field with the member it fills, so one loop can parse all four.
    const std::pair<QLineEdit*, std::optional<FilterRange> TicketFilters::*> ranges[] = {
        {odd_, &TicketFilters::odd},
        {low_, &TicketFilters::low},
        {sum_, &TicketFilters::sum},
        {consecutive_, &TicketFilters::consecutive},
    };
    // One to four digits, then optionally a dash and one to four more, with blanks allowed around
    // them. A leading minus sign or a fifth digit in a number fails the match.
    static const QRegularExpression rangeForm(QStringLiteral("^\\s*(\\d{1,4})\\s*(?:-\\s*(\\d{1,4})\\s*)?$"));
    for (const auto& [edit, member] : ranges) {
        // Blanks alone count as empty: the member stays unset.
        if (edit->text().trimmed().isEmpty())
            continue;
        const QRegularExpressionMatch match = rangeForm.match(edit->text());
        if (!match.hasMatch()) {
            MessageBox::critical(this, title, QStringLiteral("„%1“ не е обхват от-до.").arg(edit->text()));
            return std::nullopt;
        }
        const int lowest = match.captured(1).toInt();
        // A single value is a range of one: "3" gives {3, 3} and "2-4" gives {2, 4}. "4-2" also
        // passes here; judging the bounds is left to ticketFiltersError.
        const int highest = match.captured(2).isEmpty() ? lowest : match.captured(2).toInt();
        filters.*member = FilterRange{lowest, highest};
    }
    for (const auto& [edit, member] :
         {std::pair{include_, &TicketFilters::include}, std::pair{exclude_, &TicketFilters::exclude}}) {
        for (const QString& part :
             edit->text().split(QRegularExpression(QStringLiteral("[,\\s]+")), Qt::SkipEmptyParts)) {
            const std::optional<qint32> number = TextToInteger(part);
            // The bounds are tested before the shift below, which relies on them.
            if (!number || *number < 1 || *number > gameInfo(game_).HighestNumber) {
                MessageBox::critical(this, title,
                                     QStringLiteral("„%1“ не е число от 1 до %2.")
                                         .arg(part)
                                         .arg(gameInfo(game_).HighestNumber));
                return std::nullopt;
            }
            // Bit n stands for number n, so 7 sets bit 7 (128). A number typed twice sets the same
            // bit again.
            filters.*member |= NumberMask(1) << *number;
        }
    }
    // A shared bit is a number both demanded and forbidden.
    if (filters.include & filters.exclude) {
        MessageBox::critical(this, title, QStringLiteral("Едно число не може да е едновременно със и без."));
        return std::nullopt;
    }
    if (!ticketFiltersError(filters, game_).isEmpty()) {
        MessageBox::critical(
            this, title,
            QStringLiteral("Филтрите не са възможни: фишът има %1 числа, а обхватът е от-до.")
                .arg(gameInfo(game_).NumbersPerDrawing));
        return std::nullopt;
    }
    return filters;
}

void GeneratorDialog::generate() {
    const std::optional<TicketFilters> filters = readFilters();
    if (!filters)
        return;
    const GeneratedTickets generated =
        GenerateTickets(game_, *filters, count_->value(), std::random_device{}());
    // With 5 asked for and 3 passing, the user is told that 3 pass and no output is made, rather
    // than fewer tickets than asked for. The spin box starts at 1, so the cast to unsigned cannot
    // wrap.
    if (generated.passing < quint64(count_->value())) {
        MessageBox::critical(
            this, windowTitle(),
            generated.passing == 0
                ? QStringLiteral("Никой фиш не минава филтрите.")
                : QStringLiteral("Само %1 %2 филтрите.")
                      .arg(counted(qint64(generated.passing), Noun::Ticket),
                           generated.passing == 1 ? QStringLiteral("минава") : QStringLiteral("минават")));
        return;
    }
    // output_ is called untested, so the constructor needs a callable one. accept comes last
    // because it has the dialog deleted.
    output_(collectLines(&WriteGeneratedLines, generated));
    accept();
}

} // namespace kavro::ui
