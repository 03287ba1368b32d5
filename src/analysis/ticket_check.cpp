// Tickets are read once into masks; each check is then an AND and a popcount per drawing.
#include "analysis/ticket_check.h"

#include "archive/decimal_text.h"

#include <QFile>
#include <QRegularExpression>

#include <bit>

namespace kavro {

namespace {

// The popcount instruction is not in the x86-64 baseline; without it a popcount is a dozen
// instructions, so the loop is built twice and the loader picks the one the processor runs.
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__)
[[gnu::target_clones("popcnt", "default")]]
#endif
void countHits(const NumberMask* masks, int count, NumberMask ticket, TicketCheck& check) {
    for (int i = 0; i < count; ++i) {
        const int hits = std::popcount(masks[i] & ticket);
        ++check.drawingsByHits[hits];
        if (hits >= LeastListedHits)
            check.listed.push_back({i, hits});
    }
}

} // namespace

TicketReading ReadTicket(QStringView text, GameKind game) {
    const GameInfo& info = gameInfo(game);
    static const QRegularExpression separators(QStringLiteral("[,\\s]+"));
    TicketReading reading;
    const auto refused = [&reading](const QString& error) {
        reading = TicketReading{0, error};
        return reading;
    };
    int numbers = 0;
    for (QStringView piece : text.toString().split(separators, Qt::SkipEmptyParts)) {
        const std::optional<qint32> number = TextToInteger(piece);
        if (!number)
            return refused(QStringLiteral("„%1“ не е число").arg(piece));
        if (*number < 1 || *number > info.HighestNumber)
            return refused(QStringLiteral("%1 е извън 1..%2").arg(*number).arg(info.HighestNumber));
        const NumberMask bit = NumberMask(1) << *number;
        if (reading.ticket & bit)
            return refused(QStringLiteral("%1 е повторено").arg(*number));
        reading.ticket |= bit;
        ++numbers;
    }
    if (numbers < info.NumbersPerDrawing || numbers > MostTicketNumbers) {
        return refused(QStringLiteral("фишът трябва да има от %1 до %2 различни числа от 1 до %3")
                           .arg(info.NumbersPerDrawing)
                           .arg(MostTicketNumbers)
                           .arg(info.HighestNumber));
    }
    return reading;
}

TicketFileReading ReadTicketFile(const QString& path, GameKind game) {
    TicketFileReading reading;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        reading.error = QStringLiteral("файлът %1 не може да бъде прочетен").arg(path);
        return reading;
    }
    const QStringList lines = QString::fromUtf8(file.readAll()).split(u'\n');
    for (int at = 0; at < lines.size(); ++at) {
        if (lines[at].trimmed().isEmpty())
            continue;
        const TicketReading ticket = ReadTicket(lines[at], game);
        if (!ticket.error.isEmpty()) {
            reading.tickets.clear();
            reading.error = QStringLiteral("%1, ред %2: %3").arg(path).arg(at + 1).arg(ticket.error);
            return reading;
        }
        reading.tickets.push_back(ticket.ticket);
    }
    if (reading.tickets.empty())
        reading.error = QStringLiteral("във файла %1 няма фишове").arg(path);
    return reading;
}

std::vector<TicketCheck> CheckTickets(const AnalysisDrawings& drawings, std::span<const NumberMask> tickets) {
    std::vector<TicketCheck> checks(tickets.size());
    for (size_t t = 0; t < tickets.size(); ++t) {
        checks[t].ticket = tickets[t];
        countHits(drawings.masks.data(), drawings.size(), tickets[t], checks[t]);
    }
    return checks;
}

} // namespace kavro
