// SPDX-License-Identifier: GPL-3.0-or-later
// The match count, the number conversion and the combination search with its field validation.
#include "base/decimal_text.h"
#include "search/combination_search.h"
#include "support/archive_fixture.h"

#include <QTest>

#include <vector>

using namespace kavro;
using namespace kavro::test;

namespace {

// Slot 1 is deleted inside the occupied range; slot 5 holds a five-number game's record with a stray
// value in its unused sixth field.
const GameArchive& fixture() {
    // Built on the first call and then shared by the rows of two tables. It is const, so no row
    // can change what the next one sees. The expected lists below rest on these numbers: a further
    // record holding 7, for example, would change several of them.
    static const GameArchive archive = archiveOf({
        record(1990, 1, 1, {1, 2, 3, 4, 5, 6}),
        DrawRecord{},
        record(2001, 17, 2, {6, 5, 4, 3, 2, 1}),
        record(1995, 3, 1, {1, 2, 3, 4, 5, 7}),
        record(2011, 40, 3, {7, 8, 9, 10, 11, 12}),
        record(2015, 2, 1, {35, 20, 7, 14, 28, 99}),
    });
    return archive;
}

} // namespace

// Qt Test runs each private slot as a test. A slot ending in _data only fills a table, and the
// slot of the same name without that ending runs once for each row of it.
class TestCombinationSearch : public QObject {
    Q_OBJECT

private slots:
    // The two sides are not interchangeable: the count goes over the probes and asks of each
    // whether it is among the references.
    void countMatches_data() {
        QTest::addColumn<Combination>("probes");
        QTest::addColumn<Combination>("references");
        QTest::addColumn<int>("count");

        QTest::newRow("same numbers, other order")
            << Combination{1, 2, 3, 4, 5, 6} << Combination{6, 4, 2, 5, 3, 1} << 6;
        QTest::newRow("five of six") << Combination{1, 2, 3, 4, 5, 6} << Combination{1, 2, 3, 4, 5, 7} << 5;
        // All six probes find the single 7 among the references, so the count is 6. With the sides
        // swapped it would be 1.
        QTest::newRow("a repeated probe counts each time")
            << Combination{7, 7, 7, 7, 7, 7} << Combination{1, 2, 7, 9, 10, 11} << 6;
        // Only probe 1 finds a partner, however often 1 stands among the references.
        QTest::newRow("repeated references count once")
            << Combination{1, 2, 3, 4, 5, 6} << Combination{1, 1, 1, 1, 1, 1} << 1;
        // Zero gets no special treatment: the two zeros match like other numbers and make the
        // count 6, not 5. Blank fields therefore have to be kept out of the probes before
        // counting.
        QTest::newRow("fillers meet") << Combination{1, 2, 3, 4, 5, 0} << Combination{5, 4, 3, 2, 1, 0} << 6;
    }

    void countMatches() {
        QFETCH(Combination, probes);
        QFETCH(Combination, references);
        QTEST(CountMatches(probes, references), "count");
    }

    // In rows that do not convert, the 0 under "value" is only a filler and is not compared.
    void textToInteger_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("converts");
        QTest::addColumn<int>("value");

