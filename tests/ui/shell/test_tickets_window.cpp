// SPDX-License-Identifier: GPL-3.0-or-later
// "Моите фишове" in the window: the dialog adds, changes, removes and checks tickets in the folder's
// book, and a store that brings a winning drawing tells it in a notice and in Memo1.
#include "analysis/ticket_book.h"
#include "support/analysis_fixture.h"
#include "support/find_control.h"
#include "ui/shell/main_window.h"
#include "ui/dialogs/message_box.h"

#include <QAction>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace kavro;
using namespace kavro::test;
using kavro::ui::MessageBox;
using kavro::ui::TForm1;

// Works through one window on one archive folder that both tests share, so the order of the slots
// matters: the first leaves the ticket book empty and the second adds its own ticket. Steps go
// through the controls by object name, and their effect is read from the dialog's list, from Memo1
// and from the book on disk. The box answerer says Yes to everything and keeps the texts in
// messages_. initTestCase() must write the archive before it builds the window, which find() and
// click() rely on.
class TestTicketsWindow : public QObject {
    Q_OBJECT

    QTemporaryDir folder_;
    // Declared after folder_, so the window is destroyed before its folder is removed.
    std::unique_ptr<TForm1> window_;
    QStringList messages_;

    template <typename T> T* find(const char* name) { return findControl<T>(window_.get(), name); }
    void click(const char* name) { QTest::mouseClick(find<QPushButton>(name), Qt::LeftButton); }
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
        MessageBox::setAnswerer([this](QMessageBox::Icon, const QString&, const QString& text) {
            messages_ << text;
            return QMessageBox::Yes;
        });
        window_ = std::make_unique<TForm1>(QDir(folder_.path()));
        window_->show();
        // The mouse clicks need a window that is really on the screen.
        QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
        window_->FormShow();
    }

    void dialogKeepsTheBook() {
        // The dialog does not block: trigger() returns with it open, and the test goes on using
        // both it and the window.
        find<QAction>("MyTicketsAction")->trigger();
        QVERIFY(find<QDialog>("MyTicketsDialog")->isVisible());
        // Five numbers are one too few for 6/49: the reason appears in the dialog and nothing is
        // listed.
        find<QLineEdit>("TicketNumbers")->setText(QStringLiteral("1 2 3 4 5"));
        click("AddTicketButton");
        QVERIFY(find<QLabel>("TicketProblem")->text().startsWith(QStringLiteral("Числа: ")));
        QVERIFY(listed().isEmpty());

        find<QLineEdit>("TicketNumbers")->setText(QStringLiteral("1 2 3 4 5 6"));
        find<QLineEdit>("TicketFrom")->setText(QStringLiteral("1/2000"));
        find<QSpinBox>("TicketDraws")->setValue(2);
        find<QLineEdit>("TicketName")->setText(QStringLiteral("Семеен"));
        click("AddTicketButton");
        QCOMPARE(listed(), QStringList{"1. 6/49: 1 2 3 4 5 6; от тираж 1/2000, 2 тиража; „Семеен“"});

        // 0 draws means a ticket with no end, so the text changes from "2 тиража" to "нататък".
        find<QSpinBox>("TicketDraws")->setValue(0);
        // The test selects no row, so the ticket just added must be the current one. The change
        // replaces it: the book on disk still holds 1 ticket.
        click("ChangeTicketButton");
        QCOMPARE(listed(), QStringList{"1. 6/49: 1 2 3 4 5 6; от тираж 1/2000 нататък; „Семеен“"});
        QCOMPARE(LoadTicketBook(folder_.path()).Book.Tickets.size(), std::size_t(1));

        click("CheckTicketsButton");
        QVERIFY(memoText(window_.get()).startsWith(QStringLiteral("1. 6/49: 1 2 3 4 5 6;")));

        click("RemoveTicketButton");
        QVERIFY(listed().isEmpty());
        QVERIFY(LoadTicketBook(folder_.path()).Book.Tickets.empty());
        find<QDialog>("MyTicketsDialog")->close();
    }

    // A store that brings a drawing a ticket plays for checks it at once.
    void storeTellsWhatTheTicketWon() {
        // Written straight to the folder while the window is open, so the store below has to take
        // the new ticket into account.
        QVERIFY(SaveTicketBookChange(folder_.path(), [](TicketBook& book) {
            // Bit n of the mask stands for number n, so bits 7 to 12 make the ticket 7, 8, 9, 10,
            // 11, 12.
            book.Tickets.push_back({book.nextId(), GameKind::Game649, (NumberMask(1) << 7) | (NumberMask(1) << 8) |
                                                                         (NumberMask(1) << 9) | (NumberMask(1) << 10) |
                                                                         (NumberMask(1) << 11) | (NumberMask(1) << 12),
                                    QStringLiteral("Семеен"), DrawNumber{2001, 4}, std::nullopt});
            return QString();
        }));
        find<QAction>("N5")->trigger();
        find<QPushButton>("NextRecordButton")->click();
        // The drawing 7, 8, 9, 40, 41, 42 shares 7, 8 and 9 with the ticket, hence "3 числа"
        // below.
        const char* fields[] = {"Edit8", "Edit9", "Edit10", "Edit11", "Edit12", "Edit13"};
        const char* numbers[] = {"7", "8", "9", "40", "41", "42"};
        for (int i = 0; i < 6; ++i)
            find<QLineEdit>(fields[i])->setText(QLatin1String(numbers[i]));
        // Drops the texts of earlier boxes, so the last comparison sees only what the store says.
        messages_.clear();
        click("Button7");
        const QString line = QStringLiteral("Фиш „Семеен“: 3 числа в тираж 4/2001");
        QVERIFY2(memoText(window_.get()).contains(line), qPrintable(memoText(window_.get())));
        // Exactly one notice, and it repeats the line shown in Memo1 under a heading with the
        // game.
        QCOMPARE(messages_, QStringList{QStringLiteral("Моите фишове, 6/49:\n") + line});
    }
};

QTEST_MAIN(TestTicketsWindow)
#include "test_tickets_window.moc"
