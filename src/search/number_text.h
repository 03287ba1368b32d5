// The conversion of a typed text into a whole number.
#pragma once

#include <QStringView>

#include <optional>

namespace kavro {

// Optional blanks, an optional sign, decimal digits and optional blanks, and nothing else; nullopt for
// any other text and for a value beyond 32 bits.
std::optional<qint32> TextToInteger(QStringView text);

} // namespace kavro
