// SPDX-License-Identifier: GPL-3.0-or-later
// "Системи..." and "Генератор..." of the "Анализ" menu: the grid, the guarantee and the stop button of
// the wheel dialog, the wheel it shows while it searches, its result with the check of its guarantee,
// its saved text and its tickets added to "Моите фишове", and the generator's filters and stop, each
// ending in Memo1; and either dialog closed while it works.
#include "sidefiles/ticket_book.h"
#include "support/analysis_fixture.h"
#include "support/find_control.h"
#include "systems/covering_check.h"
#include "ui/dialogs/file_dialog.h"
#include "ui/dialogs/generator_dialog.h"
#include "ui/dialogs/message_box.h"
#include "ui/shell/main_window.h"

#include <QAction>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <memory>

using namespace kavro;
using namespace kavro::test;
using kavro::ui::MessageBox;
using kavro::ui::TForm1;

class TestSystemsWindow : public QObject {
    Q_OBJECT

    QTemporaryDir folder_;
    std::unique_ptr<TForm1> window_;
    QStringList messages_;
    QList<QMessageBox::Icon> icons_;

    template <typename T> T* find(const char* name) { return findControl<T>(window_.get(), name); }
    void click(QAbstractButton* button) { QTest::mouseClick(button, Qt::LeftButton); }
    // The temporary that qPrintable points into lives until the whole expression ends, so the name
    // is valid throughout the lookup.
    QToolButton* number(int n) {
        return find<QToolButton>(qPrintable(QStringLiteral("SystemNumber%1").arg(n)));
    }

    // The dialog is looked up right after trigger(), so the action must return while the dialog is
    // still open; one that blocked until closing would hang the test here.
    QDialog* openDialog(const char* action, const char* dialog) {
        find<QAction>(action)->trigger();
        return find<QDialog>(dialog);
    }

    // The tickets that Memo1 shows, as masks.
    std::vector<NumberMask> memoTickets() {
        // Headings starting with # and empty lines are skipped; each other line is taken as
        // numbers with single blanks between them.
        std::vector<NumberMask> tickets;
        for (const QString& line : memoText(window_.get()).split(u'\n')) {
            if (line.isEmpty() || line.startsWith(u'#'))
                continue;
            // Bit n stands for number n and bit 0 stays unused: the line "1 2 3 4 5 6" gives
            // 0b1111110, which is 126.
            NumberMask ticket = 0;
            for (const QString& n : line.split(u' '))
                ticket |= NumberMask(1) << n.toInt();
            tickets.push_back(ticket);
        }
        return tickets;
    }

    // The numbered tickets of the dialog's result, "  1.  3  9 14 22 30 41", as masks.
    std::vector<NumberMask> shownTickets() {
        static const QRegularExpression numbered(QStringLiteral("^ *\\d+\\.((?: +\\d{1,2})+)$"));
        std::vector<NumberMask> tickets;
        for (const QString& line : find<QPlainTextEdit>("SystemsResult")->toPlainText().split(u'\n')) {
            const QRegularExpressionMatch match = numbered.match(line);
            if (!match.hasMatch())
                continue;
            NumberMask ticket = 0;
            for (const QString& n : match.captured(1).split(u' ', Qt::SkipEmptyParts))
                ticket |= NumberMask(1) << n.toInt();
            tickets.push_back(ticket);
        }
        return tickets;
    }

    // A wheel of four tickets on seven numbers, shown in `dialog` when this returns.
    void sevenNumberWheel(QDialog*& dialog) {
        dialog = openDialog("SystemsAction", "SystemsDialog");
        for (int n : {3, 9, 14, 22, 30, 41, 49})
            click(number(n));
        find<QSpinBox>("GuaranteeBox")->setValue(3);
        find<QSpinBox>("DrawnBox")->setValue(3);
        click(find<QPushButton>("SystemsStart"));
        QTRY_VERIFY(find<QPushButton>("SystemsAddToBook")->isEnabled());
    }

private slots:
    void initTestCase() {
        writeAnalysisArchive(folder_.path());
        MessageBox::setAnswerer([this](QMessageBox::Icon icon, const QString&, const QString& text) {
            messages_ << text;
            icons_ << icon;
            return QMessageBox::Ok;
        });
        window_ = std::make_unique<TForm1>(QDir(folder_.path()));
        window_->show();
        QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
        window_->FormShow();
    }

