// Reading a typed whole number.
#include "archive/decimal_text.h"

#include <limits>

namespace kavro {

// Turns typed text, trimmed and with at most one sign, into a qint32, or into nothing when it is
// empty, holds a non-digit or is out of range.
std::optional<qint32> parseInteger(QStringView text) {
    text = text.trimmed();
    bool negative = false;
    if (!text.isEmpty() && (text.front() == u'+' || text.front() == u'-')) {
        negative = text.front() == u'-';
        text = text.mid(1);
    }
    if (text.isEmpty())
        return std::nullopt;
    qint64 value = 0;
    for (QChar c : text) {
        if (c < u'0' || c > u'9')
            return std::nullopt;
        value = value * 10 + (c.unicode() - u'0');
        // One past the maximum passes here so that "-2147483648" can be read; without the minus,
        // 2147483648 is refused below.
        if (value > qint64(std::numeric_limits<qint32>::max()) + 1)
            return std::nullopt;
    }
    if (negative)
        value = -value;
    if (value > std::numeric_limits<qint32>::max())
        return std::nullopt;
    return qint32(value);
}

} // namespace kavro
