// SPDX-License-Identifier: GPL-3.0-or-later
// The random trial: whole sets drawn again until distinct, the verdict, and the clock-seeded generator.
#include "search/random_trial.h"
#include "support/archive_fixture.h"

#include <QTest>

#include <deque>
#include <set>

using namespace kavro;
using namespace kavro::test;

namespace {

// Gives the scripted draws in order and writes down what the trial asked of it.
class ScriptedGenerator final : public RandomGenerator {
public:
    // Takes the script by value and moves it in, because below() uses it up as it goes.
    explicit ScriptedGenerator(std::deque<int> draws) : draws_(std::move(draws)) {}

    void seedFromClock() override { calls += u'S'; }
    // The bound is recorded but not applied to the scripted value, so a row must itself keep its
    // draws below the game's highest number.
    int below(int bound) override {
        calls += u'D';
        bounds.insert(bound);
        // Calling front() on an empty deque is undefined. qFatal ends the run instead, which also
        // stops a trial that would go on drawing for ever.
        if (draws_.empty())
            qFatal("the trial drew more numbers than scripted");
        const int draw = draws_.front();
        draws_.pop_front();
        return draw;
    }

    QString calls; // S for a seeding, D for a draw
    // Being a set, it ends with a single element exactly when all draws asked for the same bound.
    std::set<int> bounds;

private:
    std::deque<int> draws_;
};

} // namespace

class TestRandomTrial : public QObject {
    Q_OBJECT

private slots:
    void trial_data() {
        QTest::addColumn<GameKind>("game");
        QTest::addColumn<QList<int>>("draws");
        QTest::addColumn<QString>("calls");
        QTest::addColumn<QString>("numbers");
        QTest::addColumn<QString>("verdict");

        // The archive holds 44,38,25,17,11,3 (6/49 and 6/42) and 20,1,35,7,14 (5/35).
        QTest::newRow("drawn in another order: come out")
            << GameKind::Game649 << QList<int>{2, 10, 16, 24, 37, 43} << "SDDDDDD"
            << "3,11,17,25,38,44"
            << "вече са се падали";
        // A draw d stands for the number d + 1. The fourth draw repeats 2, yet 37 and 43 are still
        // taken before the set is dropped. The next six draws give 41,42,1,2,6,7. That makes
        // twelve draws after one seeding: a redraw does not seed again.
        QTest::newRow("a repeat discards the whole set")
            << GameKind::Game642 << QList<int>{2, 10, 16, 2, 37, 43, 40, 41, 0, 1, 5, 6} << "SDDDDDDDDDDDD"
            << "41,42,1,2,6,7"
            << "още не са се падали";
        // The repeat shows only at the sixth draw. In the second set, draw 48 becomes 49, the top
        // of the range.
        QTest::newRow("repeat in the last place")
            << GameKind::Game649 << QList<int>{0, 1, 2, 3, 4, 4, 0, 1, 2, 3, 4, 48} << "SDDDDDDDDDDDD"
            << "1,2,3,4,5,49"
            << "още не са се падали";
        // The drawn 35,1,20,7,14 equals the stored 20,1,35,7,14 as a set. The zero in that
        // record's sixth field must not count against it.
        QTest::newRow("5/35: five numbers") << GameKind::Game535 << QList<int>{34, 0, 19, 6, 13} << "SDDDDD"
                                            << "35,1,20,7,14"
                                            << "вече са се падали";
    }

    void trial() {
        QFETCH(GameKind, game);
        QFETCH(QList<int>, draws);
        GameArchive archive;
        // The records stand in slots 3 and 4 with empty slots before them, so RecordCount has to
        // be 5, one past the last used slot, and not 2.
        archive.Slots[3] = record(2011, 12, 1, {44, 38, 25, 17, 11, 3});
        archive.Slots[4] = record(2012, 1, 1, {20, 1, 35, 7, 14, 0});
        archive.RecordCount = 5;

        ScriptedGenerator generator({draws.begin(), draws.end()});
        const QStringList lines = TryRandomCombination(archive, game, generator);
        QTEST(generator.calls, "calls");
        // below() gets the highest number itself as its bound: 49 allows draws 0 to 48, which
        // become 1 to 49.
        QCOMPARE(generator.bounds, std::set<int>{gameInfo(game).HighestNumber});
        QCOMPARE(lines.size(), 3);
        QCOMPARE(lines[0], QStringLiteral("Опитайте числата"));
        QTEST(lines[1], "numbers");
        QTEST(lines[2], "verdict");
    }

    void archiveWithoutRecordsNeverSawThem() {
        ScriptedGenerator generator({0, 1, 2, 3, 4, 5});
        QCOMPARE(TryRandomCombination(GameArchive{}, GameKind::Game649, generator).value(2),
                 QStringLiteral("още не са се падали"));
    }

    // The program's own generator: every trial's numbers distinct and in range, whatever comes out.
    void clockSeededTrialsStayInRange() {
        ClockSeededGenerator generator;
        const GameArchive empty;
        for (GameKind game : AllGames) {
            const GameInfo& info = gameInfo(game);
            for (int trial = 0; trial < 200; ++trial) {
                const QStringList lines = TryRandomCombination(empty, game, generator);
                // Without a second line, split() still returns one empty text. The size check then
                // fails before lines[1] is read below.
                const QStringList numbers = lines.value(1).split(u',');
                QCOMPARE(numbers.size(), info.NumbersPerDrawing);
                std::set<int> distinct;
                for (const QString& number : numbers) {
                    const int value = number.toInt();
                    QVERIFY2(value >= 1 && value <= info.HighestNumber, qPrintable(lines[1]));
                    // Writing the value back must give the same text, which rules out blanks,
                    // signs and leading zeros that toInt() would accept.
                    QCOMPARE(QString::number(value), number);
                    distinct.insert(value);
                }
                // The set drops repeats, so its size reaches the number count only when all the
                // numbers differ.
                QCOMPARE(int(distinct.size()), info.NumbersPerDrawing);
            }
        }
    }
};

QTEST_GUILESS_MAIN(TestRandomTrial)
#include "test_random_trial.moc"
