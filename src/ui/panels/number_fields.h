// SPDX-License-Identifier: GPL-3.0-or-later
// The two-character number fields of the search and editor panels: what the user types is held to two
// characters, while the program's own longer text is shown whole.
#pragma once

#include "archive/draw_record.h"

#include <QPoint>
#include <QString>

#include <array>

class QLineEdit;
class QWidget;

namespace kavro::ui {

using NumberFields = std::array<QLineEdit*, NumberFieldCount>;

// Six fields named `names`, 30 pixels apart from `first`, each selecting its text on focus.
NumberFields createNumberFields(QWidget* panel, const std::array<const char*, NumberFieldCount>& names,
                                const QPoint& first);

// Sets the program's text, which may be longer than a user may type (a damaged record's 123).
void showWhole(QLineEdit* field, const QString& text);

} // namespace kavro::ui
