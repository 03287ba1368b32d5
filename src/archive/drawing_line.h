// SPDX-License-Identifier: GPL-3.0-or-later
// The drawing line and what the searches and checks share: the match count between two combinations of
// six numbers, the numbers of a slot as they are compared, and the text line of a drawing.
#pragma once

#include "archive/draw_record.h"
#include "archive/game_info.h"
#include "base/utf8_text.h"

#include <QString>

#include <array>

namespace kavro {

using Combination = std::array<qint32, NumberFieldCount>;

// How many of the probes equal at least one of the references. Every probe adds at most 1, so a
// value that stands twice among the probes adds 2 when it is among the references. 6 is a match.
constexpr int CountMatches(const Combination& probes, const Combination& references) {
    int count = 0;
    for (qint32 probe : probes) {
        for (qint32 reference : references) {
            if (probe == reference) {
                ++count;
                break;
            }
        }
    }
    return count;
}

// The count that makes two combinations a match in every search: each probe met a reference.
inline constexpr int FullMatch = NumberFieldCount;

// The slot's first NumbersPerDrawing numbers, then 0 up to six. A five-number game compares its numbers
// with this filler on both sides, and the two fillers always meet.
constexpr Combination ComparedNumbers(const DrawRecord& record, GameKind game) {
    Combination compared{};
    for (int i = 0; i < gameInfo(game).NumbersPerDrawing; ++i)
        compared[i] = record.Numbers[i];
    return compared;
}

// "2011 година 12 тираж 1 теглене  3,11,17,25,38,44", with the game's count of numbers.
QString FormatDrawingLine(const DrawRecord& record, GameKind game);
void WriteDrawingLine(Utf8Text& out, const DrawRecord& record, GameKind game);

// The first NumbersPerDrawing numbers joined by commas, without blanks.
QString JoinNumbers(const Combination& numbers, GameKind game);
void WriteJoinedNumbers(Utf8Text& out, const Combination& numbers, GameKind game);

} // namespace kavro
