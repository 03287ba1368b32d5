// SPDX-License-Identifier: GPL-3.0-or-later
// The bottom panels as a player types into them: Tab from number to number, typed spinner values,
// "Към тираж...", the editor's questions before a store, the delete line and stored numbers changed.
#include "support/archive_fixture.h"
#include "support/find_control.h"
#include "ui/dialogs/message_box.h"
#include "ui/dialogs/text_dialog.h"
#include "ui/panels/spinner_box.h"
#include "ui/settings/window_settings.h"
#include "ui/shell/kavro_application.h"
#include "ui/shell/main_window.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace kavro;
using namespace kavro::test;
using kavro::ui::SpinnerBox;
using kavro::ui::TForm1;

// Drives the real main window with simulated keys and clicks and checks what a player would see,
// what the archive in memory holds and what lies in 649.dat. Before each test init() writes a
// fresh archive of 100 records and opens an active window on it; cleanup() takes the window down
// and clears the prepared answers. Dialogs never block: the answerers installed in initTestCase()
// reply from answers_ and typedDraw_ and collect message texts in questions_, so a test must fill
// those before the key or click that opens a dialog.
class TestTypingWindow : public QObject {
    Q_OBJECT

    QTemporaryDir configFolder_;
    // Declared before window_, so that on destruction the window goes first and its archive folder
    // is still there until then.
    std::unique_ptr<QTemporaryDir> folder_;
    std::unique_ptr<TForm1> window_;
    QStringList questions_;
    QList<QMessageBox::StandardButton> answers_; // taken in order; No once they run out
    // What the text dialog returns when Ctrl+G asks for a draw. It has to be set before the key is
    // sent.
    std::optional<QString> typedDraw_;

    template <typename T> T* find(const char* name) { return findControl<T>(window_.get(), name); }
    QLineEdit* field(const char* name) { return find<QLineEdit>(name); }
    QStringList output() { return memoText(window_.get()).split(u'\n'); }
    void click(const char* name) { QTest::mouseClick(find<QAbstractButton>(name), Qt::LeftButton); }
    void trigger(const char* name) { find<QAction>(name)->trigger(); }
    // With a null widget Qt Test finds the target itself, normally through the focus window, so
    // the window has to be active. The cast picks the QWidget overload, since a bare nullptr would
    // fit QWindow as well.
    void press(Qt::Key key) { QTest::keyClick(static_cast<QWidget*>(nullptr), key); }
    void type(const QString& text) { QTest::keyClicks(QApplication::focusWidget(), text); }
    // Gives an empty name when nothing has the focus, so a comparison fails with a readable
    // message and no null pointer is followed.
    QString focusName() {
        return QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString();
    }
    // Reads the file from disk on each call. Together with archive649(), which looks at the
    // window's memory, it lets a test check that both changed or neither did.
    QByteArray file649() { return readFile(folder_->path(), QStringLiteral("649.dat")); }
    const GameArchive& archive649() { return window_->state().archive(GameKind::Game649); }