        QTest::newRow("digits") << "42" << true << 42;
        QTest::newRow("leading zero") << "07" << true << 7;
        // Spaces and tabs around the number are dropped, and a plus sign is accepted as well as a
        // minus.
        QTest::newRow("blanks and a sign") << " \t+7 " << true << 7;
        QTest::newRow("negative") << "-1" << true << -1;
        // Written directly, 2147483648 does not fit an int, and negating it would give a wider
        // type. The subtraction stays within int, which is the type of the column.
        QTest::newRow("lowest 32-bit") << "-2147483648" << true << int(-2147483647 - 1);
        QTest::newRow("highest 32-bit") << "2147483647" << true << 2147483647;
        // One above the highest value must be refused, not wrapped round to -2147483648.
        QTest::newRow("beyond 32 bits") << "2147483648" << false << 0;
        // This is too long even for 64 bits, so the conversion must stay correct when a wider
        // intermediate value would overflow too.
        QTest::newRow("many digits") << "99999999999999999999999" << false << 0;
        QTest::newRow("empty") << "" << false << 0;
        QTest::newRow("blanks only") << "  " << false << 0;
        QTest::newRow("lone sign") << "-" << false << 0;
        QTest::newRow("letters") << "ab" << false << 0;
        QTest::newRow("trailing letter") << "7a" << false << 0;
        QTest::newRow("blank inside") << "1 2" << false << 0;
        QTest::newRow("blank after the sign") << "- 1" << false << 0;
        QTest::newRow("two signs") << "+-1" << false << 0;
        QTest::newRow("hexadecimal") << "0x1" << false << 0;
        // Unicode counts this character as a decimal digit, but only 0 to 9 are to be accepted
        // here.
        QTest::newRow("other script's digit") << QStringLiteral("٣") << false << 0;
    }

    void textToInteger() {
        QFETCH(QString, text);
        QFETCH(bool, converts);
        QFETCH(int, value);
        const std::optional<qint32> converted = TextToInteger(text);
        QCOMPARE(converted.has_value(), converts);
        // A failed comparison above leaves the test, so at this point the optional holds a value
        // exactly when converts is true. Reading an empty one would be undefined.
        if (converts)
            QCOMPARE(*converted, value);
    }

    void drawingLine() {
        const DrawRecord r = record(2011, 12, 1, {3, 11, 17, 25, 38, 44});
        QCOMPARE(FormatDrawingLine(r, GameKind::Game649),
                 QStringLiteral("2011 година 12 тираж 1 теглене  3,11,17,25,38,44"));
        // The same record loses its sixth number, 44, because 5/35 writes only the first five.
        QCOMPARE(FormatDrawingLine(r, GameKind::Game535),
                 QStringLiteral("2011 година 12 тираж 1 теглене  3,11,17,25,38"));
        // Formatting does not validate: numbers outside the game's range, repeats and a draw
        // number of 0 are written as they stand.
        const DrawRecord damaged = record(65535, 0, 9, {65535, 0, 50, 1, 1, 1});
        QCOMPARE(FormatDrawingLine(damaged, GameKind::Game642),
                 QStringLiteral("65535 година 0 тираж 9 теглене  65535,0,50,1,1,1"));
    }

    // Fields are Edit1..Edit6; the refusal names what is wrong after the game's request.
    void badFieldGivesTheMessageAlone_data() {
        // "problem" is only the tail that follows the request. An empty one means that the request
        // stands alone.
        QTest::addColumn<GameKind>("game");
        QTest::addColumn<QStringList>("fields");
        QTest::addColumn<QString>("problem");

        // Puts the text under test into the first field and valid, distinct numbers into the
        // others, so that only the first field can be at fault.
        const auto six = [](const char* first) { return QStringList{first, "2", "3", "4", "5", "6"}; };
        // A field holding just a blank counts as not typed.
        QTest::newRow("6/49 nothing typed")
            << GameKind::Game649 << QStringList{"", " ", "", "", "", ""} << "";
        QTest::newRow("6/49 letters") << GameKind::Game649 << six("ab") << ": „ab“ не е цяло число";
        QTest::newRow("6/49 -1") << GameKind::Game649 << six("-1") << ": „-1“ не е от 1 до 49";
        QTest::newRow("6/49 0") << GameKind::Game649 << six("0") << ": „0“ не е от 1 до 49";
        // The message quotes the text without its leading blank.
        QTest::newRow("6/49 50") << GameKind::Game649 << six(" 50") << ": „50“ не е от 1 до 49";
        QTest::newRow("6/42 43") << GameKind::Game642 << six("43") << ": „43“ не е от 1 до 42";
        QTest::newRow("5/35 36") << GameKind::Game535 << six("36") << ": „36“ не е от 1 до 35";
        // 99 is out of range as well, but the fields are judged in order and the first fault ends
        // the check.
        QTest::newRow("ab then 99, only the first named")
            << GameKind::Game649 << QStringList{"ab", "99", "", "", "", ""} << ": „ab“ не е цяло число";
        QTest::newRow("6/49 bad sixth field")
            << GameKind::Game649 << QStringList{"1", "2", "3", "4", "5", "x"} << ": „x“ не е цяло число";
        QTest::newRow("repeated 1") << GameKind::Game649 << QStringList{"1", "1", "2", "3", "4", "5"}
                                    << ": 1 е въведено повече от веднъж";
        // Repeats are found by value, not by text: "+07" converts to 7 and meets the first field,
        // across the blank one between them.
        QTest::newRow("the same number written twice otherwise")
            << GameKind::Game642 << QStringList{"7", "", "+07", "", "", ""}
            << ": 7 е въведено повече от веднъж";
        QTest::newRow("5/35 repeated, sixth field unread")
            << GameKind::Game535 << QStringList{"9", "", "", "", "9", "ab"}
            << ": 9 е въведено повече от веднъж";
    }

    void badFieldGivesTheMessageAlone() {
        QFETCH(GameKind, game);
        QFETCH(QStringList, fields);
        QFETCH(QString, problem);
        SearchFields entered;
        // std::copy does not check the size of its target, so a row must not list more fields than
        // SearchFields holds.
        std::copy(fields.begin(), fields.end(), entered.begin());
        const GameInfo& info = gameInfo(game);
        // The limits come from the game's own data, so 6/49 gives "от 1 до 6" and "от 1 до 49".
        // The tail is joined on after both arg calls and is never searched for place markers.
        const QString message = QStringLiteral("Моля въведете от 1 до %1 различни числа от 1 до %2")
                                    .arg(info.NumbersPerDrawing)
                                    .arg(info.HighestNumber) +
                                problem;
        // The whole result is one line: a refused request gets neither a heading nor a count.
        QCOMPARE(SearchCombination(fixture(), game, entered), QStringList{message});
    }

    // More numbers than the game draws can come only from a list, as on the command line.
    void moreNumbersThanTheGameDraws() {
        // The numbers are distinct and within 1 to 35, so only their count is wrong. Unlike the
        // field form, which leaves the sixth field unread for 5/35, the list form counts every
        // entry.
        QCOMPARE(SearchCombination(fixture(), GameKind::Game535, QStringList{"1", "2", "3", "4", "5", "6"}),
                 QStringList{"Моля въведете от 1 до 5 различни числа от 1 до 35: дадени са 6 числа"});
        QCOMPARE(SearchCombination(fixture(), GameKind::Game649, QStringList{}),
                 QStringList{"Моля въведете от 1 до 6 различни числа от 1 до 49"});
    }

    // A result is the heading, the matching drawings in slot order, a blank line and the count.
    void search_data() {
        QTest::addColumn<GameKind>("game");
        QTest::addColumn<QStringList>("fields");
        QTest::addColumn<QStringList>("expected");

        const QString a = QStringLiteral("1990 година 1 тираж 1 теглене  1,2,3,4,5,6");
        const QString b = QStringLiteral("2001 година 17 тираж 2 теглене  6,5,4,3,2,1");
        // A drawing matches when it holds every number typed. Slot 3 has 1 to 5 but no 6, so it
        // stays out.
        QTest::newRow("another order, not five of six")
            << GameKind::Game649 << QStringList{"3", "1", "2", "6", "5", "4"}
            << QStringList{"Търсене 6/49", a, b, "", "намерени 2 записа"};
        QTest::newRow("7 alone: every drawing holding 7")
            << GameKind::Game649 << QStringList{"", "", "7", "", "", ""}
            << QStringList{"Търсене 6/49",
                           "1995 година 3 тираж 1 теглене  1,2,3,4,5,7",
                           "2011 година 40 тираж 3 теглене  7,8,9,10,11,12",
                           "2015 година 2 тираж 1 теглене  35,20,7,14,28,99",
                           "",
                           "намерени 3 записа"};
        QTest::newRow("one match, blanks and sign accepted")
            << GameKind::Game642 << QStringList{"12", "11", "10", " 9", "+8", "7"}
            << QStringList{"Търсене 6/42", "2011 година 40 тираж 3 теглене  7,8,9,10,11,12", "",
                           "намерени 1 записа"};
        QTest::newRow("three numbers in any fields, in any order")
            << GameKind::Game649 << QStringList{"2", "", "", "6", "", "4"}
            << QStringList{"Търсене 6/49", a, b, "", "намерени 2 записа"};
        // With five numbers typed, the drawing's remaining number is free, so slot 3 now matches
        // too. The 2001 line comes before the 1995 one because lines follow the slots, not the
        // years.
        QTest::newRow("five of 6/42's numbers")
            << GameKind::Game642 << QStringList{"1", "2", "3", "4", "5", ""}
            << QStringList{"Търсене 6/42",     a, b, "1995 година 3 тираж 1 теглене  1,2,3,4,5,7", "",
                           "намерени 3 записа"};
        // 7 is in slots 3, 4 and 5, and 1 is in slots 0, 2 and 3. Only slot 3 holds both.
        QTest::newRow("a number no drawing holds with the others")
            << GameKind::Game649 << QStringList{"7", "1", "", "", "", ""}
            << QStringList{"Търсене 6/49", "1995 година 3 тираж 1 теглене  1,2,3,4,5,7", "",
                           "намерени 1 записа"};
        // If 99 were read, the message would end by calling it out of range. The plain request
        // shows that the game sees nothing typed.
        QTest::newRow("5/35 leaves its sixth field unread, even alone")
            << GameKind::Game535 << QStringList{"", "", "", "", "", "99"}
            << QStringList{"Моля въведете от 1 до 5 различни числа от 1 до 35"};
        QTest::newRow("5/35 one number, the sixth field unread")
            << GameKind::Game535 << QStringList{"", "35", "", "", "", "99"}
            << QStringList{"Търсене 5/35", "2015 година 2 тираж 1 теглене  35,20,7,14,28", "",
                           "намерени 1 записа"};
        // A valid request without matches still gets its heading and a count of 0, which sets it
        // apart from a refused one.
        QTest::newRow("nothing found") << GameKind::Game649 << QStringList{"49", "48", "47", "46", "45", "44"}
                                       << QStringList{"Търсене 6/49", "", "намерени 0 записа"};
        QTest::newRow("5/35 reads five fields, writes five numbers")
            << GameKind::Game535 << QStringList{"14", "7", "20", "28", "35", "ab"}
            << QStringList{"Търсене 5/35", "2015 година 2 тираж 1 теглене  35,20,7,14,28", "",
                           "намерени 1 записа"};
    }

    void search() {
        QFETCH(GameKind, game);
        QFETCH(QStringList, fields);
        SearchFields entered;
        std::copy(fields.begin(), fields.end(), entered.begin());
        QTEST(SearchCombination(fixture(), game, entered), "expected");
    }

    void archiveWithoutRecords() {
        const SearchFields entered{"1", "2", "3", "4", "5", "6"};
        // The parentheses round the expected list are needed: the macro would otherwise split it
        // at the commas inside the braces.
        QCOMPARE(SearchCombination(GameArchive{}, GameKind::Game649, entered),
                 (QStringList{"Търсене 6/49", "", "намерени 0 записа"}));
    }
};

// Runs without a GUI application, so no display is needed. The moc include below is needed because
// the Q_OBJECT class is defined in a source file.
QTEST_GUILESS_MAIN(TestCombinationSearch)
#include "test_combination_search.moc"
