// SPDX-License-Identifier: GPL-3.0-or-later
// What the Windows implementations share: wide paths, handles that close themselves, sentinel locks.
#pragma once

#include <QString>

#include <string>
#include <windows.h>

namespace kavro::platform::windows {

// A path as the wide calls take it: native separators; absolute, with the long-path prefix, where it
// would pass MAX_PATH.
std::wstring widePath(const QString& path);

// A wide path as Qt names it, without the long-path prefix.
QString fromWidePath(const std::wstring& path);

class Handle {
public:
    explicit Handle(HANDLE handle = INVALID_HANDLE_VALUE) : handle_(handle) {}
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
    ~Handle() { reset(); }
    HANDLE get() const { return handle_; }
    bool valid() const { return handle_ != INVALID_HANDLE_VALUE && handle_ != nullptr; }
    void reset(HANDLE handle = INVALID_HANDLE_VALUE) {
        if (valid())
            CloseHandle(handle_);
        handle_ = handle;
    }

private:
    HANDLE handle_;
};

// The final path of an open file or folder, links followed (GetFinalPathNameByHandleW); empty on error.
QString finalPath(HANDLE handle);

// Locks of Windows are mandatory: a lock on the file's data would make readers fail. So a save locks
// one byte far beyond any end the file can have, which no read ever touches.
bool lockSentinel(HANDLE handle, bool exclusive, DWORD& error);

} // namespace kavro::platform::windows
