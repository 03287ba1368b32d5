// Tickets are read into masks and checked 64 drawings at a time.
#include "analysis/ticket_check.h"

#include "archive/decimal_text.h"

#include <QFile>

#include <bit>

namespace kavro {

namespace {

// The drawings turned sideways: for each number, a bit set over the drawings (bit i of word i / 64 for
// drawing i) of those that hold it. A ticket's hits for 64 drawings at once are then the sum of its
// numbers' words, added bit by bit in three bit planes; a drawing holds at most six numbers, so no
// sum reaches 8 and three planes never overflow.
class NumberColumns {
public:
    explicit NumberColumns(const AnalysisDrawings& drawings)
        : words_((drawings.size() + 63) / 64),
          bits_(size_t(gameInfo(drawings.game).HighestNumber + 1) * size_t(words_), 0) {
        for (int i = 0; i < drawings.size(); ++i) {
            for (NumberMask mask = drawings.masks[size_t(i)]; mask; mask &= mask - 1)
                column(std::countr_zero(mask))[i / 64] |= quint64(1) << (i % 64);
        }
    }

    void check(NumberMask ticket, TicketCheck& result) const {
        std::array<const quint64*, 64> columns{};
        int count = 0;
        for (; ticket; ticket &= ticket - 1)
            columns[size_t(count++)] = column(std::countr_zero(ticket));
        for (int word = 0; word < words_; ++word) {
            quint64 ones = 0, twos = 0, fours = 0;
            for (int c = 0; c < count; ++c) {
                const quint64 bits = columns[size_t(c)][word];
                const quint64 carry = ones & bits;
                ones ^= bits;
                fours |= twos & carry;
                twos ^= carry;
            }
            // At least three hits: a four, or a two and a one.
            for (quint64 listed = fours | (twos & ones); listed; listed &= listed - 1) {
                const int bit = std::countr_zero(listed);
                const int hits =
                    int((ones >> bit) & 1) + 2 * int((twos >> bit) & 1) + 4 * int((fours >> bit) & 1);
                ++result.drawingsByHits[size_t(hits)];
                result.listed.push_back({word * 64 + bit, hits});
            }
        }
    }

private:
    quint64* column(int number) { return bits_.data() + size_t(number) * size_t(words_); }
    const quint64* column(int number) const { return bits_.data() + size_t(number) * size_t(words_); }

    int words_;
    std::vector<quint64> bits_;
};

} // namespace

TicketReading ReadTicket(QStringView text, GameKind game) {
    const GameInfo& info = gameInfo(game);
    TicketReading reading;
    const auto refused = [&reading](const QString& error) {
        reading = TicketReading{0, error};
        return reading;
    };
    int numbers = 0;
    // Split by hand: a regular expression costs more to build than a whole check of one ticket.
    QStringList pieces{QString()};
    for (QChar c : text) {
        if (c == u',' || c.isSpace()) {
            if (!pieces.last().isEmpty())
                pieces << QString();
        } else {
            pieces.last() += c;
        }
    }
    if (pieces.last().isEmpty())
        pieces.removeLast();
    for (QStringView piece : pieces) {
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
    const NumberColumns columns(drawings);
    for (size_t t = 0; t < tickets.size(); ++t) {
        checks[t].ticket = tickets[t];
        columns.check(tickets[t], checks[t]);
    }
    return checks;
}

} // namespace kavro
