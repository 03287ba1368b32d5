// SPDX-License-Identifier: GPL-3.0-or-later
// Writing a whole buffer to an open file descriptor, through the short writes and interruptions that
// write(2) may return.
#pragma once

#include <QtGlobal>

namespace kavro {

// Writes `size` bytes from `data`, at `offset` when it is not negative (the descriptor's position is
// then left alone) or else at the position; false on an error, with errno set.
bool WriteAll(int fd, const char* data, qint64 size, qint64 offset = -1);

} // namespace kavro
