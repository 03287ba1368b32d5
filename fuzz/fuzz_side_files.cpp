// SPDX-License-Identifier: GPL-3.0-or-later
// Any bytes as a side file of the archive folder (the first byte picks the draw dates, the prizes or the
// ticket book): what the reader takes, written out, must read back as the same text, so that no save
// makes a file the program then refuses.
#include "sidefiles/draw_dates.h"
#include "sidefiles/draw_prizes.h"
#include "sidefiles/ticket_book.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

template <typename Parse, typename Write> void roundTrip(const QByteArray& bytes, Parse parse, Write write) {
    const auto first = parse(bytes);
    if (!first.Refusal.isEmpty())
        return;
    const QByteArray written = write(first);
    const auto again = parse(written);
    if (!again.Refusal.isEmpty() || write(again) != written)
        std::abort(); // written in a form its own reader refuses or reads otherwise
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0)
        return 0;
    const QByteArray bytes(reinterpret_cast<const char*>(data) + 1, qsizetype(size - 1));
    switch (data[0] % 3) {
    case 0:
        roundTrip(bytes, kavro::parseDrawDates, [](const kavro::DrawDatesReading& read) {
            if (!kavro::datesWriteProblem(read.Dates).isEmpty())
                std::abort(); // the reader took a date its writer would refuse
            return kavro::drawDatesText(read.Dates);
        });
        break;
    case 1:
        roundTrip(bytes, kavro::parsePrizeBook, [](const kavro::PrizeBookReading& read) {
            for (const auto& [key, prizes] : read.Book.all())
                if (!kavro::prizesWriteProblem(prizes).isEmpty())
                    std::abort();
            return kavro::prizeBookText(read.Book);
        });
        break;
    default:
        roundTrip(bytes, kavro::parseTicketBook,
                  [](const kavro::TicketBookReading& read) { return kavro::ticketBookText(read.Book); });
        break;
    }
    return 0;
}