    void wheelFromTheGrid() {
        QDialog* dialog = openDialog("SystemsAction", "SystemsDialog");
        auto* start = find<QPushButton>("SystemsStart");
        // Counts on the dialog opening with no number chosen, as the tests that click numbers
        // without "Изчисти" do.
        for (int n : {3, 9, 14, 22, 30, 41})
            click(number(n));
        QVERIFY(!start->isEnabled()); // six numbers are one ticket, not a wheel
        click(number(49));
        QVERIFY(start->isEnabled());
        QCOMPARE(find<QLabel>("SystemsChoice")->text(), QStringLiteral("Избрани: 7 числа"));
        find<QSpinBox>("GuaranteeBox")->setValue(3);
        find<QSpinBox>("DrawnBox")->setValue(3);
        click(start);
        // Seven numbers meet the lower bound at once.
        QTRY_VERIFY(memoText(window_.get()).contains(QStringLiteral("# Гаранция: 3 ако 3 от 7 числа")));
        const std::vector<NumberMask> tickets = memoTickets();
        // The lower bound, rounding up at each step: 5/4 gives 2, then 6*2/5 gives 3, then 7*3/6
        // gives 4 tickets.
        QCOMPARE(tickets.size(), size_t(4));
        NumberMask chosen = 0;
        // The shift starts from NumberMask(1), because a plain int has too few bits to reach 49.
        for (int n : {3, 9, 14, 22, 30, 41, 49})
            chosen |= NumberMask(1) << n;
        QVERIFY(CheckCovering(tickets, chosen, 3, 3).holds());
        dialog->close();
    }

    // "Изчисти" and "Случайни N" pick the numbers. From its first report on the search shows its best
    // wheel, a valid one, while the bar counts its tickets and the time left; "Спри" keeps the best set
    // found so far and says the search stopped early, the bar staying where it was.
    void searchShowsItsBestAndStopKeepsIt() {
        QDialog* dialog = openDialog("SystemsAction", "SystemsDialog");
        find<QSpinBox>("SystemsRandomCount")->setValue(20);
        click(find<QPushButton>("SystemsRandom"));
        QCOMPARE(find<QLabel>("SystemsChoice")->text(), QStringLiteral("Избрани: 20 числа"));
        click(find<QPushButton>("SystemsClear"));
        QCOMPARE(find<QLabel>("SystemsChoice")->text(), QStringLiteral("Избрани: 0 числа"));
        for (int n = 1; n <= 15; ++n)
            click(number(n));
        find<QSpinBox>("GuaranteeBox")->setValue(4);
        find<QSpinBox>("DrawnBox")->setValue(4);
        find<QSpinBox>("SecondsBox")->setValue(600);
        click(find<QPushButton>("SystemsStart"));
        QTRY_VERIFY(find<QLabel>("SystemsStatus")->text().startsWith(QStringLiteral("Най-малко до момента")));
        const NumberMask fifteen = ((NumberMask(1) << 15) - 1) << 1;
        QVERIFY(find<QPushButton>("SystemsStop")->isEnabled()); // still searching
        const QString result = find<QPlainTextEdit>("SystemsResult")->toPlainText();
        QVERIFY2(
            result.startsWith(QStringLiteral("Ако 4 от изтеглените числа са сред вашите 15, поне един фиш "
                                             "има 4 от тях.\n")),
            qPrintable(result));
        const std::vector<NumberMask> shown = shownTickets();
        QVERIFY(CheckCovering(shown, fifteen, 4, 4).holds());
        QVERIFY2(result.contains(QStringLiteral("\n%1 фиша: ").arg(shown.size())), qPrintable(result));
        QVERIFY2(QRegularExpression(QStringLiteral("^\\d+ фиша · остават \\d+ с$"))
                     .match(find<QProgressBar>("SystemsProgress")->text())
                     .hasMatch(),
                 qPrintable(find<QProgressBar>("SystemsProgress")->text()));
        QVERIFY(!find<QPushButton>("SystemsSaveText")->isEnabled());
        QVERIFY(!find<QPushButton>("SystemsClear")->isEnabled()); // the search runs on these numbers

        click(find<QPushButton>("SystemsStop"));
        QTRY_VERIFY(memoText(window_.get()).contains(QStringLiteral("# Гаранция: 4 ако 4 от 15 числа")));
        QVERIFY(CheckCovering(memoTickets(), fifteen, 4, 4).holds());
        QCOMPARE(shownTickets(), memoTickets());
        QVERIFY(shownTickets().size() <= shown.size());
        QVERIFY(find<QLabel>("SystemsStatus")->text().startsWith(QStringLiteral("Спряно преди края")));
        QVERIFY(find<QProgressBar>("SystemsProgress")->value() < 100);
        QVERIFY(find<QProgressBar>("SystemsProgress")->text().startsWith(QStringLiteral("Спряно при")));
        QVERIFY(find<QPushButton>("SystemsSaveText")->isEnabled());
        dialog->close();
    }

