// SPDX-License-Identifier: GPL-3.0-or-later
// The reason the system gives for a failed call, in the words the program shows: Bulgarian for the
// failures a player meets, the system's own text for the rare rest.
#pragma once

#include <QString>

namespace kavro {

QString systemErrorText(int error);

} // namespace kavro
