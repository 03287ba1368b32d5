// SPDX-License-Identifier: GPL-3.0-or-later
// The record editor's panel and its commands over the run state. After a store, a delete or an undo the
// focus is back in the first number field, where the next record is typed; the button pressed may be
// disabled by then, and Qt would hand its focus on to whatever follows it.
#include "ui/panels/editor_panel.h"

#include "sidefiles/draw_dates.h"

#include "session/editor_commands.h"
#include "session/editor_questions.h"
#include "session/next_record.h"
#include "ui/dialogs/error_report.h"
#include "ui/dialogs/message_box.h"
#include "ui/dialogs/text_dialog.h"
#include "ui/dialogs/ticket_notice.h"
#include "ui/panels/panel_enter_key.h"
#include "ui/panels/panel_parts.h"
#include "ui/panels/spinner_box.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace kavro::ui {

namespace {

constexpr int EditorPanelHeight = 88; // a second row under the fields for "Следващ" and the undo

QString deleteQuestion(const DeletedRecord& deleted) {
    QStringList numbers;
    // Only as many numbers as the game draws are listed; the rest of the record's array is not
    // part of the draw.
    for (int i = 0; i < gameInfo(deleted.Game).NumbersPerDrawing; ++i)
        numbers << QString::number(deleted.Record.Numbers[i]);
    // One arg() call fills all the places in a single pass, so a percent sign inside a value
    // cannot be taken for a later placeholder.
    return QStringLiteral("Да бъде ли изтрит запис %1 на %2: %3 година, тираж %4, теглене %5, числа %6?\n\n"
                          "Изтриването може да бъде отменено с „Отмени изтриването“.")
        .arg(QString::number(deleted.Slot), gameLabel(deleted.Game), QString::number(deleted.Record.Year),
             QString::number(deleted.Record.DrawNo), QString::number(deleted.Record.DrawingNo),
             numbers.join(u','));
}

void createLabel(QWidget* panel, const char* name, const QString& caption, const QPoint& at) {
    auto* label = new QLabel(caption, panel);
    label->setObjectName(QLatin1String(name));
    label->move(at);
    label->adjustSize();
}

SpinnerBox* createSpinner(QWidget* panel, const char* spinner, const char* field, const QRect& geometry) {
    auto* box = new SpinnerBox(QLatin1String(spinner), QLatin1String(field), panel);
    box->setGeometry(geometry);
    return box;
}

} // namespace

// The run state and the folder are held by reference: both must outlive the panel, and a temporary
// QDir must not be passed.
EditorPanel::EditorPanel(RunState& state, const QDir& folder, Output output, QWidget* parent)
    : QFrame(parent), state_(state), folder_(folder), output_(std::move(output)) {
    setUpPanel(this, "Panel3", EditorPanelHeight);
    auto* close = createCloseButton(this, "Button6");
    createLabel(this, "Label1", QStringLiteral("Запис"), QPoint(40, 22));
    slot_ = createSpinner(this, "UpDown2", "Edit14", QRect(34, 36, 47 + 16, 21));
    createLabel(this, "Label2", QStringLiteral("Година"), QPoint(112, 22));
    year_ = createSpinner(this, "UpDown3", "Edit15", QRect(106, 36, 47 + 15, 21));
    createLabel(this, "Label3", QStringLiteral("Тираж"), QPoint(182, 22));
    draw_ = createSpinner(this, "UpDown4", "Edit16", QRect(176, 36, 47 + 15, 21));
    createLabel(this, "Label4", QStringLiteral("Теглене"), QPoint(248, 22));
    drawing_ = createSpinner(this, "UpDown5", "Edit17", QRect(246, 36, 47 + 15, 21));
    createLabel(this, "Label5", QStringLiteral("Числа"), QPoint(322, 20));
    fields_ =
        createNumberFields(this, {"Edit8", "Edit9", "Edit10", "Edit11", "Edit12", "Edit13"}, QPoint(322, 35));
    store_ = createButton(this, "Button7", QStringLiteral("Запиши"), QRect(516, 34, 75, 25));
    delete_ = createButton(this, "Button8", QStringLiteral("Изтрий"), QRect(606, 34, 75, 25));
    auto* next = createButton(this, "NextRecordButton", QStringLiteral("Следващ"), QRect(34, 61, 63, 23));
    undo_ =
        createButton(this, "UndoDeleteButton", QStringLiteral("Отмени изтриването"), QRect(516, 61, 165, 23));
    // Nothing has been deleted yet; render() enables the button once lastDeleted_ holds a record.
    undo_->setEnabled(false);
    unstoredNote_ = new QLabel(QStringLiteral("Промените не са записани"), this);
    unstoredNote_->setObjectName(QStringLiteral("UnstoredNote"));
    unstoredNote_->move(322, 64);
    unstoredNote_->adjustSize();
    unstoredNote_->hide();
    drawDate_ = new QLabel(this);
    drawDate_->setObjectName(QStringLiteral("RecordDateLabel"));
    drawDate_->setGeometry(106, 64, 200, 18);

    connect(slot_, &SpinnerBox::stepped, this, &EditorPanel::slotStepped);
    // textEdited comes only from the user's edits, not from setText(), so the texts render() puts
    // in do not come back through here. render() calls markUnstored() itself.
    for (QLineEdit* field : fields_)
        connect(field, &QLineEdit::textEdited, this, &EditorPanel::markUnstored);

    for (SpinnerBox* spinner : {slot_, year_, draw_})
        spinner->setPageStepsEnabled(true);
    // Left to right as the record is read, then the numbers typed number, Tab, number, then the
    // commands, the "X" last.
    chainFocus({slot_, next, year_, draw_, drawing_, fields_[0], fields_[1], fields_[2], fields_[3],
                fields_[4], fields_[5], store_, delete_, undo_, close});
    runOnEnter(this, [this] { enterPressed(); });
    keepControlsInView(this);
}

