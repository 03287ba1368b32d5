// SPDX-License-Identifier: GPL-3.0-or-later
// The record editor's panel: the slot, year, draw and drawing spinners, the six number fields, store
// and delete, the way to the next record and the undo of a delete. Its commands ask before a store
// that may be a slip and mark number fields that no longer show the stored record.
#pragma once

#include "session/run_state.h"
#include "session/undo_delete.h"
#include "ui/panels/number_fields.h"

#include <QDir>
#include <QFrame>
#include <QStringList>

#include <functional>
#include <optional>

class QLabel;
class QPushButton;

namespace kavro::ui {

class SpinnerBox;

class EditorPanel : public QFrame {
    Q_OBJECT
public:
    using Output = std::function<void(const QStringList&)>;

    EditorPanel(RunState& state, const QDir& folder, Output output, QWidget* parent);

    // Shows the panel with the focus in the first number field.
    void open();
    void showSlot(); // the slot at the slot spinner
    void store();    // asks what needs asking first
    void remove();   // asks first
    void undoDelete();
    void proposeNext();
    // Asks for a draw and year and shows that record.
    void goToDraw();

    void captureInput();
    void render();

signals:
    void slotStepped();

private:
    void enterPressed();
    void markUnstored();

    RunState& state_;
    const QDir& folder_;
    Output output_;
    std::optional<DeletedRecord> lastDeleted_;

    SpinnerBox* slot_ = nullptr;
    SpinnerBox* year_ = nullptr;
    SpinnerBox* draw_ = nullptr;
    SpinnerBox* drawing_ = nullptr;
    NumberFields fields_{};
    QPushButton* store_ = nullptr;
    QPushButton* delete_ = nullptr;
    QPushButton* undo_ = nullptr;
    QLabel* unstoredNote_ = nullptr;
    QLabel* drawDate_ = nullptr; // the date of the stored record's draw, where known
};

} // namespace kavro::ui
