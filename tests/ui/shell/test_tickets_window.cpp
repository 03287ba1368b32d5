// SPDX-License-Identifier: GPL-3.0-or-later
// "Моите фишове" in the window: the dialog adds, changes, removes and checks tickets and wheels in the
// folder's book as the player types, and a store or a start that brings a winning drawing tells it in a
// notice and in Memo1.
#include "analysis/ticket_results.h"
#include "archive/archive_files.h"
#include "support/analysis_fixture.h"
#include "support/find_control.h"
#include "ui/dialogs/message_box.h"
#include "ui/shell/main_window.h"

#include <QAction>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace kavro;
using namespace kavro::test;
using kavro::ui::MessageBox;
using kavro::ui::TForm1;

// Drives one main window over one temporary archive folder and checks that the "Моите фишове"
// dialog, the ticket book on disk, the notice box and Memo1 agree. initTestCase() writes the
// archive, routes message boxes into messages_ and opens window_. The first three tests then share
// that window and folder, so they depend on declaration order: each dialog test empties the book
// again before the next one counts its lines. The last test has its own folder and windows,
// because it is about what a new start finds there.
class TestTicketsWindow : public QObject {
    Q_OBJECT

    QTemporaryDir folder_;
    std::unique_ptr<TForm1> window_;
    QStringList messages_;
    // The answer given to a question box. Tests set it to No round a single action and put it back
    // to Yes at once, since the later steps count on Yes.
    QMessageBox::StandardButton answer_ = QMessageBox::Yes;

    template <typename T> T* find(const char* name) { return findControl<T>(window_.get(), name); }
    void click(const char* name) { QTest::mouseClick(find<QPushButton>(name), Qt::LeftButton); }
    // Reads the list as the player sees it, so the tests compare the displayed wording and order
    // and not the book behind it.
    QStringList listed() {
        QStringList lines;
        auto* list = find<QListWidget>("TicketList");
        for (int row = 0; row < list->count(); ++row)
            lines << list->item(row)->text();
        return lines;
    }

private slots:
    void initTestCase() {
        writeAnalysisArchive(folder_.path());
        // The lambda reads answer_ when a box is raised, so a test can change the reply between
        // two actions. It stays installed for the windows startTellsWhatWasNotTold() builds, whose
        // boxes land in messages_ too.
        MessageBox::setAnswerer([this](QMessageBox::Icon, const QString&, const QString& text) {
            messages_ << text;
            return answer_;
        });
        window_ = std::make_unique<TForm1>(QDir(folder_.path()));
        window_->show();
        QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
        window_->FormShow();
    }

    // Stands among the private slots, but Qt Test runs only those that return void and take no
    // arguments, so neither this nor enter() runs as a test. It gives null when the dialog is
    // missing or hidden, and callers check that before going on.
    QDialog* openDialog() {
        find<QAction>("MyTicketsAction")->trigger();
        auto* dialog = find<QDialog>("MyTicketsDialog");
        return dialog && dialog->isVisible() ? dialog : nullptr;
    }
    // Sends the key to the named widget itself, so it does not matter which control has the focus.
    void enter(const char* field) { QTest::keyClick(find<QWidget>(field), Qt::Key_Return); }

