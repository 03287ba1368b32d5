// SPDX-License-Identifier: GPL-3.0-or-later
// Running part of a test as another user, where the test runs as root and permissions would not bite
// otherwise, and whether that user can reach what the test hands it.
#pragma once

#include <QByteArray>

#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

namespace kavro::test {

// The user a test switches to where it runs as root.
inline constexpr uid_t Nobody = 65534;

// Whether `user`, switched to as the tests switch to it (group and user of the same number), has the
// `mode` access of access(2) to `path`. A program or a folder under a folder the user cannot enter, as
// a clone in a `mktemp -d` folder (mode 0700), cannot be reached.
inline bool userCanReach(uid_t user, const char* path, int mode) {
    const pid_t child = fork();
    if (child == 0) {
        if (setgid(gid_t(user)) != 0 || setuid(user) != 0)
            _exit(2);
        _exit(access(path, mode) == 0 ? 0 : 1);
    }
    int status = 0;
    return child > 0 && waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Why a test skips where Nobody cannot reach `path`.
inline QByteArray nobodyCannotReach(const QByteArray& path) {
    return "the user nobody cannot reach " + path + ": a folder above it is closed to other users";
}

} // namespace kavro::test
