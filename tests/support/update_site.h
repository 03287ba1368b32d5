// SPDX-License-Identifier: GPL-3.0-or-later
// A 6/49 site served on 127.0.0.1 for the tests of the update, the archive it starts from, and the
// update run against it.
#pragma once

#include "archive/archive_files.h"
#include "archive/archive_save.h"
#include "sidefiles/draw_prizes.h"
#include "support/archive_fixture.h"
#include "support/docx_fixture.h"
#include "support/local_http_server.h"
#include "support/result_pages_html.h"
#include "update/results_update.h"

#include <QDate>
#include <QDir>
#include <QTest>
#include <QUrl>

#include <algorithm>
#include <functional>

namespace kavro::test {

// The site: 6/49's yearly files 2022 to 2025 (txt, txt in the old layout, docx), and 2026 by pages up
// to draw 30, of which the site offers 5..30 one by one.
inline constexpr int LatestDraw = 30;

inline void serveSite(LocalHttpServer& server) {
    server.set(QStringLiteral("/statistika/6x49"),
               {200, statisticsHtml({{2022, "/files/649_2022.txt"},
                                     {2023, "/files/649_2023.txt"},
                                     {2024, "/files/649_2024.txt"},
                                     {2025, "/files/649_2025.docx"},
                                     {QDate::currentDate().year() + 1, "/files/649_next.txt"}})});
    QString y2022, y2023, y2024;
    QStringList y2025;
    for (int draw = 1; draw <= 3; ++draw) {
        y2022 += QStringLiteral("Тираж %1/2022, Теглене 1: %2\n")
                     .arg(draw)
                     .arg(numbersText(numbersOf(2022, draw, 1), 6, " "));
        y2023 += QStringLiteral("Тираж %1/2023, Теглене 1: %2\n")
                     .arg(draw)
                     .arg(numbersText(numbersOf(2023, draw, 1), 6, " "));
        y2024 += QStringLiteral("%1,%2\n").arg(draw).arg(numbersText(numbersOf(2024, draw, 1), 6, ","));
        y2025 << QStringLiteral("Тираж   %1/2025, |Теглене 1: %2")
                     .arg(draw)
                     .arg(numbersText(numbersOf(2025, draw, 1), 6, " "));
    }
    const QByteArray text = "text/plain";
    server.set(QStringLiteral("/files/649_2022.txt"), {200, y2022.toUtf8(), text});
    server.set(QStringLiteral("/files/649_2023.txt"), {200, y2023.toUtf8(), text});
    server.set(QStringLiteral("/files/649_2024.txt"), {200, y2024.toUtf8(), text});
    server.set(QStringLiteral("/files/649_2025.docx"), {200, docxOf(y2025), "application/octet-stream"});
    server.set(QStringLiteral("/results/6x49"), {200, resultsHtml(2026, LatestDraw)});
    for (int draw = 1; draw < LatestDraw; ++draw)
        server.set(QStringLiteral("/results/6x49/2026-%1").arg(draw), {200, resultsHtml(2026, draw)});
}

// The prizes of the held draws known already, so that the update asks only for the draws it lacks.
inline void writeKnownPrizes(const QDir& folder, const std::vector<DrawRecord>& held) {
    std::vector<DrawPrizes> known;
    for (const DrawRecord& drawing : held)
        known.push_back({GameKind::Game649,
                         drawing.Year,
                         drawing.DrawNo,
                         drawing.DrawingNo,
                         QStringLiteral("euro"),
                         {{QStringLiteral("6 числа"), 0, 0, 0}},
                         std::nullopt});
    QVERIFY(SaveLearnedPrizes(folder, known));
}

// 6/49 holding draws 1 and 2 of 2023.
inline void writeHeldArchive(const QDir& folder) {
    QVERIFY(SaveArchive(
        archiveOf({record(2023, 1, 1, numbersOf(2023, 1, 1)), record(2023, 2, 1, numbersOf(2023, 2, 1))}),
        GameKind::Game649, folder));
}

inline GameArchive loadArchive(const QDir& folder) {
    GameArchive archive;
    LoadArchive(archive, GameKind::Game649, folder);
    RecountRecords(archive);
    return archive;
}

inline UpdateOutcome update(const QUrl& source, const QDir& folder, bool dryRun = false,
                            FetchLimits limits = {}, GameKind game = GameKind::Game649,
                            std::function<void(const QString&)> progress = {}) {
    PageFetcher fetcher(limits);
    UpdateOptions options;
    options.Source = source;
    options.DryRun = dryRun;
    options.Progress = std::move(progress);
    return UpdateResults({game}, folder, fetcher, options);
}

inline bool hasLine(const QStringList& lines, const QString& start) {
    return std::any_of(lines.begin(), lines.end(),
                       [&](const QString& line) { return line.startsWith(start); });
}

} // namespace kavro::test
