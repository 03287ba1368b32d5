// SPDX-License-Identifier: GPL-3.0-or-later
// Strict decimal conversion of a typed text: no hexadecimal prefix, no digit grouping, no digits of
// other scripts.
#include "base/decimal_text.h"

#include <limits>

namespace kavro {

namespace {

bool isBlank(QChar c) { return c == u' ' || c == u'\t'; }

} // namespace

std::optional<qint32> TextToInteger(QStringView text) {
    qsizetype at = 0;
    qsizetype end = text.size();
    while (at < end && isBlank(text[at]))
        ++at;
    while (end > at && isBlank(text[end - 1]))
        --end;

    bool negative = false;
    if (at < end && (text[at] == u'+' || text[at] == u'-')) {
        negative = text[at] == u'-';
        ++at;
    }
    if (at == end)
        return std::nullopt;

    constexpr qint64 Limit = qint64(1) << 31; // the magnitude of the lowest 32-bit value
    qint64 magnitude = 0;
    for (; at < end; ++at) {
        const char16_t c = text[at].unicode();
        if (c < u'0' || c > u'9')
            return std::nullopt;
        magnitude = magnitude * 10 + (c - u'0');
        if (magnitude > Limit)
            return std::nullopt;
    }
    const qint64 value = negative ? -magnitude : magnitude;
    if (value > std::numeric_limits<qint32>::max())
        return std::nullopt;
    return qint32(value);
}

} // namespace kavro
