// The drawing line and the number list that the searches write.
#include "search/match_count.h"

namespace kavro {

// Turns a drawing into text. FormatDrawingLine writes the year, draw and drawing number, then the
// compared numbers through JoinNumbers, which reads just the first NumbersPerDrawing entries, so
// whatever a shorter game holds behind them is not written.
QString JoinNumbers(const Combination& numbers, GameKind game) {
    QString text;
    for (int i = 0; i < gameInfo(game).NumbersPerDrawing; ++i) {
        if (i > 0)
            text += u',';
        text += QString::number(numbers[i]);
    }
    return text;
}

QString FormatDrawingLine(const DrawRecord& record, GameKind game) {
    return QString::number(record.Year) + QStringLiteral(" година ") + QString::number(record.DrawNo) +
           QStringLiteral(" тираж ") + QString::number(record.DrawingNo) + QStringLiteral(" теглене  ") +
           JoinNumbers(ComparedNumbers(record, game), game);
}

} // namespace kavro
