// Counts and decimals in Bulgarian.
#include "analysis/counted_words.h"

namespace kavro {

QString countedWord(qint64 count, const QString& one, const QString& many) {
    return QString::number(count) + u' ' + (count == 1 ? one : many);
}

QString drawingCount(qint64 count) {
    return countedWord(count, QStringLiteral("тегление"), QStringLiteral("тегления"));
}

QString decimalComma(double value, int decimals) {
    return QString::number(value, 'f', decimals).replace(u'.', u',');
}

} // namespace kavro
