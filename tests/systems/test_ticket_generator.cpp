// SPDX-License-Identifier: GPL-3.0-or-later
// The generator's reports and its stop: watching the walk leaves the tickets as they are, and a stop
// keeps what was drawn so far and says so.
#include "systems/system_lines.h"
#include "systems/ticket_generator.h"

#include <QtTest>

#include <vector>

using namespace kavro;

namespace {

// Answers true until the `stopAt`-th report (from 1), keeping every report it was given.
struct Watcher {
    int stopAt = 0; // 0: never stops
    std::vector<GenerationProgress> reports;
    GenerationProgressCallback callback() {
        return [this](const GenerationProgress& progress) {
            reports.push_back(progress);
            return stopAt == 0 || int(reports.size()) < stopAt;
        };
    }
};

} // namespace

class TestTicketGenerator : public QObject {
    Q_OBJECT

private slots:
    // The reports come before the walk and then at fixed steps; the tickets are those of the same seed
    // unwatched.
    void reportsLeaveTheTickets() {
        Watcher watcher;
        const GeneratedTickets watched = GenerateTickets(GameKind::Game649, {}, 7, 2024, watcher.callback());
        const GeneratedTickets plain = GenerateTickets(GameKind::Game649, {}, 7, 2024);
        QCOMPARE(watched.tickets, plain.tickets);
        QVERIFY(!watched.stopped);
        QCOMPARE(watched.walked, quint64(13983816));
        QCOMPARE(watched.toWalk, quint64(13983816));
        QCOMPARE(watched.passing, quint64(13983816));
        QCOMPARE(watcher.reports.size(), size_t(13983816 / GenerationReportEvery + 1));
        for (size_t i = 0; i < watcher.reports.size(); ++i) {
            QCOMPARE(watcher.reports[i].walked, i * GenerationReportEvery);
            QCOMPARE(watcher.reports[i].toWalk, quint64(13983816));
        }
    }

    // A stop keeps the tickets drawn among the combinations walked: with no filter the walk begins with
    // the tickets that hold 1, then 2 or 3.
    void stopKeepsWhatWasDrawn() {
        Watcher watcher{3, {}};
        const GeneratedTickets generated = GenerateTickets(GameKind::Game649, {}, 5, 7, watcher.callback());
        QVERIFY(generated.stopped);
        QCOMPARE(generated.walked, 2 * GenerationReportEvery);
        QCOMPARE(generated.passing, generated.walked);
        QCOMPARE(generated.tickets.size(), size_t(5));
        for (NumberMask ticket : generated.tickets) {
            QVERIFY(ticket & (NumberMask(1) << 1));
            QVERIFY(ticket & (NumberMask(0b11) << 2));
        }
        const QStringList lines = collectLines(&WriteGeneratedLines, generated);
        QVERIFY2(lines.contains(QStringLiteral("# Спряно преди края: прегледани 262144 от 13983816 възможни "
                                               "комбинации (1,87%); фишовете са избрани само измежду тях.")),
                 qPrintable(lines.join(u'\n')));
        QVERIFY(lines.contains(QStringLiteral("# Минават филтрите от прегледаните: 262144")));
    }

    // Stopped at once, or where fewer than asked have passed yet: what there is, and no more.
    void stopBeforeEnoughPass() {
        Watcher atOnce{1, {}};
        const GeneratedTickets none = GenerateTickets(GameKind::Game535, {}, 3, 1, atOnce.callback());
        QVERIFY(none.stopped);
        QCOMPARE(none.walked, quint64(0));
        QVERIFY(none.tickets.empty());

        // Sums up to 16 of 5/35 pass only among the very first combinations.
        TicketFilters filters;
        filters.sum = FilterRange{0, 16};
        Watcher second{2, {}};
        const GeneratedTickets few = GenerateTickets(GameKind::Game535, filters, 50, 1, second.callback());
        QVERIFY(few.stopped);
        QCOMPARE(few.tickets.size(), size_t(few.passing));
        QVERIFY(few.passing > 0 && few.passing < 50);
    }
};

QTEST_GUILESS_MAIN(TestTicketGenerator)
#include "test_ticket_generator.moc"