    // Closed while it searches, the dialog stops the search, hands its best wheel to Memo1 and goes.
    void closingWhileSearching() {
        QPointer<QDialog> dialog = openDialog("SystemsAction", "SystemsDialog");
        for (int n = 1; n <= 16; ++n)
            click(number(n));
        find<QSpinBox>("GuaranteeBox")->setValue(4);
        find<QSpinBox>("DrawnBox")->setValue(4);
        find<QSpinBox>("SecondsBox")->setValue(600);
        click(find<QPushButton>("SystemsStart"));
        QTRY_VERIFY(!shownTickets().empty());
        dialog->close();
        QTRY_VERIFY(dialog.isNull());
        QVERIFY(memoText(window_.get()).contains(QStringLiteral("# Гаранция: 4 ако 4 от 16 числа")));
        QVERIFY(CheckCovering(memoTickets(), ((NumberMask(1) << 16) - 1) << 1, 4, 4).holds());
    }

    // A wheel shown is for the numbers, the guarantee and the game it was made for: a change of any
    // clears it and leaves nothing to save, print, check or add; the game switched back, a new search
    // can start.
    void aWheelNeverOutlivesItsInputs_data() {
        QTest::addColumn<QString>("change");
        QTest::newRow("a number more") << "number 1";
        QTest::newRow("a number in place of another") << "number 49, number 1";
        QTest::newRow("the guarantee") << "guarantee 2";
        QTest::newRow("the drawn count") << "drawn 4";
        QTest::newRow("the game") << "game";
    }
    void aWheelNeverOutlivesItsInputs() {
        QFETCH(QString, change);
        QPointer<QDialog> dialog;
        QDialog* opened = nullptr;
        sevenNumberWheel(opened);
        dialog = opened;
        const auto closing = qScopeGuard([&] {
            if (dialog)
                dialog->close();
        });
        if (QTest::currentTestFailed())
            return;
        const char* actions[] = {"SystemsSaveText", "SystemsSaveCsv",      "SystemsPrint",
                                 "SystemsCheck",    "SystemsArchiveCheck", "SystemsAddToBook"};
        QStringList words;
        for (const QString& step : change.split(QStringLiteral(", "))) {
            words = step.split(u' ');
            if (words[0] == QLatin1String("number"))
                click(number(words[1].toInt()));
            else if (words[0] == QLatin1String("guarantee"))
                find<QSpinBox>("GuaranteeBox")->setValue(words[1].toInt());
            else if (words[0] == QLatin1String("drawn"))
                find<QSpinBox>("DrawnBox")->setValue(words[1].toInt());
            else
                click(find<QToolButton>("ToolButton3"));
        }
        QVERIFY(find<QPlainTextEdit>("SystemsResult")->toPlainText().isEmpty());
        for (const char* action : actions)
            QVERIFY2(!find<QPushButton>(action)->isEnabled(), action);
        const QString status = find<QLabel>("SystemsStatus")->text();
        if (words[0] == QLatin1String("game")) {
            QCOMPARE(status, QStringLiteral("В главния прозорец е избрана 5/35; тази система е за 6/49. "
                                            "Изберете отново 6/49, за да продължите."));
            QVERIFY(!find<QPushButton>("SystemsStart")->isEnabled());
            click(find<QToolButton>("ToolButton1"));
        } else {
            QVERIFY2(status.startsWith(QStringLiteral("Числата или гаранцията са променени")),
                     qPrintable(status));
        }
        QVERIFY(find<QPushButton>("SystemsStart")->isEnabled());
        click(find<QPushButton>("SystemsStart"));
        QTRY_VERIFY(find<QPushButton>("SystemsAddToBook")->isEnabled());
        QVERIFY(!shownTickets().empty());
    }

