// SPDX-License-Identifier: GPL-3.0-or-later
// Clamping rules of the spinner value.
#include "archive/spinner.h"

#include <algorithm>
#include <limits>

namespace kavro {

namespace {
qint16 toInt16(int value) {
    return qint16(
        std::clamp<int>(value, std::numeric_limits<qint16>::min(), std::numeric_limits<qint16>::max()));
}
} // namespace

void Spinner::setRange(int lower, int upper) {
    lower_ = toInt16(lower);
    upper_ = std::max(lower_, toInt16(upper));
    setPosition(position_);
}

void Spinner::setPosition(int position) { position_ = qint16(std::clamp<int>(position, lower_, upper_)); }

bool Spinner::stepBy(int steps) {
    const qint16 before = position_;
    setPosition(int(position_) + steps);
    return position_ != before;
}

} // namespace kavro
