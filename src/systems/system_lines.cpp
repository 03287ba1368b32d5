// SPDX-License-Identifier: GPL-3.0-or-later
// The tickets first and then notes after '#', so that the text saved from the window or the output
// of kavro-cli is a ticket file that the ticket check and the guarantee check read back.
#include "systems/system_lines.h"

#include "base/counted_words.h"
#include "base/fraction_text.h"

namespace kavro {

namespace {

void writeNumbers(LineWriter& out, NumberMask ticket, char separator) {
    bool first = true;
    for (int number : maskNumbers(ticket)) {
        if (!first)
            out.text(separator);
        out.decimal(quint32(number));
        first = false;
    }
}

void writeTickets(LineWriter& out, std::span<const NumberMask> tickets) {
    for (NumberMask ticket : tickets) {
        writeNumbers(out, ticket, ' ');
        out.endLine();
    }
}

// "3 ако 3 от 10 числа"
void writeGuarantee(LineWriter& out, int guarantee, int drawn, int numbers) {
    out.decimal(quint32(guarantee));
    out.text(" ако ");
    out.decimal(quint32(drawn));
    out.text(" от ");
    out.decimal(quint32(numbers));
    out.text(" числа");
}

void writeShare(LineWriter& out, quint64 part, quint64 whole) {
    out.text(" (");
    out.text(fractionText(part * 100, whole == 0 ? 1 : whole, 2, DecimalComma));
    out.text("%)");
}

} // namespace

void WriteWheelLines(LineWriter& out, const Wheel& wheel, const WheelShape& shape) {
    writeTickets(out, wheel.tickets);
    out.endLine();
    out.text("# Гаранция: ");
    writeGuarantee(out, shape.guarantee, shape.drawn, shape.numbers);
    out.endLine();
    out.text("# Фишове: ");
    out.decimal(quint32(wheel.tickets.size()));
    if (wheel.smallest)
        out.text(" (по-малко не е възможно)");
    out.endLine();
    out.text("# Пълна система: ");
    out.decimal(quint32(binomial(shape.numbers, shape.ticketSize)));
    out.text(" фиша");
    out.endLine();
}

void WriteWheelHeading(LineWriter& out, const WheelShape& shape, size_t tickets, bool smallest) {
    out.text("Ако ");
    out.decimal(quint32(shape.drawn));
    out.text(" от изтеглените числа са сред вашите ");
    out.decimal(quint32(shape.numbers));
    out.text(", поне един фиш има ");
    out.decimal(quint32(shape.guarantee));
    out.text(" от тях.");
    out.endLine();
    const quint64 full = binomial(shape.numbers, shape.ticketSize);
    out.text(countedWord(qint64(tickets), QStringLiteral("фиш"), QStringLiteral("фиша")));
    if (smallest)
        out.text(" (по-малко не е възможно)");
    out.text(": ");
    // Two decimals, or as many as show two digits of a share below a tenth of a percent.
    int decimals = 2;
    for (double share = 100.0 * 100.0 * double(tickets) / double(full);
         share > 0 && share < 10 && decimals < 8; share *= 10)
        ++decimals;
    out.text(fractionText(quint64(tickets) * 100, full, decimals, DecimalComma));
    out.text("% от пълната система от ");
    out.text(countedWord(qint64(full), QStringLiteral("фиш"), QStringLiteral("фиша")));
    out.text(".");
    out.endLine();
}

void WriteNumberedTickets(LineWriter& out, std::span<const NumberMask> tickets) {
    const qsizetype width = QString::number(tickets.size()).size();
    quint32 row = 0;
    for (NumberMask ticket : tickets) {
        out.decimal(++row, width);
        out.text('.');
        for (int number : maskNumbers(ticket)) {
            out.text(' ');
            out.decimal(quint32(number), 3);
        }
        out.endLine();
    }
}

void WriteTicketsCsv(LineWriter& out, std::span<const NumberMask> tickets, int ticketSize) {
    out.text("ticket");
    for (int i = 1; i <= ticketSize; ++i) {
        out.text(",n");
        out.decimal(quint32(i));
    }
    out.endLine();
    int row = 0;
    for (NumberMask ticket : tickets) {
        out.decimal(quint32(++row));
        out.text(',');
        writeNumbers(out, ticket, ',');
        out.endLine();
    }
}

void WriteCoveringCheckLines(LineWriter& out, const CoveringCheck& check, int guarantee, int drawn,
                             int numbers) {
    out.text("Гаранция ");
    writeGuarantee(out, guarantee, drawn, numbers);
    out.text(": ");
    out.text(check.holds()            ? "изпълнена"
             : check.unmetCount() > 0 ? "не е изпълнена"
                                      : "не е проверена докрай");
    out.endLine();
    if (check.stopped) {
        out.text("Проверката е спряна: минати ");
        out.decimal(quint32(check.checked));
        out.text(" от ");
        out.decimal(quint32(check.subsets));
        out.text(" комбинации");
        writeShare(out, check.checked, check.subsets);
        out.endLine();
    }
    if (check.unmetCount() > 0) {
        out.text("Никой фиш няма ");
        out.decimal(quint32(guarantee));
        out.text(" от числата на ");
        out.text(countedWord(qint64(check.unmetCount()), QStringLiteral("комбинация"),
                             QStringLiteral("комбинации")));
        if (check.unmetCount() > check.unmet.size()) {
            out.text(", първите ");
            out.decimal(quint32(check.unmet.size()));
        }
        out.text(':');
        out.endLine();
        for (NumberMask subset : check.unmet) {
            out.text("  ");
            writeNumbers(out, subset, ' ');
            out.endLine();
        }
    }
    out.text("Покрити: ");
    out.decimal(quint32(check.met));
    out.text(" от ");
    out.decimal(quint32(check.checked));
    out.text(" комбинации по ");
    out.decimal(quint32(drawn));
    out.text(" числа");
    writeShare(out, check.met, check.checked);
    out.endLine();
}

void WriteGeneratedLines(LineWriter& out, const GeneratedTickets& generated) {
    writeTickets(out, generated.tickets);
    out.endLine();
    if (generated.stopped) {
        // What was counted is only a beginning of the walk, and the tickets come from it alone.
        out.text("# Спряно преди края: прегледани ");
        out.decimal(quint32(generated.walked));
        out.text(" от ");
        out.decimal(quint32(generated.toWalk));
        out.text(" възможни комбинации");
        writeShare(out, generated.walked, generated.toWalk);
        out.text("; фишовете са избрани само измежду тях.");
        out.endLine();
        out.text("# Минават филтрите от прегледаните: ");
        out.decimal(quint32(generated.passing));
        out.endLine();
    } else {
        out.text("# Минават филтрите: ");
        out.decimal(quint32(generated.passing));
        out.text(" от ");
        out.decimal(quint32(generated.combinations));
        out.text(" комбинации");
        writeShare(out, generated.passing, generated.combinations);
        out.endLine();
    }
    out.text("# Всеки фиш има един и същ шанс да спечели: 1 към ");
    out.decimal(quint32(generated.combinations));
    out.text(". Филтрите не го променят.");
    out.endLine();
}

} // namespace kavro