    // The result in the dialog: the promise in words, the count and share, the numbered tickets; the
    // check of the guarantee; the saved text is a ticket file.
    void resultIsUsable() {
        QDialog* dialog = openDialog("SystemsAction", "SystemsDialog");
        for (int n : {1, 2, 3, 4, 5, 6, 7, 8, 9, 10})
            click(number(n));
        find<QSpinBox>("GuaranteeBox")->setValue(3);
        find<QSpinBox>("DrawnBox")->setValue(4);
        find<QSpinBox>("SecondsBox")->setValue(1);
        QVERIFY(!find<QPushButton>("SystemsCheck")->isEnabled());
        QVERIFY(!find<QPushButton>("SystemsAddToBook")->isHidden());
        QVERIFY(!find<QPushButton>("SystemsAddToBook")->isEnabled());
        click(find<QPushButton>("SystemsStart"));
        QTRY_VERIFY_WITH_TIMEOUT(find<QPushButton>("SystemsCheck")->isEnabled(), 20000);
        const QStringList lines = find<QPlainTextEdit>("SystemsResult")->toPlainText().split(u'\n');
        QCOMPARE(lines[0],
                 QStringLiteral("Ако 4 от изтеглените числа са сред вашите 10, поне един фиш има 3 от тях."));
        QVERIFY2(lines[1].contains(QStringLiteral("% от пълната система от 210 фиша.")),
                 qPrintable(lines[1]));
        QVERIFY2(QRegularExpression(QStringLiteral("^ *1\\.( +\\d{1,2}){6}$")).match(lines[3]).hasMatch(),
                 qPrintable(lines[3]));
        for (qsizetype i = 3; i < lines.size(); ++i)
            QCOMPARE(lines[i].size(), lines[3].size()); // in columns

        click(find<QPushButton>("SystemsCheck"));
        QTRY_VERIFY(find<QPlainTextEdit>("SystemsResult")
                        ->toPlainText()
                        .contains(QStringLiteral("Гаранция 3 ако 4 от 10 числа: изпълнена")));

        const QString path = folder_.filePath("wheel.txt");
        ui::FileDialog::setAnswerer([&](ui::FileDialog::Kind, const QString&) { return QStringList{path}; });
        click(find<QPushButton>("SystemsSaveText"));
        ui::FileDialog::setAnswerer({});
        QFile saved(path);
        QVERIFY(saved.open(QIODevice::ReadOnly));
        QVERIFY(
            QString::fromUtf8(saved.readAll()).contains(QStringLiteral("# Гаранция: 3 ако 4 от 10 числа")));
        // The CSV is for a spreadsheet, as the main window's is.
        const QString csvPath = folder_.filePath("wheel.csv");
        ui::FileDialog::setAnswerer(
            [&](ui::FileDialog::Kind, const QString&) { return QStringList{csvPath}; });
        click(find<QPushButton>("SystemsSaveCsv"));
        ui::FileDialog::setAnswerer({});
        QFile csv(csvPath);
        QVERIFY(csv.open(QIODevice::ReadOnly));
        const QList<QByteArray> rows = csv.readAll().split('\n');
        QCOMPARE(rows[0], QByteArray("\xEF\xBB\xBFticket;n1;n2;n3;n4;n5;n6"));
        QCOMPARE(rows.size(), qsizetype(shownTickets().size() + 2)); // the header, the tickets, the end
        QVERIFY2(QRegularExpression(QStringLiteral("^\\d+(;\\d+){6}$"))
                     .match(QString::fromLatin1(rows[1]))
                     .hasMatch(),
                 rows[1].constData());
        dialog->close();
    }