    // Types the numbers as a player does: each followed by Tab.
    void typeNumbers(const QStringList& numbers) {
        // A line edit selects its text when Tab brings the focus, so from the second number on
        // typing replaces what was there. The closing Tab leaves the focus on the widget after the
        // last number.
        for (const QString& number : numbers) {
            type(number);
            press(Qt::Key_Tab);
        }
    }

private slots:
    void initTestCase() {
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(configFolder_.path()));
        // Keeps the text for later checks and takes the next prepared answer. A test that prepares
        // one Yes and meets two questions therefore answers Yes, then No.
        ui::MessageBox::setAnswerer([this](QMessageBox::Icon, const QString&, const QString& text) {
            questions_ << text;
            return answers_.isEmpty() ? QMessageBox::No : answers_.takeFirst();
        });
        ui::TextDialog::setAnswerer([this](const QString&) { return typedDraw_; });
    }

    // 6/49 holds slots 0..99: years 1998 (slots 0..49) and 2000, draw = slot, drawing 1.
    void init() {
        folder_ = std::make_unique<QTemporaryDir>();
        // The two slot ranges don't overlap, so merge() moves over every record of the second map;
        // a slot present in both would have kept the first map's record.
        std::map<int, DrawRecord> records = occupiedRange(50, 99);
        records.merge(occupiedRange(0, 49, 1998));
        writeFile(folder_->path(), QStringLiteral("649.dat"), imageOf(records));
        window_ = std::make_unique<TForm1>(QDir(folder_->path()));
        window_->show();
        window_->activateWindow();
        // Keys sent without a target go to the focus window, so typing before the window is active
        // would be lost.
        QVERIFY(QTest::qWaitForWindowActive(window_.get()));
    }

    void cleanup() {
        // The window goes before its settings file is removed, so nothing it may save while
        // closing is left for the next test. Its folder stays until init() replaces it.
        window_.reset();
        questions_.clear();
        answers_.clear();
        typedDraw_.reset();
        QFile::remove(ui::windowSettingsFile());
    }

    void tabGoesFromNumberToNumberThenToTheCommands_data() {
        QTest::addColumn<QString>("item");
        QTest::addColumn<QStringList>("order");
        // The first name is where the test puts the focus; the others are expected one Tab apart.
        // Button2 comes before Button1.
        QTest::newRow("search") << "N12" << QStringList{"Edit1", "Edit2", "Edit3",   "Edit4",
                                                        "Edit5", "Edit6", "Button2", "Button1"};
        QTest::newRow("editor") << "N5"
                                << QStringList{"Edit8",  "Edit9",   "Edit10",  "Edit11",           "Edit12",
                                               "Edit13", "Button7", "Button8", "UndoDeleteButton", "Button6"};
    }

    void tabGoesFromNumberToNumberThenToTheCommands() {
        QFETCH(QString, item);
        QFETCH(QStringList, order);
        trigger(qPrintable(item));
        if (item == QLatin1String("N5"))
            click("NextRecordButton"); // an empty slot: every command button can take the focus
        QWidget* first = find<QWidget>(qPrintable(order.first()));
        first->setFocus();
        // The starting widget counts as visited, so a list of ten enabled widgets takes nine Tabs
        // in the loop below.
        QStringList visited{focusName()};
        // A disabled button is passed over, as the user sees it.
        order.removeIf([this](const QString& name) { return !find<QWidget>(qPrintable(name))->isEnabled(); });
        for (int i = 1; i < order.size(); ++i) {
            press(Qt::Key_Tab);
            visited << focusName();
        }
        QCOMPARE(visited, order);
    }

    void searchTypedWithTabFindsTheDrawing() {
        trigger("N12");
        // No field is given the focus here: the test relies on N12 leaving it in the first number.
        // Six numbers with six Tabs then end on Button2, which Return presses.
        typeNumbers({"1", "2", "3", "4", "5", "6"});
        QCOMPARE(focusName(), QStringLiteral("Button2"));
        press(Qt::Key_Return);
        // A refusal would open with "Моля"; if one appears, the failure message prints that line.
        QVERIFY2(!output().first().startsWith(QStringLiteral("Моля")), qPrintable(output().first()));
    }

    void spinnersTakeTypedValues_data() {
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("spinner");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("value");
        QTest::newRow("year view") << "N14"
                                   << "UpDown1"
                                   << "1999" << 1999;
        // 1997 lies before 1998, the first year in the archive. The expected result is 2000, so
        // the typed value is not simply moved to the nearest year held.
        QTest::newRow("year view, before the archive's years") << "N14"
                                                               << "UpDown1"
                                                               << "1997" << 2000;
        QTest::newRow("slot") << "N5"
                              << "UpDown2"
                              << "64" << 64;
        // The fifth 9 is not taken, which leaves 9999. The value is not raised to the upper limit.
        QTest::newRow("slot beyond the range keeps its digits within it") << "N5"
                                                                          << "UpDown2"
                                                                          << "99999" << 9999;
        QTest::newRow("draw") << "N5"
                              << "UpDown4"
                              << "601" << 601;
    }

    void spinnersTakeTypedValues() {
        QFETCH(QString, item);
        QFETCH(QString, spinner);
        QFETCH(QString, typed);
        trigger(qPrintable(item));
        auto* box = find<SpinnerBox>(qPrintable(spinner));
        box->setFocus();
        // Selecting the old value makes the typed digits replace it; otherwise they would be added
        // to it.
        box->selectAll();
        type(typed);
        press(Qt::Key_Tab); // leaving the field applies the value
        QTEST(box->value(), "value");
    }

    void typedSlotShowsItsRecordAndEnterShowsNoMore() {
        trigger("N5");
        auto* slot = find<SpinnerBox>("UpDown2");
        slot->setFocus();
        slot->selectAll();
        type(QStringLiteral("64"));
        // Taken after typing and just before Return, so the later comparison covers the effect of
        // Return alone.
        const QStringList before = output();
        press(Qt::Key_Return);
        QCOMPARE(slot->value(), 64);
        QCOMPARE(field("Edit16")->text(), QStringLiteral("64")); // the record of slot 64: draw 64
        // Button7 stores a record, and slot 64 is already occupied, so it has to be disabled.
        QVERIFY(!find<QPushButton>("Button7")->isEnabled());
        QCOMPARE(output(), before); // Enter in a spinner stores nothing
        QCOMPARE(int(window_->state().rememberedSlot(GameKind::Game649)), 64);
    }

    void goToDrawShowsTheRecordOrSaysItIsNotHeld_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("slot");
        QTest::addColumn<QString>("said");
        QTest::newRow("held") << "64/2000" << 64 << "";
        QTest::newRow("not held") << "98/2026" << 8000 << "Тираж 98/2026 няма в архива на 6/49";
    }

    void goToDrawShowsTheRecordOrSaysItIsNotHeld() {
        QFETCH(QString, typed);
        QFETCH(QString, said);
        // Starts the spinner at 8000, far from slot 64. The held draw must move it to 64, while
        // the one not held must leave 8000 standing.
        find<SpinnerBox>("UpDown2")->mirror(Spinner(0, 15000, 8000));
        typedDraw_ = typed;
        QTest::keySequence(window_.get(), QKeySequence(Qt::CTRL | Qt::Key_G));
        // N5 was not triggered in this test, so the shortcut has to bring up the panel by itself.
        QVERIFY(!find<QWidget>("Panel3")->isHidden());
        QTEST(find<SpinnerBox>("UpDown2")->value(), "slot");
        if (!said.isEmpty())
            QCOMPARE(output(), QStringList{said});
        else
            QCOMPARE(field("Edit16")->text(), typed.section(u'/', 0, 0));
    }

    void storeAsksAboutARepeatedNumberAndAGap_data() {
        QTest::addColumn<int>("slot");
        QTest::addColumn<QStringList>("numbers");
        QTest::addColumn<QList<QMessageBox::StandardButton>>("answers");
        QTest::addColumn<int>("questions");
        QTest::addColumn<bool>("stored");
        const QStringList fiveTwice = {"5", "5", "11", "35", "40", "41"};
        const QStringList six = {"1", "2", "3", "4", "5", "6"};
        using Answers = QList<QMessageBox::StandardButton>;
        // Slots 0 to 99 are filled, so 100 is the next free one and raises no gap question, while
        // 150 would leave 100 to 149 empty. The number after the answers is how many questions are
        // expected.
        QTest::newRow("repeated, No by default") << 100 << fiveTwice << Answers{} << 1 << false;
        QTest::newRow("repeated, Yes") << 100 << fiveTwice << Answers{QMessageBox::Yes} << 1 << true;
        QTest::newRow("gap, No") << 150 << six << Answers{} << 1 << false;
        QTest::newRow("gap, Yes") << 150 << six << Answers{QMessageBox::Yes} << 1 << true;
        // The single Yes goes to the repeated number; the gap question then finds no answer left
        // and gets No, so nothing is stored.
        QTest::newRow("both, No to the second")
            << 150 << fiveTwice << Answers{QMessageBox::Yes} << 2 << false;
        QTest::newRow("next slot, nothing asked") << 100 << six << Answers{} << 0 << true;
    }

    void storeAsksAboutARepeatedNumberAndAGap() {
        QFETCH(int, slot);
        QFETCH(QStringList, numbers);
        QFETCH(QList<QMessageBox::StandardButton>, answers);
        QFETCH(bool, stored);
        answers_ = answers;
        trigger("N5");
        find<SpinnerBox>("UpDown2")->setValue(slot);
        field("Edit8")->setFocus();
        // The selection may arrive after the focus does. Typing sooner could add digits to the old
        // text, so the test waits for it.
        QTRY_VERIFY(field("Edit8")->hasSelectedText());
        typeNumbers(numbers);
        const QByteArray before = file649();
        click("Button7");
        QTEST(int(questions_.size()), "questions");
        // The repeated number is asked about first and the gap last, so first() and last() find
        // the right text even when both questions come.
        if (!questions_.isEmpty() && numbers[0] == numbers[1])
            QCOMPARE(questions_.first(), QStringLiteral("Числото 5 се повтаря. Да се запише ли така?"));
        if (slot == 150)
            QVERIFY(questions_.last().contains(QStringLiteral("местата от 100 до 149 ще останат празни")));
        // Memory and file must agree: a refused store changes neither, an accepted one changes
        // both.
        QCOMPARE(archive649().Slots[slot].isOccupied(), stored);
        QCOMPARE(file649() != before, stored);
        if (stored)
            QCOMPARE(output(), QStringList{QStringLiteral("Записът беше добавен")});
        else
            QCOMPARE(field("Edit8")->text(), numbers[0]); // what was typed stays for another try
    }

    void changedNumbersOfAStoredRecordAreMarkedAndEnterSaysHowToChangeThem() {
        trigger("N5");
        find<SpinnerBox>("UpDown2")->setValue(10);
        auto* note = find<QLabel>("UnstoredNote");
        QVERIFY(note->isHidden());
        field("Edit9")->setFocus();
        QTRY_VERIFY(field("Edit9")->hasSelectedText());
        type(QStringLiteral("33"));
        // The mark belongs to the single field: Edit9 differs from the stored number, Edit8 still
        // matches and stays unmarked.
        QVERIFY(field("Edit9")->property("unstored").toBool());
        QVERIFY(!field("Edit8")->property("unstored").toBool());
        QVERIFY(!note->isHidden());
        QVERIFY(field("Edit9")->palette().color(QPalette::Base) !=
                field("Edit8")->palette().color(QPalette::Base));

        const QByteArray before = file649();
        press(Qt::Key_Return);
        QCOMPARE(output(),
                 (QStringList{QStringLiteral(
                     "Този запис вече е записан. Преди да го промените, трябва първо да го изтриете.")}));
        QCOMPARE(file649(), before);

        // Typing the stored number back, or stepping to another slot, clears the mark.
        field("Edit9")->selectAll();
        // Edit8 shows Numbers[0], so Edit9 belongs to Numbers[1]. The mark must follow a
        // comparison with the stored number, not the mere fact that something was typed.
        type(QString::number(archive649().Slots[10].Numbers[1]));
        QVERIFY(!field("Edit9")->property("unstored").toBool());
        QVERIFY(note->isHidden());
    }
};

// Written out because the tests need a KavroApplication. It is created before the test object and
// so outlives it, as widgets need an application while they exist.
int main(int argc, char** argv) {
    kavro::ui::KavroApplication application(argc, argv);
    TestTypingWindow test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_typing_window.moc"
