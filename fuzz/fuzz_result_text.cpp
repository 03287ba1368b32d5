// SPDX-License-Identifier: GPL-3.0-or-later
// Any bytes as a result file of each game, read as the operator's lines and, behind this program's
// CSV header, as CSV rows.
#include "exchange/csv_export.h"
#include "exchange/result_file.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    for (kavro::GameKind game : kavro::AllGames) {
        kavro::readResultFile(game, QStringLiteral("results.txt"), bytes, 2005);
        kavro::readResultFile(game, QStringLiteral("results.csv"),
                              kavro::csvHeader(game).toLatin1() + '\n' + bytes, 2005);
    }
    return 0;
}