    // The wheel joins the folder's book as one entry "Система N" from the next draw, with its numbers and
    // guarantee; a book it would overfill, or a damaged one, is left as it was and the player is told why.
    void addedToTheBook() {
        const QString bookPath = QDir(folder_.path()).filePath(QLatin1String(TicketBookFileName));
        QFile::remove(bookPath);
        QDialog* dialog = nullptr;
        sevenNumberWheel(dialog);
        if (QTest::currentTestFailed())
            return;
        const std::vector<NumberMask> wheel = shownTickets();
        QCOMPARE(wheel.size(), size_t(4));
        for (const char* name : {"Система 1", "Система 2"}) {
            click(find<QPushButton>("SystemsAddToBook"));
            QCOMPARE(icons_.takeLast(), QMessageBox::Information);
            QCOMPARE(messages_.takeLast(), QStringLiteral("Добавени към „Моите фишове“: 4 фиша за 6/49 като "
                                                          "„%1“, от тираж 4/2001 нататък.")
                                               .arg(QString::fromUtf8(name)));
        }
        const TicketBook book = LoadTicketBook(folder_.path()).Book;
        QCOMPARE(book.Tickets.size(), size_t(2));
        for (size_t i = 0; i < book.Tickets.size(); ++i) {
            const BookTicket& ticket = book.Tickets[i];
            QCOMPARE(ticket.Id, int(i) + 1);
            QCOMPARE(ticket.Wheel, wheel);
            QCOMPARE(maskNumbers(ticket.Numbers), (std::vector<int>{3, 9, 14, 22, 30, 41, 49}));
            QCOMPARE(ticket.Guarantee, std::optional(WheelGuarantee{3, 3}));
            QCOMPARE(ticket.Name, i == 0 ? QStringLiteral("Система 1") : QStringLiteral("Система 2"));
            QCOMPARE(ticket.From, std::optional(DrawNumber{2001, 4}));
            QCOMPARE(ticket.Draws, std::optional<int>());
        }

        // "Провери в архива" shows the check below the wheel, in the dialog; Memo1 is left as it was.
        const QString memo = memoText(window_.get());
        click(find<QPushButton>("SystemsArchiveCheck"));
        const QString shown = find<QPlainTextEdit>("SystemsResult")->toPlainText();
        QVERIFY2(shown.contains(QStringLiteral("\nПроверка в архива:\n")), qPrintable(shown));
        QCOMPARE(shownTickets(), wheel);
        QCOMPARE(memoText(window_.get()), memo);

        QVERIFY(SaveTicketBookChange(folder_.path(), [&](TicketBook& full) {
            full.Tickets.assign(MostBookTickets - 3, BookTicket(0, GameKind::Game649, wheel[0], {}, {}, {}));
            for (size_t i = 0; i < full.Tickets.size(); ++i)
                full.Tickets[i].Id = int(i) + 1;
            return QString();
        }));
        click(find<QPushButton>("SystemsAddToBook"));
        QCOMPARE(icons_.takeLast(), QMessageBox::Critical);
        QCOMPARE(messages_.takeLast(),
                 QStringLiteral(
                     "Системата не е добавена към „Моите фишове“: в „Моите фишове“ може да има най-много "
                     "1000 фиша; там вече има 997 фиша и системата от 4 фиша не се побира."));
        QCOMPARE(LoadTicketBook(folder_.path()).Book.Tickets.size(), size_t(MostBookTickets - 3));

        QFile damaged(bookPath);
        QVERIFY(damaged.open(QIODevice::WriteOnly | QIODevice::Truncate));
        damaged.write("id,game,numbers,from,draws,name\nсмет\n");
        damaged.close();
        click(find<QPushButton>("SystemsAddToBook"));
        QCOMPARE(icons_.takeLast(), QMessageBox::Critical);
        QVERIFY2(messages_.last().startsWith(QStringLiteral("Системата не е добавена")) &&
                     messages_.last().contains(QStringLiteral("повреден")),
                 qPrintable(messages_.last()));
        QVERIFY(damaged.open(QIODevice::ReadOnly));
        QCOMPARE(damaged.readAll(), QByteArray("id,game,numbers,from,draws,name\nсмет\n"));
        dialog->close();
    }

