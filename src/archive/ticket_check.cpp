// SPDX-License-Identifier: GPL-3.0-or-later
// Tickets are read into masks and checked against the drawings of two 64-bit words at a time, the hits
// then taken from each word.
#include "archive/ticket_check.h"

#include "base/decimal_text.h"
#include "platform/bounded_read.h"

#include <QStringTokenizer>

#include <algorithm>
#include <bit>
#include <cstring>
#include <memory>

namespace kavro {

namespace {

// The drawings turned sideways: for each number, a bit set over the drawings (bit i of word i / 64 for
// drawing i) of those that hold it. A ticket's hits for 64 drawings at once are then the sum of its
// numbers' words, added bit by bit in three bit planes; a drawing holds at most six numbers, so no
// sum reaches 8 and three planes never overflow.
class NumberColumns {
    static constexpr size_t Counts = NumberFieldCount - LeastListedHits + 1; // 3 to 6 hits

    // Two words in one register of the baseline instruction set: the planes of 128 drawings are added
    // up in registers, and only the hits leave them.
    using WordPair = quint64 __attribute__((vector_size(16)));

public:
    // The words come in pairs; a last word past the drawings stays empty and holds no hit.
    explicit NumberColumns(const AnalysisDrawings& drawings)
        : words_(((drawings.size() + 63) / 64 + 1) / 2 * 2),
          bits_(size_t(gameInfo(drawings.game).HighestNumber + 1) * size_t(words_), 0) {
        for (int i = 0; i < drawings.size(); ++i) {
            for (NumberMask mask = drawings.masks[size_t(i)]; mask; mask &= mask - 1)
                column(std::countr_zero(mask))[i / 64] |= quint64(1) << (i % 64);
        }
    }

    // Kept from ticket to ticket: the hits of each count before they are copied into a list allocated
    // once at its final size.
    struct Scratch {
        size_t room = 0;                    // hits a count has room for
        std::unique_ptr<TicketHit[]> found; // [room * (hits - LeastListedHits)]: the hits of each count
    };

