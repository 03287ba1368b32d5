// SPDX-License-Identifier: GPL-3.0-or-later
// Any bytes as a page of the operator's site, read as each game's results page and statistics page.
#include "update/result_pages.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QString html = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    const QUrl page(QStringLiteral("https://site.test/statistika/6x49"));
    for (kavro::GameKind game : kavro::AllGames) {
        kavro::resultsPageDraw(game, html);
        kavro::yearFileLinks(game, html, page);
    }
    return 0;
}
