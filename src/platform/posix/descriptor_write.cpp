// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/descriptor_write.h"

#include <cerrno>
#include <unistd.h>

namespace kavro {

// Writes the whole buffer, going on after short writes and EINTR. A negative offset uses the
// descriptor's own position, while pwrite leaves that position alone. On false, part may already
// be written.
bool WriteAll(int fd, const char* data, qint64 size, qint64 offset) {
    while (size > 0) {
        const ssize_t written =
            offset < 0 ? ::write(fd, data, size_t(size)) : ::pwrite(fd, data, size_t(size), offset);
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        data += written;
        size -= written;
        if (offset >= 0)
            offset += written;
    }
    return true;
}

} // namespace kavro
