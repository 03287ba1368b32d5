// SPDX-License-Identifier: GPL-3.0-or-later
// The generator: its count of the passing tickets against nested loops, every passing ticket drawn
// in its fair share, its reports and its stop (watching the walk leaves the tickets as they are, and a
// stop keeps what was drawn so far and says so).
#include "systems/system_lines.h"
#include "systems/ticket_generator.h"

#include <QtTest>

#include <algorithm>
#include <map>
#include <optional>
#include <vector>

using namespace kavro;

Q_DECLARE_METATYPE(kavro::TicketFilters)

namespace {

NumberMask maskOf(std::initializer_list<int> numbers) {
    NumberMask mask = 0;
    for (int n : numbers)
        mask |= NumberMask(1) << n;
    return mask;
}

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
    // The generator's count against nested loops over every ticket of 5/35.
    void generatorCounts_data() {
        QTest::addColumn<TicketFilters>("filters");
        const auto range = [](int lowest, int highest) {
            return std::optional<FilterRange>{{lowest, highest}};
        };
        TicketFilters none;
        TicketFilters odd;
        odd.odd = range(2, 3);
        TicketFilters mixed;
        mixed.low = range(1, 2);
        mixed.sum = range(70, 110);
        mixed.consecutive = range(1, 1);
        TicketFilters numbers;
        numbers.include = maskOf({3, 30});
        numbers.exclude = maskOf({1, 2, 31});
        numbers.odd = range(0, 2);
        TicketFilters nothing;
        nothing.sum = range(0, 14);
        QTest::newRow("no filter") << none;
        QTest::newRow("odd") << odd;
        QTest::newRow("low, sum, adjacent") << mixed;
        QTest::newRow("include, exclude, odd") << numbers;
        QTest::newRow("nothing passes") << nothing;
    }
    void generatorCounts() {
        QFETCH(TicketFilters, filters);
        const GameInfo& info = gameInfo(GameKind::Game535);
        const auto in = [](const std::optional<FilterRange>& range, int value) {
            return !range || range->holds(value);
        };
        quint64 expected = 0;
        std::vector<NumberMask> passing;
        for (int a = 1; a <= 35; ++a)
            for (int b = a + 1; b <= 35; ++b)
                for (int c = b + 1; c <= 35; ++c)
                    for (int d = c + 1; d <= 35; ++d)
                        for (int e = d + 1; e <= 35; ++e) {
                            const int n[] = {a, b, c, d, e};
                            int odd = 0, low = 0, sum = 0, adjacent = 0;
                            NumberMask mask = 0;
                            for (int i = 0; i < 5; ++i) {
                                odd += n[i] % 2;
                                low += n[i] <= 17;
                                sum += n[i];
                                adjacent += i > 0 && n[i] == n[i - 1] + 1;
                                mask |= NumberMask(1) << n[i];
                            }
                            if (in(filters.odd, odd) && in(filters.low, low) && in(filters.sum, sum) &&
                                in(filters.consecutive, adjacent) &&
                                (mask & filters.include) == filters.include && !(mask & filters.exclude)) {
                                ++expected;
                                passing.push_back(mask);
                            }
                        }
        const GeneratedTickets generated = GenerateTickets(info.Kind, filters, 20, 99);
        QCOMPARE(generated.passing, expected);
        QCOMPARE(generated.combinations, quint64(324632));
        QCOMPARE(generated.tickets.size(), size_t(expected >= 20 ? 20 : 0));
        for (NumberMask ticket : generated.tickets)
            QVERIFY(
                std::binary_search(passing.begin(), passing.end(), ticket, [](NumberMask x, NumberMask y) {
                    const NumberMask differ = x ^ y;
                    return (x & differ & (~differ + 1)) != 0;
                }));
        std::vector<NumberMask> distinct = generated.tickets;
        distinct.erase(std::unique(distinct.begin(), distinct.end()), distinct.end());
        QCOMPARE(distinct.size(), generated.tickets.size());
    }

    // With four numbers included only 31 tickets pass; over many seeds every one of them comes up,
    // and none more than a fair share allows.
    void generatorReachesEveryTicket() {
        TicketFilters filters;
        filters.include = maskOf({1, 2, 3, 4});
        std::map<NumberMask, int> seen;
        for (quint64 seed = 0; seed < 620; ++seed) {
            const GeneratedTickets generated = GenerateTickets(GameKind::Game535, filters, 1, seed);
            QCOMPARE(generated.passing, quint64(31));
            ++seen[generated.tickets.at(0)];
        }
        QCOMPARE(seen.size(), size_t(31));
        for (const auto& [ticket, times] : seen)
            QVERIFY2(times < 60, qPrintable(QString::number(times))); // 20 expected
    }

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
