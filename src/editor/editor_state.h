// SPDX-License-Identifier: GPL-3.0-or-later
// What the record editor's panel holds: its four spinners, the six typed number texts and the
// enabled state of its two buttons.
#pragma once

#include "archive/game_archive.h"
#include "archive/spinner.h"

#include <QDate>
#include <QString>

#include <array>

namespace kavro {

struct EditorState {
    // `today` decides the year spinner's upper bound (latestEditableYear).
    explicit EditorState(QDate today = QDate::currentDate())
        : Year{FirstEditableYear, latestEditableYear(today.year()), 2011} {}

    Spinner Slot{0, SlotCapacity - 1, 8000};       // UpDown2, shown in Edit14
    Spinner Year;                                  // UpDown3, shown in Edit15
    Spinner Draw{0, HighestDrawNo, 1};             // UpDown4, shown in Edit16
    Spinner Drawing{1, HighestDrawingNo, 1};       // UpDown5, shown in Edit17
    std::array<QString, NumberFieldCount> Numbers; // Edit8..Edit13, as typed
    bool StoreEnabled = true;                      // Button7 "Запиши"
    bool DeleteEnabled = true;                     // Button8 "Изтрий"
};

} // namespace kavro
