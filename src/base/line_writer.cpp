// SPDX-License-Identifier: GPL-3.0-or-later
// Each collected line is one string, as the window's output area takes them.
#include "base/line_writer.h"

namespace kavro {

void LineCollector::lineEnded() {
    lines_ << QString::fromUtf8(bytes().chopped(1));
    clear();
}

} // namespace kavro
