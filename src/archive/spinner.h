// SPDX-License-Identifier: GPL-3.0-or-later
// An up-down spinner as a value: signed 16-bit bounds and a position that never leaves them.
#pragma once

#include <QtGlobal>

namespace kavro {

class Spinner {
public:
    Spinner(int lower, int upper, int position) {
        setRange(lower, upper);
        setPosition(position);
    }

    qint16 lower() const { return lower_; }
    qint16 upper() const { return upper_; }
    qint16 position() const { return position_; }

    // Bounds beyond 16 bits become the nearest 16-bit value; an upper bound below the lower one
    // becomes the lower one. The position is brought into the new range.
    void setRange(int lower, int upper);
    // A position outside the range becomes the nearer bound.
    void setPosition(int position);
    // A user's step: moves by `steps`, stopping at a bound. Returns whether the position changed.
    bool stepBy(int steps);

    friend bool operator==(const Spinner&, const Spinner&) = default;

private:
    qint16 lower_ = 0;
    qint16 upper_ = 0;
    qint16 position_ = 0;
};

} // namespace kavro
