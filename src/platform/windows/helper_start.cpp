// SPDX-License-Identifier: GPL-3.0-or-later
// The update helper on Windows: kavro-cli-update.exe beside kavro-cli.exe, trusted only when its access
// list and its folder's let no one but its owner, this user, the system and the administrators change
// them, and started with the same command line, its output going where kavro-cli's goes.
#include "platform/platform.h"

#include "platform/system_error.h"
#include "platform/windows/windows_files.h"

#include <QDir>
#include <QProcess>

#include <aclapi.h>
#include <sddl.h>
#include <string>

namespace kavro::platform {

using namespace windows;

namespace {

QString pathOf(const QByteArray& name) { return QString::fromUtf8(name); }

// Whether `sid` is one that may change the program: its owner, this user, the system, the
// administrators, or the installer's own account.
bool trustedSid(PSID sid, PSID owner) {
    if (EqualSid(sid, owner))
        return true;
    for (WELL_KNOWN_SID_TYPE known : {WinLocalSystemSid, WinBuiltinAdministratorsSid, WinCreatorOwnerSid}) {
        if (IsWellKnownSid(sid, known))
            return true;
    }
    HANDLE token = nullptr;
    bool ours = false;
    if (OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token)) {
        char buffer[256];
        DWORD size = 0;
        if (GetTokenInformation(token, TokenUser, buffer, sizeof buffer, &size))
            ours = EqualSid(sid, reinterpret_cast<TOKEN_USER*>(buffer)->User.Sid);
        CloseHandle(token);
    }
    if (ours)
        return true;
    LPWSTR text = nullptr;
    bool installer = false;
    if (ConvertSidToStringSidW(sid, &text)) {
        installer = QString::fromWCharArray(text).startsWith(QLatin1String("S-1-5-80-956008885"));
        LocalFree(text);
    }
    return installer;
}

// Why no one but the trusted may be said to hold `path` (a file or folder); empty when only they may
// change it.
QString othersMayWrite(const QString& path) {
    PSID owner = nullptr;
    PACL dacl = nullptr;
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    std::wstring name = widePath(path);
    const DWORD error = GetNamedSecurityInfoW(name.data(), SE_FILE_OBJECT,
                                              OWNER_SECURITY_INFORMATION | DACL_SECURITY_INFORMATION, &owner,
                                              nullptr, &dacl, nullptr, &descriptor);
    if (error != ERROR_SUCCESS)
        return systemErrorText(int(error));
    QString problem;
    constexpr ACCESS_MASK Changes = FILE_WRITE_DATA | FILE_APPEND_DATA | FILE_ADD_FILE |
                                    FILE_ADD_SUBDIRECTORY | FILE_DELETE_CHILD | DELETE | WRITE_DAC |
                                    WRITE_OWNER | GENERIC_WRITE | GENERIC_ALL;
    if (!dacl) {
        problem = QStringLiteral("всеки може да го промени");
    } else {
        for (DWORD i = 0; i < dacl->AceCount && problem.isEmpty(); ++i) {
            ACE_HEADER* header = nullptr;
            if (!GetAce(dacl, i, reinterpret_cast<void**>(&header)) ||
                header->AceType != ACCESS_ALLOWED_ACE_TYPE || (header->AceFlags & INHERIT_ONLY_ACE))
                continue;
            auto* allowed = reinterpret_cast<ACCESS_ALLOWED_ACE*>(header);
            if ((allowed->Mask & Changes) && !trustedSid(&allowed->SidStart, owner))
                problem = QStringLiteral("друг потребител може да го промени");
        }
    }
    LocalFree(descriptor);
    return problem;
}

} // namespace

QByteArray programFolder() {
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length = GetModuleFileNameW(nullptr, path.data(), DWORD(path.size()));
        if (length == 0)
            return {};
        if (length < path.size()) {
            path.resize(length);
            const QString file = fromWidePath(path);
            return file.left(file.lastIndexOf('/') + 1).toUtf8();
        }
        path.resize(path.size() * 2);
    }
}

bool nameExists(const QByteArray& path) {
    return GetFileAttributesW(widePath(pathOf(path)).c_str()) != INVALID_FILE_ATTRIBUTES ||
           GetLastError() != ERROR_FILE_NOT_FOUND;
}

QString helperProblem(const QByteArray& path) {
    const QString helper = pathOf(path);
    const DWORD attributes = GetFileAttributesW(widePath(helper).c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES)
        return systemErrorText(int(GetLastError()));
    if (attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT))
        return QStringLiteral("не е обикновен файл");
    if (const QString problem = othersMayWrite(helper); !problem.isEmpty())
        return problem;
    const QString folder = helper.left(helper.lastIndexOf('/'));
    if (const QString problem = othersMayWrite(folder); !problem.isEmpty())
        return QStringLiteral("папката %1: %2").arg(QDir::toNativeSeparators(folder), problem);
    return {};
}

int runHelper(const QByteArray& helper, char**, QString& error) {
    // The arguments as the system gave them (wide), handed over unchanged; output and input shared.
    std::optional<QStringList> arguments = textArguments();
    if (arguments && !arguments->isEmpty())
        arguments->removeFirst();
    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedChannels);
    process.setInputChannelMode(QProcess::ForwardedInputChannel);
    process.start(pathOf(helper), arguments.value_or(QStringList()));
    if (!process.waitForStarted()) {
        error = process.errorString();
        return 1;
    }
    process.waitForFinished(-1);
    return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : 1;
}

QString displayName(const QByteArray& path) { return QDir::toNativeSeparators(pathOf(path)); }

} // namespace kavro::platform
