// SPDX-License-Identifier: GPL-3.0-or-later
// A long data-driven test run as several CTest tests side by side, each with some of its rows.
#pragma once

#include <QString>
#include <QtGlobal>

namespace kavro::test {

// KAVRO_TEST_PART = "i/n" keeps the rows whose number is i modulo n; unset, every row.
inline bool rowInThisPart(int row) {
    const QStringList part = qEnvironmentVariable("KAVRO_TEST_PART").split(u'/');
    if (part.size() != 2 || part[1].toInt() <= 0)
        return true;
    return row % part[1].toInt() == part[0].toInt();
}

} // namespace kavro::test