    void generatorWithFilters() {
        QPointer<QDialog> dialog = openDialog("GeneratorAction", "GeneratorDialog");
        find<QSpinBox>("GeneratorCount")->setValue(3);
        find<QLineEdit>("GeneratorInclude")->setText("1, 2, 3, 4, 5");
        find<QLineEdit>("GeneratorSum")->setText("0-20");
        const qsizetype told = messages_.size();
        click(find<QPushButton>("GeneratorStart"));
        QTRY_COMPARE(messages_.size(), told + 1);
        QCOMPARE(messages_.takeLast(), QStringLiteral("Никой фиш не минава филтрите."));
        QVERIFY(find<QPushButton>("GeneratorStart")->isEnabled());
        find<QLineEdit>("GeneratorSum")->setText("x");
        click(find<QPushButton>("GeneratorStart"));
        QCOMPARE(messages_.takeLast(), QStringLiteral("„x“ не е обхват от-до."));
        // 1..5 and one of the other 44 numbers, of which 22 are even.
        find<QLineEdit>("GeneratorSum")->clear();
        find<QLineEdit>("GeneratorOdd")->setText("3");
        click(find<QPushButton>("GeneratorStart"));
        QTRY_VERIFY(dialog.isNull()); // done, it has gone
        const QString text = memoText(window_.get());
        QVERIFY2(text.contains(QStringLiteral("# Минават филтрите: 22 от 13983816 комбинации (0,00%)")),
                 qPrintable(text));
        QVERIFY(text.contains(QStringLiteral("1 към 13983816")));
        const std::vector<NumberMask> tickets = memoTickets();
        QCOMPARE(tickets.size(), size_t(3));
        for (NumberMask ticket : tickets)
            QCOMPARE(ticket & 0b111110, NumberMask(0b111110));
    }

    // "Спри" in the middle of the walk (here pressed at its third report) keeps the tickets drawn by
    // then and says so, in the dialog, on its bar and in Memo1; the dialog stays for another try.
    void generatorStopKeepsWhatWasMade() {
        auto* dialog = static_cast<ui::GeneratorDialog*>(openDialog("GeneratorAction", "GeneratorDialog"));
        find<QSpinBox>("GeneratorCount")->setValue(5);
        auto* stop = find<QPushButton>("GeneratorStop");
        QVERIFY(!stop->isEnabled());
        dialog->setReportWatcher([stop](const GenerationProgress& progress) {
            if (progress.walked == 2 * GenerationReportEvery)
                QMetaObject::invokeMethod(stop, &QPushButton::click, Qt::BlockingQueuedConnection);
        });
        click(find<QPushButton>("GeneratorStart"));
        QVERIFY(stop->isEnabled());
        QVERIFY(!find<QSpinBox>("GeneratorCount")->isEnabled());
        QTRY_VERIFY(find<QPushButton>("GeneratorStart")->isEnabled());
        QCOMPARE(
            find<QLabel>("GeneratorStatus")->text(),
            QStringLiteral("Спряно преди края: 5 от 5 фиша, избрани само измежду прегледаните комбинации, "
                           "са в главния прозорец."));
        QCOMPARE(find<QProgressBar>("GeneratorProgress")->text(), QStringLiteral("Спряно при 1%"));
        QVERIFY(dialog->isVisible());
        const QString text = memoText(window_.get());
        QVERIFY2(text.contains(QStringLiteral("# Спряно преди края: прегледани 262144 от 13983816")),
                 qPrintable(text));
        const std::vector<NumberMask> tickets = memoTickets();
        QCOMPARE(tickets.size(), size_t(5));
        for (NumberMask ticket : tickets)
            QVERIFY(ticket & 0b10); // the walk begins with the tickets that hold 1
        dialog->close();
    }

    // Closed in the middle of the walk, the generator stops it, shows nothing of it and goes.
    void closingTheGeneratorWhileItWorks() {
        QPointer<ui::GeneratorDialog> dialog =
            static_cast<ui::GeneratorDialog*>(openDialog("GeneratorAction", "GeneratorDialog"));
        const QString before = memoText(window_.get());
        dialog->setReportWatcher([dialog](const GenerationProgress& progress) {
            if (progress.walked == GenerationReportEvery)
                QMetaObject::invokeMethod(dialog, &QDialog::close, Qt::QueuedConnection);
        });
        click(find<QPushButton>("GeneratorStart"));
        QTRY_VERIFY(dialog.isNull());
        QCOMPARE(memoText(window_.get()), before);
    }
};

QTEST_MAIN(TestSystemsWindow)
#include "test_systems_window.moc"
