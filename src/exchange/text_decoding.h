// SPDX-License-Identifier: GPL-3.0-or-later
// The text of a result file, whatever encoding the operator saved it in.
#pragma once

#include <QByteArray>
#include <QString>

namespace kavro {

// Decodes a file's bytes: a byte-order mark decides where there is one; otherwise text that is valid
// UTF-8 is read as UTF-8 (plain ASCII among it), and anything else as Windows-1251.
QString decodeResultText(const QByteArray& bytes);

// Windows-1251 to Unicode by its own table, so the result does not depend on how Qt was built.
QString decodeWindows1251(QByteArrayView bytes);

} // namespace kavro