void EditorPanel::open() {
    show();
    fields_[0]->setFocus();
}

void EditorPanel::showSlot() { ShowEditorSlot(state_, state_.SelectedGame); }

// The session functions are given state_, not the widgets, so spinner values changed since the
// last captureInput() must be captured before this runs.
void EditorPanel::store() {
    // Any answer but Yes to any question leaves before anything is saved; with no questions the
    // store goes straight on.
    for (const QString& question : QuestionsBeforeStore(state_, state_.SelectedGame)) {
        if (MessageBox::question(window(), QString::fromLatin1(ApplicationTitle), question) !=
            QMessageBox::Yes)
            return;
    }
    const EditResult result = SaveEditorSlot(state_, state_.SelectedGame, folder_);
    if (result.Output) {
        output_(*result.Output);
        showTicketNotice(window(), *result.Output);
    }
    fields_[0]->setFocus();
}

void EditorPanel::remove() {
    // The record is read before the delete, while the slot still holds it. With no record there is
    // nothing to ask about, but the delete is still called so that its own output reaches the
    // user.
    const std::optional<DeletedRecord> target = RecordAtEditorSlot(state_, state_.SelectedGame);
    if (target && MessageBox::question(window(), QString::fromLatin1(ApplicationTitle),
                                       deleteQuestion(*target)) != QMessageBox::Yes)
        return;
    const EditResult result = DeleteEditorSlot(state_, state_.SelectedGame, folder_);
    // Only a completed delete replaces what can be undone: after a failed one the previous deleted
    // record is still there to restore. One record is kept, so undo goes back a single step.
    if (target && result.Outcome == EditOutcome::Done)
        lastDeleted_ = target;
    if (result.Output)
        output_(*result.Output);
    fields_[0]->setFocus();
}

void EditorPanel::undoDelete() {
    if (!lastDeleted_)
        return;
    // The deleted record carries its own game and slot, so the undo does not depend on which game
    // is selected now.
    const EditResult result = UndoDelete(state_, *lastDeleted_, folder_);
    // A file that could not be written may be writable on a second try.
    if (result.Outcome != EditOutcome::NotSaved)
        lastDeleted_.reset();
    if (result.Output)
        output_(*result.Output);
    fields_[0]->setFocus();
}

void EditorPanel::proposeNext() {
    if (!ProposeNextRecord(state_, state_.SelectedGame))
        output_({QStringLiteral("Архивът е пълен: след последния запис няма празно място")});
    fields_[0]->setFocus();
}

void EditorPanel::goToDraw() {
    const std::optional<QString> typed =
        TextDialog::ask(window(), QStringLiteral("Към тираж"),
                        QStringLiteral("Тираж/година и по избор теглене, например 98/2026 или 98/2026/2:"));
    // A cancelled question changes nothing, not even whether the panel is shown.
    if (!typed)
        return;
    show();
    // GoToDraw returns a text only when it has a problem to report; the focus moves to the numbers
    // only on success.
    if (const std::optional<QString> problem = GoToDraw(state_, state_.SelectedGame, *typed))
        output_({*problem});
    else
        fields_[0]->setFocus();
}

