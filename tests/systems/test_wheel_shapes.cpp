// SPDX-License-Identifier: GPL-3.0-or-later
// Every wheel of every shape on up to 35 numbers, and whole searches on many numbers: each answer keeps
// its promise. Its rows are spread over several CTest tests (tests/CMakeLists.txt).
#include "systems/covering_check.h"
#include "systems/covering_search.h"
#include "systems/wheel_records.h"

#include "support/test_parts.h"
#include "support/wheel_numbers.h"

#include <QtTest>

using namespace kavro;
using kavro::test::firstNumbers;
using kavro::test::rowInThisPart;

class TestWheelShapes : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { useWheelTable(6, {}); }

    // Every shape on up to 35 numbers, for tickets of five and of six: the answer a search gives, on
    // up to 16 numbers after a few moves and beyond that the first (the known wheel, else the greedy
    // cover), is a wheel of the shape's tickets that passed the checker (which is itself tried against
    // a plain count in test_systems), or a refusal for its size.
    void everyShape_data() {
        QTest::addColumn<int>("ticketSize");
        QTest::addColumn<int>("fewest");
        QTest::addColumn<int>("most");
        int row = 0;
        for (int k : {5, 6})
            for (auto [fewest, most] : {std::pair{k + 1, 25}, {26, 31}, {32, 33}, {34, 34}, {35, 35}})
                if (rowInThisPart(row++))
                    QTest::addRow("tickets of %d on %d to %d numbers", k, fewest, most)
                        << k << fewest << most;
    }
    void everyShape() {
        QFETCH(int, ticketSize);
        QFETCH(int, fewest);
        QFETCH(int, most);
        const int k = ticketSize;
        for (int v = fewest; v <= most; ++v)
            for (int t = 2; t <= k; ++t)
                for (int p = t; p <= k; ++p) {
                    const WheelShape shape{v, k, t, p};
                    if (!wheelShapeError(shape).isEmpty())
                        continue;
                    const QByteArray name =
                        QStringLiteral("%1 if %2 on %3, K = %4").arg(t).arg(p).arg(v).arg(k).toUtf8();
                    const SearchLimits limits = v <= 16 ? SearchLimits{60, 20} : SearchLimits{0, 0};
                    const Wheel wheel = MakeWheel(firstNumbers(v), k, t, p, limits);
                    QVERIFY2(wheel.failure.isEmpty(), name.constData());
                    if (wheel.overSize != 0)
                        continue;
                    QVERIFY2(!wheel.tickets.empty(), name.constData());
                    for (NumberMask ticket : wheel.tickets)
                        QVERIFY2(std::popcount(ticket) == k && (ticket & ~firstNumbers(v)) == 0,
                                 name.constData());
                }
    }

    // Searches that run their groups on many numbers, where a group's search has no wheel at first:
    // "5 if 5" on 35 numbers once gave that empty set as the smallest wheel. With the table and
    // without it.
    void searchOnManyNumbers_data() {
        QTest::addColumn<int>("numbers");
        QTest::addColumn<int>("ticketSize");
        QTest::addColumn<int>("guarantee");
        QTest::addColumn<int>("drawn");
        QTest::addColumn<bool>("known");
        if (rowInThisPart(0))
            QTest::newRow("3 if 6 on 35, from the table") << 35 << 6 << 3 << 6 << true;
        if (rowInThisPart(1))
            QTest::newRow("5 if 5 on 35") << 35 << 6 << 5 << 5 << false;
    }
    void searchOnManyNumbers() {
        QFETCH(int, numbers);
        QFETCH(int, ticketSize);
        QFETCH(int, guarantee);
        QFETCH(int, drawn);
        QFETCH(bool, known);
        if (!known)
            useWheelTable(ticketSize, "\n");
        const Wheel wheel =
            MakeWheel(firstNumbers(numbers), ticketSize, guarantee, drawn, SearchLimits{60, 200});
        QVERIFY(wheel.failure.isEmpty());
        QVERIFY(!wheel.tickets.empty());
        QVERIFY(CheckCovering(wheel.tickets, firstNumbers(numbers), guarantee, drawn).holds());
    }
};

QTEST_GUILESS_MAIN(TestWheelShapes)
#include "test_wheel_shapes.moc"
