// SPDX-License-Identifier: GPL-3.0-or-later
// A number field that selects its whole text when it gets the focus, so that typing replaces it.
#pragma once

class QLineEdit;

namespace kavro::ui {

void selectAllOnFocus(QLineEdit* field);

} // namespace kavro::ui