    void check(NumberMask ticket, TicketCheck& result, Scratch& scratch) const {
        std::array<const quint64*, 64> columns;
        int numbers = 0;
        for (; ticket; ticket &= ticket - 1)
            columns[size_t(numbers++)] = column(std::countr_zero(ticket));
        // Room for every drawing at each count, taken once and never cleared: the hits are written
        // through a pointer per count, with no check of room at each. A take with no hit left writes
        // at the place of the next hit without moving on, so at most one place past the drawings.
        const size_t words = size_t(words_);
        if (!scratch.found) {
            scratch.room = words * 64 + 2;
            scratch.found.reset(new TicketHit[scratch.room * Counts]);
        }
        std::array<TicketHit*, Counts> begin, end;
        for (size_t i = 0; i < Counts; ++i)
            begin[i] = end[i] = scratch.found.get() + scratch.room * i;
        for (size_t word = 0; word < words; word += 2) {
            WordPair ones{}, twos{}, fours{};
            for (int i = 0; i < numbers; ++i) {
                WordPair bits;
                std::memcpy(&bits, columns[size_t(i)] + word, sizeof bits);
                const WordPair carry = ones & bits;
                ones ^= bits;
                fours |= twos & carry;
                twos ^= carry;
            }
            take(int(word) * 64, ones[0], twos[0], fours[0], end);
            take(int(word + 1) * 64, ones[1], twos[1], fours[1], end);
        }
        size_t total = 0;
        for (size_t i = 0; i < Counts; ++i)
            total += size_t(end[i] - begin[i]);
        result.listed.clear();
        result.listed.reserve(total);
        for (int hits = NumberFieldCount; hits >= LeastListedHits; --hits) {
            const size_t i = size_t(hits - LeastListedHits);
            result.drawingsByHits[size_t(hits)] += int(end[i] - begin[i]);
            result.listed.insert(result.listed.end(), begin[i], end[i]);
        }
    }

private:
    // Files the hits of the 64 drawings from `first` on under their counts, given the planes of their sums.
    static void take(int first, quint64 one, quint64 two, quint64 four, std::array<TicketHit*, Counts>& end) {
        // Three hits are a two and a one; more hold a four (no drawing has seven numbers to hit).
        quint64 three = one & two & ~four;
        TicketHit*& threes = end[0];
        const auto takeThree = [&] {
            // The top bit stands in for an empty word, so the count of zeros needs no test for it; a
            // real hit there is counted the same, the bit being its own.
            *threes = {first + std::countr_zero(three | quint64(1) << 63), 3};
            threes += three != 0;
            three &= three - 1;
        };
        // A word holds a hit or two on average: the first two are taken whether there or not, the
        // place moving on only past a real one, so that no branch waits on how many there are.
        takeThree();
        takeThree();
        while (three)
            takeThree();
        // Four hits or more are rare.
        for (quint64 more = four; more; more &= more - 1) {
            const int bit = std::countr_zero(more);
            const int hits = 4 + int((one >> bit) & 1) + 2 * int((two >> bit) & 1);
            *end[size_t(hits - LeastListedHits)]++ = {first + bit, hits};
        }
    }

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
    // Split by hand into views of the text: a regular expression, or a string per piece, costs more
    // than the whole check of the ticket.
    for (qsizetype at = 0; at < text.size();) {
        if (text[at] == u',' || text[at].isSpace()) {
            ++at;
            continue;
        }
        qsizetype end = at + 1;
        while (end < text.size() && text[end] != u',' && !text[end].isSpace())
            ++end;
        const QStringView piece = text.sliced(at, end - at);
        at = end;
        const std::optional<qint32> number = TextToInteger(piece);
        if (!number)
            return refused(QStringLiteral("„%1“ не е число").arg(piece));
        if (*number < 1 || *number > info.HighestNumber)
            return refused(QStringLiteral("%1 не е от 1 до %2").arg(*number).arg(info.HighestNumber));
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
    const BoundedRead file = readRegularFile(path, LargestTicketFile);
    if (!file.Refusal.isEmpty()) {
        reading.Refusal = QStringLiteral("файлът %1 не може да бъде прочетен: %2").arg(path, file.Refusal);
        return reading;
    }
    const QString text = QString::fromUtf8(file.Bytes);
    int at = 0;
    for (QStringView line : QStringView(text).tokenize(u'\n')) {
        ++at;
        line = line.trimmed(); // a CRLF line's CR too
        // A note after '#' (a wheel's guarantee, say) stays with the tickets it describes.
        if (line.isEmpty() || line.startsWith(u'#'))
            continue;
        if (reading.tickets.size() == MostTicketsInFile) {
            reading.tickets.clear();
            reading.Refusal =
                QStringLiteral("файлът %1 има повече от %2 фиша").arg(path).arg(MostTicketsInFile);
            return reading;
        }
        const TicketReading ticket = ReadTicket(line, game);
        if (!ticket.Refusal.isEmpty()) {
            reading.tickets.clear();
            reading.Refusal = QStringLiteral("%1, ред %2: %3").arg(path).arg(at).arg(ticket.Refusal);
            return reading;
        }
        reading.tickets.push_back(ticket.ticket);
    }
    if (reading.tickets.empty())
        reading.Refusal = QStringLiteral("във файла %1 няма фишове").arg(path);
    return reading;
}

std::vector<TicketCheck> CheckTickets(const AnalysisDrawings& drawings, std::span<const NumberMask> tickets) {
    std::vector<TicketCheck> checks(tickets.size());
    const NumberColumns columns(drawings);
    NumberColumns::Scratch scratch;
    for (size_t t = 0; t < tickets.size(); ++t) {
        checks[t].ticket = tickets[t];
        columns.check(tickets[t], checks[t], scratch);
    }
    return checks;
}

void ListedInSlotOrder(const TicketCheck& check, std::vector<TicketHit>& sorted) {
    // Each count's run is in slot order already. The runs of four hits and more, a few drawings, are
    // sorted together and merged with the run of three hits, nearly all of them.
    const auto byDrawing = [](const TicketHit& a, const TicketHit& b) { return a.drawing < b.drawing; };
    const auto threes = std::partition_point(check.listed.begin(), check.listed.end(),
                                             [](const TicketHit& hit) { return hit.hits > LeastListedHits; });
    // The rarer runs are sorted past the room of the result, then merged into its front.
    const size_t listed = check.listed.size();
    const auto more = size_t(threes - check.listed.begin());
    sorted.resize(listed + more);
    const auto moreBegin = sorted.begin() + qsizetype(listed);
    std::copy(check.listed.begin(), threes, moreBegin);
    std::sort(moreBegin, sorted.end(), byDrawing);
    std::merge(moreBegin, sorted.end(), threes, check.listed.end(), sorted.begin(), byDrawing);
    sorted.resize(listed);
}

} // namespace kavro