    // Enter adds what is typed, or stores the ticket chosen; the check shows in the dialog's own pane.
    void dialogKeepsTheBook() {
        QDialog* dialog = openDialog();
        QVERIFY(dialog);
        // Five numbers are one too few for 6/49: the problem label must name the field, the list
        // stays empty and Enter must not close the dialog.
        find<QLineEdit>("TicketNumbers")->setText(QStringLiteral("1 2 3 4 5"));
        enter("TicketNumbers");
        QVERIFY(find<QLabel>("TicketProblem")->text().startsWith(QStringLiteral("Числа: ")));
        QVERIFY(listed().isEmpty());
        QVERIFY(dialog->isVisible());

        find<QLineEdit>("TicketNumbers")->setText(QStringLiteral("1 2 3 4 5 6"));
        find<QLineEdit>("TicketFrom")->setText(QStringLiteral("1/2000"));
        find<QSpinBox>("TicketDraws")->setValue(2);
        find<QLineEdit>("TicketName")->setText(QStringLiteral("Семеен"));
        enter("TicketName");
        QCOMPARE(listed(), QStringList{"1. 6/49: 1 2 3 4 5 6; от тираж 1/2000, 2 тиража; „Семеен“"});
        // Ready for the next one: Enter on an empty form adds nothing and closes nothing.
        QVERIFY(find<QLineEdit>("TicketNumbers")->text().isEmpty());
        enter("TicketNumbers");
        QVERIFY(dialog->isVisible());
        QCOMPARE(listed().size(), 1);

        // Choosing a ticket over one typed asks first; "Не" keeps what is typed.
        find<QLineEdit>("TicketNumbers")->setText(QStringLiteral("7 8 9 10 11 12"));
        // The question comes up inside setCurrentRow(), so the answer needs to be No for that one
        // call only. After "Не" the selection must fall back to -1, or the list would show a
        // ticket chosen while the fields hold another.
        answer_ = QMessageBox::No;
        find<QListWidget>("TicketList")->setCurrentRow(0);
        answer_ = QMessageBox::Yes;
        QCOMPARE(find<QLineEdit>("TicketNumbers")->text(), QStringLiteral("7 8 9 10 11 12"));
        QCOMPARE(find<QListWidget>("TicketList")->currentRow(), -1);
        find<QListWidget>("TicketList")->setCurrentRow(0);
        QCOMPARE(find<QLineEdit>("TicketName")->text(), QStringLiteral("Семеен"));
        // Zero draws means no end: the line changes from "2 тиража" to "нататък". The list still
        // has one line, which shows that Enter changed the chosen ticket and did not add a second.
        find<QSpinBox>("TicketDraws")->setValue(0);
        enter("TicketDraws");
        QCOMPARE(listed(), QStringList{"1. 6/49: 1 2 3 4 5 6; от тираж 1/2000 нататък; „Семеен“"});
        // Reads the book back from the folder, so the change must be on disk while the dialog is
        // still open.
        QCOMPARE(LoadTicketBook(folder_.path()).Book.Tickets.size(), std::size_t(1));

        // Taken before the check, to prove that the results go to the dialog's pane and leave the
        // main output as it was.
        const QString memo = memoText(window_.get());
        click("CheckTicketsButton");
        const QString results = find<QPlainTextEdit>("TicketResults")->toPlainText();
        QVERIFY2(results.startsWith(QStringLiteral("1. 6/49: 1 2 3 4 5 6;")) &&
                     results.contains(QStringLiteral("Фиш „Семеен“: 6 числа в тираж 1/2000")),
                 qPrintable(results));
        QCOMPARE(memoText(window_.get()), memo);

        // Typed and not stored: closing asks, and "Не" keeps the dialog and what is typed.
        find<QListWidget>("TicketList")->setCurrentRow(0);
        find<QLineEdit>("TicketName")->setText(QStringLiteral("Друго име"));
        messages_.clear();
        answer_ = QMessageBox::No;
        // The name differs from the stored one, which is enough for one question. The dialog must
        // still be visible after close() returns.
        dialog->close();
        answer_ = QMessageBox::Yes;
        QCOMPARE(messages_.size(), 1);
        QVERIFY(dialog->isVisible());
        QCOMPARE(find<QLineEdit>("TicketName")->text(), QStringLiteral("Друго име"));

        // Removing the ticket also drops the name typed over it; otherwise the close() below would
        // ask about it.
        click("RemoveTicketButton");
        QVERIFY(listed().isEmpty());
        QVERIFY(LoadTicketBook(folder_.path()).Book.Tickets.empty());
        messages_.clear();
        dialog->close();
        QVERIFY(messages_.isEmpty()); // nothing typed, nothing asked
    }

    // A wheel is one line with its count; chosen, its numbers stay and its name changes; the check gives
    // one block for it; it goes with one question.
    void wheelIsOneEntry() {
        // The three columns use ten different numbers between them, 1 to 7 and 10 to 12, which is
        // the "система от 10 числа" expected in the list.
        const NumberMask tickets[] = {maskOf({1, 2, 3, 4, 5, 6}), maskOf({1, 2, 3, 4, 5, 7}),
                                      maskOf({1, 2, 3, 10, 11, 12})};
        // Written to the folder without the dialog, so opening the dialog has to read the book
        // again. The expected "1." and "Система 1" need a book left empty by the test before.
        QVERIFY(SaveTicketBookChange(folder_.path(), [&](TicketBook& book) {
            return appendSystem(book, GameKind::Game649, tickets, {2000, 1}, nextSystemName(book), 0,
                                WheelGuarantee{3, 3});
        }));
        QDialog* dialog = openDialog();
        QVERIFY(dialog);
        const QString line =
            "1. 6/49: система от 10 числа: 1 2 3 4 5 6 7 10 11 12, гаранция 3 ако 3, 3 фиша; от "
            "тираж 1/2000 нататък; „Система 1“";
        QCOMPARE(listed(), QStringList{line});
        find<QListWidget>("TicketList")->setCurrentRow(0);
        QVERIFY(find<QLineEdit>("TicketNumbers")->isReadOnly());
        // The name holds "%1" on purpose: text built by chained QString::arg() calls would take it
        // for a placeholder and put another value there. The expected line is made with replace()
        // for the same reason.
        find<QLineEdit>("TicketName")->setText(QStringLiteral("Пул 5%1"));
        enter("TicketName");
        QCOMPARE(listed(), QStringList{QString(line).replace("Система 1", "Пул 5%1")});
        const BookTicket wheel = LoadTicketBook(folder_.path()).Book.Tickets.at(0);
        // Renaming must not touch the columns or their order, as the report numbers them "фиш 1"
        // to "фиш 3".
        QCOMPARE(wheel.Wheel, std::vector<NumberMask>(std::begin(tickets), std::end(tickets)));

        click("CheckTicketsButton");
        const QStringList results = find<QPlainTextEdit>("TicketResults")->toPlainText().split(u'\n');
        QCOMPARE(results.size(), 5); // the wheel and its four drawings won
        // Draw 1/2000 is 1 2 3 4 5 6. The first column matches all six, the second has 7 in place
        // of 6 and matches five, and the third shares only 1 2 3, hence one column in each class.
        QCOMPARE(results[1],
                 QStringLiteral("  Фиш „Пул 5%1“: 3 от 3 фиша печелят в тираж 1/2000; печеливши колони: "
                                "6 числа – 1, 5 числа – 1, 3 числа – 1; с 6 числа: фиш 1 (1 2 3 4 5 6); "
                                "с 5 числа: фиш 2 (1 2 3 4 5 7); с 3 числа: фиш 3 (1 2 3 10 11 12)"));

        messages_.clear();
        click("RemoveTicketButton");
        QCOMPARE(messages_.size(), 1);
        QVERIFY(listed().isEmpty());
        QVERIFY(LoadTicketBook(folder_.path()).Book.Tickets.empty());
        dialog->close();
    }

