// SPDX-License-Identifier: GPL-3.0-or-later
// The backtest of a way of choosing tickets: its rules as typed, its counts and verdict on the small
// archive of analysis_fixture.h, and its running windows against a recount before every drawing.
#include "analysis/analysis_lines.h"
#include "analysis/chance_lines.h"
#include "support/analysis_fixture.h"

#include <QTest>

#include <algorithm>
#include <bit>
#include <numeric>
#include <random>

using namespace kavro;
using namespace kavro::test;

namespace {

// Random drawings of `game`, each of K distinct numbers.
AnalysisDrawings randomDrawings(GameKind game, int count, unsigned seed) {
    const GameInfo& info = gameInfo(game);
    // The fixed seed repeats the same drawings on one standard library. Another library may
    // shuffle differently, so expected values have to be recounted from these drawings and not
    // written as literals.
    std::mt19937 random(seed);
    std::vector<int> pool(size_t(info.HighestNumber));
    std::iota(pool.begin(), pool.end(), 1);
    AnalysisDrawings drawings;
    drawings.game = game;
    for (int i = 0; i < count; ++i) {
        // The pool is not reset between drawings. A shuffle only reorders it, so it stays a
        // permutation of 1..HighestNumber and its first K entries are distinct.
        std::shuffle(pool.begin(), pool.end(), random);
        NumberMask mask = 0;
        for (int k = 0; k < info.NumbersPerDrawing; ++k)
            mask |= NumberMask(1) << pool[size_t(k)];
        // slotOf and masks grow together, so index i means the same drawing in both.
        drawings.slotOf.push_back(i);
        drawings.masks.push_back(mask);
    }
    return drawings;
}

// The ticket a rule plays on drawing `at`, recounted from scratch over the drawings before it.
NumberMask recountedTicket(const AnalysisDrawings& drawings, const BacktestRule& rule, int at) {
    // No rule here reads drawing `at` or a later one, so the drawing being played cannot influence
    // its own ticket.
    const GameInfo& info = gameInfo(drawings.game);
    using Kind = BacktestRule::Kind;
    if (rule.kind == Kind::Fixed)
        return rule.ticket;
    // Reads index at - 1, so `at` must be at least 1 for this rule.
    if (rule.kind == Kind::Repeat)
        return drawings.masks[size_t(at - 1)];
    std::vector<std::pair<int, int>> keyed; // (key, number): the K smallest keys win
    for (int number = 1; number <= info.HighestNumber; ++number) {
        const NumberMask bit = NumberMask(1) << number;
        int key = 0;
        if (rule.kind == Kind::Overdue) {
            int away = at; // never drawn: counted from the first drawing
            // A number in the latest drawing gets away = 0, and one seen only in the first gets at
            // - 1. A number never drawn keeps `at`, so it ranks as more overdue than any number
            // that was drawn.
            for (int i = at - 1; i >= 0; --i) {
                if (drawings.masks[size_t(i)] & bit) {
                    away = at - 1 - i;
                    break;
                }
            }
            // Negated because the smallest keys win: away 9 becomes -9 and sorts before away 2 as
            // -2.
            key = -away;
        } else {
            // The window is cut off at the first drawing, so with at = 150 a window of 5000 counts
            // drawings 0..149.
            int count = 0;
            for (int i = std::max(0, at - rule.window); i < at; ++i)
                count += (drawings.masks[size_t(i)] & bit) != 0;
            // Counts 3 and 1 become -3 and -1 for Hot, which puts the frequent number first; Cold
            // keeps 3 and 1, which puts the rare one first.
            key = rule.kind == Kind::Hot ? -count : count;
        }
        keyed.push_back({key, number});
    }
    // Pairs compare by key and then by number, so equal keys go to the lower number. Backtest must
    // break ties the same way or the two counts drift apart.
    std::sort(keyed.begin(), keyed.end());
    NumberMask ticket = 0;
    for (int k = 0; k < info.NumbersPerDrawing; ++k)
        ticket |= NumberMask(1) << keyed[size_t(k)].second;
    return ticket;
}

} // namespace

