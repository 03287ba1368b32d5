// SPDX-License-Identifier: GPL-3.0-or-later
// Counts and decimals in Bulgarian.
#include "base/counted_words.h"

namespace kavro {

namespace {

// Puts a count together with the noun form that agrees with it, taken from a table indexed by
// Noun. The string and the buffer versions both choose through nounForm, so they agree on every
// count.
struct Forms {
    QByteArrayView one;
    QByteArrayView many;
};

// In the order of Noun.
constexpr Forms NounForms[] = {
    {"теглене", "тегления"}, {"тираж", "тиража"},  {"число", "числа"},     {"фиш", "фиша"},
    {"колона", "колони"},    {"запис", "записа"},  {"ред", "реда"},        {"път", "пъти"},
    {"година", "години"},    {"двойка", "двойки"}, {"секунда", "секунди"},
};
// Second has to stay the last enumerator for this to cover the whole enum; the order of the
// entries is not checked.
static_assert(std::size(NounForms) == size_t(Noun::Second) + 1);

} // namespace

QByteArrayView nounForm(qint64 count, Noun noun) {
    const Forms& forms = NounForms[size_t(noun)];
    return count == 1 ? forms.one : forms.many;
}

QString counted(qint64 count, Noun noun) {
    const QByteArrayView form = nounForm(count, noun);
    return QString::number(count) + u' ' + QString::fromUtf8(form.data(), form.size());
}

void writeCounted(Utf8Text& out, quint32 count, Noun noun) {
    out.decimal(count);
    out.text(' ');
    out.text(nounForm(count, noun));
}

QString countedWord(qint64 count, const QString& one, const QString& many) {
    return QString::number(count) + u' ' + (count == 1 ? one : many);
}

QString drawingCount(qint64 count) { return counted(count, Noun::Drawing); }

QString previousDrawings(qint64 count) {
    // One drops the numeral; 0 keeps it and takes the plural.
    return count == 1 ? QStringLiteral("предишното теглене")
                      : QStringLiteral("предишните ") + drawingCount(count);
}

QString decimalComma(double value, int decimals) {
    // QString::number ignores the locale and does not group digits, so the decimal point is the
    // only one to replace.
    return QString::number(value, 'f', decimals).replace(u'.', u',');
}

// The value is already in per cent: 0.5 gives "0,50%".
QString percentText(double percent, int decimals) { return decimalComma(percent, decimals) + u'%'; }

} // namespace kavro
