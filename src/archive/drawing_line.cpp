// SPDX-License-Identifier: GPL-3.0-or-later
// The drawing line and the number list that the searches write.
#include "archive/drawing_line.h"

namespace kavro {

// Appends a drawing's text to a Utf8Text the caller owns; the two QString forms run the same
// writers over a local buffer, so both routes give identical text.
void WriteJoinedNumbers(Utf8Text& out, const Combination& numbers, GameKind game) {
    for (int i = 0; i < gameInfo(game).NumbersPerDrawing; ++i) {
        if (i > 0)
            out.text(',');
        out.signedDecimal(numbers[i]);
    }
}

QString JoinNumbers(const Combination& numbers, GameKind game) {
    Utf8Text text;
    WriteJoinedNumbers(text, numbers, game);
    return text.toString();
}

void WriteDrawingLine(Utf8Text& out, const DrawRecord& record, GameKind game) {
    out.decimal(record.Year);
    out.text(" година ");
    out.decimal(record.DrawNo);
    out.text(" тираж ");
    out.decimal(record.DrawingNo);
    out.text(" теглене  ");
    // ComparedNumbers widens the slot's 16-bit fields to a Combination; its 0 filler for a
    // five-number game is not printed, as the writer stops at NumbersPerDrawing.
    WriteJoinedNumbers(out, ComparedNumbers(record, game), game);
}

QString FormatDrawingLine(const DrawRecord& record, GameKind game) {
    Utf8Text text;
    WriteDrawingLine(text, record, game);
    return text.toString();
}

} // namespace kavro
