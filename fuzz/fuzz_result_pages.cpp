// SPDX-License-Identifier: GPL-3.0-or-later
// Any bytes as a page of the operator's site, read as each game's results page and statistics page;
// whatever prizes the page reader takes must be writable as the prizes file reads them.
#include "sidefiles/draw_prizes.h"
#include "update/result_pages.h"
#include "update/result_prizes.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QString html = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    const QUrl page(QStringLiteral("https://site.test/statistika/6x49"));
    for (kavro::GameKind game : kavro::AllGames) {
        const std::optional<kavro::PageDraw> draw = kavro::resultsPageDraw(game, html);
        kavro::yearFileLinks(game, html, page);
        kavro::offeredDraws(game, html);
        const std::optional<kavro::PageFacts> facts = kavro::resultsPageFacts(game, html);
        if (!draw || !facts || draw->Year != facts->Year || draw->Draw != facts->Draw)
            continue;
        kavro::PrizeBook book;
        for (const kavro::DrawPrizes& prizes : facts->Prizes) {
            if (!kavro::prizesWriteProblem(prizes).isEmpty())
                std::abort(); // the page reader took what the prizes file cannot hold
            book.put(prizes);
        }
        const QByteArray text = kavro::prizeBookText(book);
        if (!kavro::parsePrizeBook(text).Refusal.isEmpty())
            std::abort();
    }
    return 0;
}