// Qt Test runs the private slots as tests. A slot whose name ends in _data fills a table, and the
// slot without that ending then runs once per row.
class TestBacktest : public QObject {
    Q_OBJECT

private slots:
    void readBacktestRule_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("kind"); // -1: refused
        QTest::addColumn<int>("window");
        // A row value must have exactly the type of its column, hence the qulonglong casts and the
        // 0ull below.
        QTest::addColumn<qulonglong>("ticket");
        using Kind = BacktestRule::Kind;
        // The numbers are typed in descending order; the mask keeps no order, so it equals that of
        // 1..6.
        QTest::newRow("fixed") << "fixed:6,5,4,3,2,1" << int(Kind::Fixed) << 0
                               << qulonglong(maskOf({1, 2, 3, 4, 5, 6}));
        QTest::newRow("hot") << "hot:100" << int(Kind::Hot) << 100 << 0ull;
        // Spaces around the rule are accepted.
        QTest::newRow("cold") << " cold:7 " << int(Kind::Cold) << 7 << 0ull;
        QTest::newRow("overdue") << "overdue" << int(Kind::Overdue) << 0 << 0ull;
        QTest::newRow("repeat") << "repeat" << int(Kind::Repeat) << 0 << 0ull;
        QTest::newRow("fixed, a system") << "fixed:1,2,3,4,5,6,7" << -1 << 0 << 0ull;
        // 50 is one above the highest number of 6/49.
        QTest::newRow("fixed, out of range") << "fixed:1,2,3,4,5,50" << -1 << 0 << 0ull;
        QTest::newRow("hot without W") << "hot" << -1 << 0 << 0ull;
        QTest::newRow("hot:0") << "hot:0" << -1 << 0 << 0ull;
        QTest::newRow("cold:x") << "cold:x" << -1 << 0 << 0ull;
        QTest::newRow("repeat:3") << "repeat:3" << -1 << 0 << 0ull;
        QTest::newRow("unknown") << "lucky" << -1 << 0 << 0ull;
    }
    void readBacktestRule() {
        QFETCH(QString, text);
        QFETCH(int, kind);
        QFETCH(int, window);
        QFETCH(qulonglong, ticket);
        const BacktestRuleReading reading = ReadBacktestRule(text, GameKind::Game649);
        QCOMPARE(reading.Refusal.isEmpty(), kind >= 0);
        // A refused row carries only placeholders for window and ticket, so the parsed rule is not
        // compared.
        if (kind < 0)
            return;
        QCOMPARE(int(reading.rule.kind), kind);
        QCOMPARE(reading.rule.window, window);
        QCOMPARE(reading.rule.ticket, ticket);
    }

    // Drawings 1 2 3 4 5 6 | 1 2 3 4 5 7 | 1 2 3 10 11 12 | 1 2 3 4 5 6 | 1 20 21.
    void backtestOnTheFixture_data() {
        QTest::addColumn<QString>("rule");
        // 0 plays each drawing from the second on; another value limits play to that many of the
        // latest drawings.
        QTest::addColumn<int>("last");
        QTest::addColumn<std::vector<int>>("byHits"); // 0..6
        // The previous drawing: 5, 3, 3 and 1 hits.
        QTest::newRow("repeat") << "repeat" << 0 << std::vector<int>{0, 1, 0, 2, 0, 1, 0};
        // Of the scores 5, 3, 3 and 1 only the final 3 and 1 remain.
        QTest::newRow("repeat, last 2") << "repeat" << 2 << std::vector<int>{0, 1, 0, 1, 0, 0, 0};
        QTest::newRow("repeat, last beyond") << "repeat" << 99 << std::vector<int>{0, 1, 0, 2, 0, 1, 0};
        // Numbers never drawn wait from the first drawing; ties go to the lower number: 7..12, then
        // 8..13, then 8 9 13 14 15 16 twice: 1, 3, 0 and 0 hits.
        QTest::newRow("overdue") << "overdue" << 0 << std::vector<int>{2, 1, 0, 1, 0, 0, 0};
        // The last drawing alone: 1..6, then 1 2 3 4 5 7, then 1 2 3 10 11 12, then 1..6.
        QTest::newRow("hot:1") << "hot:1" << 0 << std::vector<int>{0, 1, 0, 2, 0, 1, 0};
        // Over two drawings: 1..6; 1..5 twice, then 6 before 7; 1 2 3 twice, then 4 5 7; 1 2 3 twice,
        // then 4 5 6: 5, 3, 5 and 1 hits.
        QTest::newRow("hot:2") << "hot:2" << 0 << std::vector<int>{0, 1, 0, 1, 0, 2, 0};
        // The numbers missing from the last drawing, lowest first: 7..12; 6 8 9 10 11 12; 4..9; 7..12.
        QTest::newRow("cold:1") << "cold:1" << 0 << std::vector<int>{1, 1, 0, 2, 0, 0, 0};
        // The first drawing would be a six for this ticket, but play starts at the second: 5, 3, 6
        // and 1 hits.
        QTest::newRow("fixed") << "fixed:1,2,3,4,5,6" << 0 << std::vector<int>{0, 1, 0, 1, 0, 1, 1};
    }
    void backtestOnTheFixture() {
        QFETCH(QString, rule);
        QFETCH(int, last);
        QFETCH(std::vector<int>, byHits);
        const AnalysisDrawings drawings = collectDrawings(analysisArchive(), GameKind::Game649);
        const BacktestFigures figures =
            Backtest(drawings, ReadBacktestRule(rule, GameKind::Game649).rule, last);
        // Comparing vectors checks the length too, so a row must list all seven counts, including
        // the zeros.
        QCOMPARE(std::vector<int>(figures.byHits.begin(), figures.byHits.end()), byHits);
        QCOMPARE(figures.played, std::accumulate(byHits.begin(), byHits.end(), 0));
        // Prizes start at 3 hits; for "repeat" that makes 2 + 1 = 3 prize drawings out of 4.
        QCOMPARE(figures.prizeDrawings, byHits[3] + byHits[4] + byHits[5] + byHits[6]);
    }

    void backtestLinesGiveTheVerdict() {
        const AnalysisDrawings drawings = collectDrawings(analysisArchive(), GameKind::Game649);
        const BacktestRule rule = ReadBacktestRule(QStringLiteral("repeat"), GameKind::Game649).rule;
        const BacktestFigures figures = Backtest(drawings, rule, 0);
        const QStringList lines = BacktestLines(GameKind::Game649, rule, figures);
        QCOMPARE(lines.first(),
                 QStringLiteral("Проверка на стратегия в 6/49: числата от предишното теглене"));
        // Three prizes in four drawings at 1 in 53.66 each: far more than chance gives.
        QVERIFY(lines.contains(QStringLiteral("Печеливши тегления: 3, при случаен фиш очаквани 0,07")));
        // At least three prizes in four drawings has a chance of about 4 / 53.66³ = 0.000026,
        // below the 0.0001 at which the text switches to "<".
        QCOMPARE(lines.last(),
                 QStringLiteral("Стратегията се е справила по-добре от случаен фиш (p < 0,0001)"));
        // Rows run from the most hits down. Four drawings times 258 / 13983816 is about 0.00007
        // expected fives, printed as 0.00.
        QCOMPARE(collectLines(WriteBacktestCsv, GameKind::Game649, figures).mid(0, 3),
                 QStringList({"hits,observed,expected", "6,0,0.00", "5,1,0.00"}));

        // No prize at all is within chance, and the verdict says so in those words.
        const BacktestRule never =
            ReadBacktestRule(QStringLiteral("fixed:40,41,42,43,44,45"), GameKind::Game649).rule;
        // None of 40..45 occurs in the fixture. At least zero prizes is certain, so p is 1.
        QCOMPARE(
            BacktestLines(GameKind::Game649, never, Backtest(drawings, never, 0)).last(),
            QStringLiteral("Разликата от случаен фиш е в рамките на случайността (p = 1,0000): стратегията "
                           "не е по-добра от случаен фиш"));
    }

    void nothingToJudge() {
        const AnalysisDrawings none{GameKind::Game642, {}, {}};
        const GameArchive empty;
        QCOMPARE(FairnessLines(GameKind::Game642, Fairness(empty, none)).at(4),
                 QStringLiteral("        -         0        0,00    1,0000  няма тегления"));
        const BacktestRule rule = ReadBacktestRule(QStringLiteral("hot:5"), GameKind::Game642).rule;
        // With no drawings there is nothing to compare with chance, so a plain sentence takes the
        // place of the verdict.
        QCOMPARE(BacktestLines(GameKind::Game642, rule, Backtest(none, rule, 0)).last(),
                 QStringLiteral("Няма изиграни тегления: стратегията играе от второто теглене нататък"));
    }

    // The running windows pick the same tickets as a recount before every drawing.
    void backtestEqualsARecountPerDrawing_data() {
        QTest::addColumn<int>("game");
        QTest::addColumn<QString>("rule");
        for (GameKind game : {GameKind::Game649, GameKind::Game535}) {
            // The windows cover three cases: short ones that slide, 100 that is already full when
            // play starts at drawing 150, and 5000 that never fills within 400 drawings.
            for (const char* rule :
                 {"hot:1", "hot:7", "hot:100", "hot:5000", "cold:3", "cold:100", "overdue", "repeat"})
                QTest::addRow("%s %s", gameInfo(game).GameLabel, rule)
                    << int(game) << QString::fromLatin1(rule);
        }
    }
    void backtestEqualsARecountPerDrawing() {
        QFETCH(int, game);
        QFETCH(QString, rule);
        const AnalysisDrawings drawings = randomDrawings(GameKind(game), 400, 5);
        const BacktestRule parsed = ReadBacktestRule(rule, GameKind(game)).rule;
        // Sized like the byHits of the figures so that the two arrays compare directly; for 5/35
        // the entry for 6 hits stays 0.
        std::array<int, NumberFieldCount + 1> byHits{};
        // Starts at 400 - 250, the first drawing that Backtest plays when told to take the last
        // 250. Change the three numbers together. Backtest must still feed its windows from the
        // 150 drawings before that point.
        for (int at = 150; at < drawings.size(); ++at)
            ++byHits[size_t(
                std::popcount(recountedTicket(drawings, parsed, at) & drawings.masks[size_t(at)]))];
        QCOMPARE(Backtest(drawings, parsed, 250).byHits, byHits);
    }
};

// Runs on QCoreApplication, so no display is needed. The .moc include has to follow the class,
// since it defines the meta-object of a Q_OBJECT class declared in this .cpp.
QTEST_GUILESS_MAIN(TestBacktest)
#include "test_backtest.moc"
