// SPDX-License-Identifier: GPL-3.0-or-later
// When a drawing was held, as far as its record tells: the key that keeps an archive's slots in the
// order the drawings were held.
#pragma once

#include "archive/draw_record.h"

#include <compare>
#include <span>
#include <vector>

namespace kavro {

// Regular draws are numbered 0..600 within their year; higher numbers are extraordinary draws, held
// between two regular ones and numbered apart from them.
inline constexpr int LastRegularDrawNo = 600;

// Year, then the regular draw, then its drawing. An extraordinary draw sorts right after every drawing
// of the regular draw it follows in its list (before every regular draw of the year where none of its
// year precedes it), extraordinary draws after the same regular draw by their numbers.
struct TimeKey {
    int Year = 0;
    int RegularDraw = -1; // the draw itself, or the regular draw an extraordinary one follows
    int ExtraDraw = 0;    // 0 for a regular draw, else the extraordinary draw's number
    int DrawingNo = 0;

    friend auto operator<=>(const TimeKey&, const TimeKey&) = default;
};

// The keys of `records` in list order; an extraordinary draw takes its place from the last regular draw
// of its year before it in the list. Empty records get a key of year 0 and are not looked at.
std::vector<TimeKey> timeKeys(std::span<const DrawRecord> records);

} // namespace kavro
