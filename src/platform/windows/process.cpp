// SPDX-License-Identifier: GPL-3.0-or-later
// The process's start and large buffers on Windows: the console in UTF-8 and binary mode, a window
// program's output to the console it was started from, memory from VirtualAlloc.
#include "platform/platform.h"

#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <io.h>
#include <new>
#include <windows.h>

#include <shellapi.h> // after windows.h, whose types it uses

namespace kavro::platform {

void prepareProcess(bool windowProgram) {
    // A window program has no console of its own: its --help and errors go to the one it was started
    // from, where there is one (a pipe or a file it was given stays as it is).
    if (windowProgram && AttachConsole(ATTACH_PARENT_PROCESS)) {
        if (_fileno(stdout) < 0 || _get_osfhandle(_fileno(stdout)) < 0)
            (void)std::freopen("CONOUT$", "w", stdout);
        if (_fileno(stderr) < 0 || _get_osfhandle(_fileno(stderr)) < 0)
            (void)std::freopen("CONOUT$", "w", stderr);
    }
    // The console's code page is the console's, not this program's: it gets back what it had.
    static const UINT previousCodePage = GetConsoleOutputCP();
    if (previousCodePage != 0 && previousCodePage != CP_UTF8 && SetConsoleOutputCP(CP_UTF8))
        std::atexit([] { SetConsoleOutputCP(previousCodePage); });
    // The bytes written are the bytes meant: no line end turned into CR LF.
    _setmode(_fileno(stdout), _O_BINARY);
    _setmode(_fileno(stderr), _O_BINARY);
}

std::optional<QStringList> textArguments() {
    int count = 0;
    LPWSTR* wide = CommandLineToArgvW(GetCommandLineW(), &count);
    if (!wide)
        return std::nullopt;
    QStringList arguments;
    for (int i = 0; i < count; ++i)
        arguments << QString::fromWCharArray(wide[i]);
    LocalFree(wide);
    return arguments;
}

char* mapPages(qsizetype size) {
    // VirtualAlloc reserves at 64 KiB; a multiple of 2 MiB comes from a larger reserve given back
    // and taken again at the aligned address inside it.
    constexpr qsizetype Alignment = 2 * 1024 * 1024;
    for (int attempt = 0; attempt < 8; ++attempt) {
        void* spare = VirtualAlloc(nullptr, SIZE_T(size + Alignment), MEM_RESERVE, PAGE_NOACCESS);
        if (!spare)
            break;
        const quintptr aligned = (quintptr(spare) + Alignment - 1) & ~quintptr(Alignment - 1);
        VirtualFree(spare, 0, MEM_RELEASE);
        if (void* pages = VirtualAlloc(reinterpret_cast<void*>(aligned), SIZE_T(size),
                                       MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE))
            return static_cast<char*>(pages);
    }
    throw std::bad_alloc();
}

void unmapPages(char* pages, qsizetype) { VirtualFree(pages, 0, MEM_RELEASE); }

} // namespace kavro::platform