// The way from the widgets to the run state, opposite to render(). It has to come before a command
// and the render() after it, or the spinner values the user entered would be overwritten by the
// old ones. All six number texts are taken, even when the sixth field is hidden.
void EditorPanel::captureInput() {
    state_.Editor.Slot.setPosition(slot_->value());
    state_.Editor.Year.setPosition(year_->value());
    state_.Editor.Draw.setPosition(draw_->value());
    state_.Editor.Drawing.setPosition(drawing_->value());
    for (int i = 0; i < NumberFieldCount; ++i)
        state_.Editor.Numbers[i] = fields_[i]->text();
}

void EditorPanel::render() {
    fields_[5]->setVisible(gameInfo(state_.SelectedGame).NumbersPerDrawing == NumberFieldCount);
    slot_->mirror(state_.Editor.Slot);
    year_->mirror(state_.Editor.Year);
    draw_->mirror(state_.Editor.Draw);
    drawing_->mirror(state_.Editor.Drawing);
    // A field whose text is already right keeps its cursor and undo history.
    for (int i = 0; i < NumberFieldCount; ++i) {
        if (fields_[i]->text() != state_.Editor.Numbers[i])
            showWhole(fields_[i], state_.Editor.Numbers[i]);
    }
    store_->setEnabled(state_.Editor.StoreEnabled);
    delete_->setEnabled(state_.Editor.DeleteEnabled);
    undo_->setEnabled(lastDeleted_.has_value());
    QString date;
    const GameArchive& archive = state_.archive(state_.SelectedGame);
    // The spinner's position is the index into Slots as it stands, so the slot spinner's range
    // must stay within that array.
    const DrawRecord& shown = archive.Slots[size_t(state_.Editor.Slot.position())];
    // The date belongs to the stored record, not to the year and draw in the spinners. An empty
    // slot or an unknown date leaves the text empty, which clears the label of the previous slot's
    // date.
    if (shown.isOccupied()) {
        if (const std::optional<QDate> held = LoadDrawDates(folder_).Dates.date(shown.Year, shown.DrawNo))
            date = QStringLiteral("Тираж %1/%2 от %3").arg(shown.DrawNo).arg(shown.Year).arg(dateText(*held));
    }
    drawDate_->setText(date);
    // Must follow the loop that fills the fields: markUnstored() copies their texts back into the
    // run state, and called earlier it would replace the numbers about to be shown with the old
    // ones.
    markUnstored();
}

// Off a button, Enter applies a typed spinner value (the spinner does that itself) or stores the
// record; a stored record is not stored over, and the user is told how to change it.
void EditorPanel::enterPressed() {
    const QWidget* focused = QApplication::focusWidget();
    // While a spinner is being typed in, the focus may be reported on the line edit inside it, so
    // the parent is checked as well.
    if (focused && (qobject_cast<const QAbstractSpinBox*>(focused) ||
                    qobject_cast<const QAbstractSpinBox*>(focused->parentWidget())))
        return;
    // click() rather than store(), so Enter runs whatever a mouse press on the button runs.
    if (store_->isEnabled())
        store_->click();
    else
        output_({StoredRecordNote()});
}

void EditorPanel::markUnstored() {
    // The comparison below reads the run state, so the texts just typed are copied there first.
    for (int i = 0; i < NumberFieldCount; ++i)
        state_.Editor.Numbers[i] = fields_[i]->text();
    const std::array<bool, NumberFieldCount> unstored = UnstoredNumberFields(state_, state_.SelectedGame);
    bool any = false;
    for (int i = 0; i < NumberFieldCount; ++i) {
        QLineEdit* field = fields_[i];
        // The property remembers each field's last mark, so only fields whose mark changed get a
        // new palette. A field never marked has no such property, which reads as false.
        if (field->property("unstored").toBool() == unstored[i])
            continue;
        field->setProperty("unstored", unstored[i]);
        // A warm tint over the field's own background, light or dark alike.
        QPalette palette = QApplication::palette(field);
        // The palette starts from the application's, not the field's, so tints do not add up and
        // an unmarked field gets its plain background back. Three parts base to two parts warm:
        // white becomes (255, 221, 153), a dark (30, 30, 30) becomes (120, 86, 18).
        if (unstored[i]) {
            const QColor base = palette.color(QPalette::Base);
            const QColor warm(255, 170, 0);
            palette.setColor(QPalette::Base, QColor((base.red() * 3 + warm.red() * 2) / 5,
                                                    (base.green() * 3 + warm.green() * 2) / 5,
                                                    (base.blue() * 3 + warm.blue() * 2) / 5));
        }
        field->setPalette(palette);
        field->setToolTip(unstored[i] ? QStringLiteral("Не е записано") : QString());
    }
    // Counted apart from the loop above, which skips fields whose mark is unchanged and would miss
    // one that was already marked.
    for (bool field : unstored)
        any = any || field;
    unstoredNote_->setVisible(any);
}

} // namespace kavro::ui