    // A store that brings a drawing a ticket plays for checks it at once.
    void storeTellsWhatTheTicketWon() {
        // In a mask bit n stands for number n, so this ticket plays 7 to 12. It starts from draw
        // 4/2001, the one stored below.
        QVERIFY(SaveTicketBookChange(folder_.path(), [](TicketBook& book) {
            book.Tickets.push_back({book.nextId(), GameKind::Game649,
                                    (NumberMask(1) << 7) | (NumberMask(1) << 8) | (NumberMask(1) << 9) |
                                        (NumberMask(1) << 10) | (NumberMask(1) << 11) | (NumberMask(1) << 12),
                                    QStringLiteral("Семеен"), DrawNumber{2001, 4}, std::nullopt});
            return QString();
        }));
        find<QAction>("N5")->trigger();
        find<QPushButton>("NextRecordButton")->click();
        // Of these numbers only 7, 8 and 9 are on the ticket, so the line must say three.
        const char* fields[] = {"Edit8", "Edit9", "Edit10", "Edit11", "Edit12", "Edit13"};
        const char* numbers[] = {"7", "8", "9", "40", "41", "42"};
        for (int i = 0; i < 6; ++i)
            find<QLineEdit>(fields[i])->setText(QLatin1String(numbers[i]));
        // Cleared just before the store, so the comparison below proves that the store raises
        // exactly one box.
        messages_.clear();
        click("Button7");
        const QString line = QStringLiteral("Фиш „Семеен“: 3 числа в тираж 4/2001");
        QVERIFY2(memoText(window_.get()).contains(line), qPrintable(memoText(window_.get())));
        QCOMPARE(messages_, QStringList{QStringLiteral("Моите фишове, 6/49:\n") + line});
    }

    // Drawings stored while no one was told (an update cut short after its save) are told at the next
    // start, once.
    void startTellsWhatWasNotTold() {
        QTemporaryDir folder;
        const GameArchive all = analysisArchive();
        QVERIFY(SaveArchive(archiveOf({all.Slots[0], all.Slots[2]}), GameKind::Game649, folder.path()));
        QVERIFY(SaveTicketBookChange(folder.path(), [&](TicketBook& book) {
            // Marks the two drawings already in the archive as told before the ticket joins the
            // book. The drawings that come with the full archive below are then the news.
            markToldBeforeAdding(book, GameKind::Game649, archiveOf({all.Slots[0], all.Slots[2]}));
            book.Tickets.push_back({1, GameKind::Game649, maskOf({1, 2, 10, 11, 40, 41}),
                                    QStringLiteral("Семеен"), DrawNumber{2001, 1}, std::nullopt});
            return QString();
        }));
        // Saves the archive directly, with no window to tell of it, which leaves the folder as an
        // interrupted update would.
        QVERIFY(SaveArchive(all, GameKind::Game649, folder.path()));
        const QString line = QStringLiteral("Фиш „Семеен“: 4 числа в тираж 1/2001");
        // Two starts over the same folder: the first must tell the win in both Memo1 and a box,
        // the second in neither. That holds only if the first start records in the folder what it
        // told.
        for (const bool first : {true, false}) {
            messages_.clear();
            // Local to the loop body, so the first window is gone before the second is built and
            // only the folder carries anything over.
            TForm1 window{QDir(folder.path())};
            window.show();
            QVERIFY(QTest::qWaitForWindowExposed(&window));
            window.FormShow();
            QCOMPARE(memoText(&window).contains(line), first);
            QCOMPARE(messages_,
                     first ? QStringList{QStringLiteral("Моите фишове, 6/49:\n") + line} : QStringList());
        }
    }
};

QTEST_MAIN(TestTicketsWindow)
#include "test_tickets_window.moc"
