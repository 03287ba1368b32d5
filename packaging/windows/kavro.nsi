; SPDX-License-Identifier: GPL-3.0-or-later
; The installer of KAVRO for Windows, made by scripts/windows-package: Bulgarian pages, the licence,
; a Start-menu entry, a desktop shortcut if asked, an uninstaller; for this user alone (no administrator
; needed) or, run by an administrator, for all users. Silent: /S, with /CurrentUser or /AllUsers.
Unicode true
Target amd64-unicode
SetCompressor /SOLID lzma

!define PRODUCT "KAVRO"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\KAVRO"

Name "${PRODUCT} ${VERSION}"
OutFile "${OUTFILE}"
BrandingText "${PRODUCT} ${VERSION}"

!define MULTIUSER_EXECUTIONLEVEL Highest
!define MULTIUSER_MUI
!define MULTIUSER_INSTALLMODE_COMMANDLINE
!define MULTIUSER_INSTALLMODE_INSTDIR "KAVRO"
!define MULTIUSER_USE_PROGRAMFILES64
!define MULTIUSER_INSTALLMODE_DEFAULT_CURRENTUSER
!include MultiUser.nsh
!include MUI2.nsh

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_ABORTWARNING
!define MUI_FINISHPAGE_RUN "$INSTDIR\kavro.exe"

!insertmacro MUI_PAGE_WELCOME
!insertmacro MUI_PAGE_LICENSE "${LICENCE}"
!insertmacro MULTIUSER_PAGE_INSTALLMODE
!insertmacro MUI_PAGE_COMPONENTS
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH

!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES

; The install-mode page's texts, which NSIS has no Bulgarian for.
!define MULTIUSER_TEXT_INSTALLMODE_TITLE "За кого да се инсталира"
!define MULTIUSER_TEXT_INSTALLMODE_SUBTITLE "Изберете дали KAVRO да е само за вас или за всички потребители."
!define MULTIUSER_INNERTEXT_INSTALLMODE_TOP "KAVRO може да се инсталира само за вас (без администраторски права) или за всички потребители на компютъра."
!define MULTIUSER_INNERTEXT_INSTALLMODE_ALLUSERS "За всички потребители на компютъра"
!define MULTIUSER_INNERTEXT_INSTALLMODE_CURRENTUSER "Само за мен"
!insertmacro MUI_LANGUAGE "Bulgarian"

VIProductVersion "${VERSION}.0.0"
VIAddVersionKey /LANG=${LANG_BULGARIAN} "ProductName" "${PRODUCT}"
VIAddVersionKey /LANG=${LANG_BULGARIAN} "FileDescription" "Инсталиране на KAVRO"
VIAddVersionKey /LANG=${LANG_BULGARIAN} "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=${LANG_BULGARIAN} "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=${LANG_BULGARIAN} "LegalCopyright" "© 2026 The KAVRO developers; GPL-3.0-or-later"

Function .onInit
    !insertmacro MULTIUSER_INIT
FunctionEnd

Function un.onInit
    !insertmacro MULTIUSER_UNINIT
FunctionEnd

Section "KAVRO" SectionProgram
    SectionIn RO
    SetOutPath "$INSTDIR"
    File /r "${LAYOUT}\*.*"
    WriteUninstaller "$INSTDIR\uninstall.exe"
    CreateDirectory "$SMPROGRAMS\KAVRO"
    CreateShortcut "$SMPROGRAMS\KAVRO\KAVRO.lnk" "$INSTDIR\kavro.exe"
    CreateShortcut "$SMPROGRAMS\KAVRO\Премахване на KAVRO.lnk" "$INSTDIR\uninstall.exe"
    WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayName" "${PRODUCT}"
    WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
    WriteRegStr SHCTX "${UNINSTALL_KEY}" "Publisher" "The KAVRO developers"
    WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\kavro.exe"
    WriteRegStr SHCTX "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
    WriteRegStr SHCTX "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe" /$MultiUser.InstallMode'
    WriteRegStr SHCTX "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /$MultiUser.InstallMode /S'
    WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "NoModify" 1
    WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "NoRepair" 1
SectionEnd

Section /o "Пряк път на работния плот" SectionDesktop
    CreateShortcut "$DESKTOP\KAVRO.lnk" "$INSTDIR\kavro.exe"
SectionEnd

!insertmacro MUI_FUNCTION_DESCRIPTION_BEGIN
    !insertmacro MUI_DESCRIPTION_TEXT ${SectionProgram} "Програмата KAVRO, kavro-cli и нужните им библиотеки."
    !insertmacro MUI_DESCRIPTION_TEXT ${SectionDesktop} "Пряк път към KAVRO на работния плот."
!insertmacro MUI_FUNCTION_DESCRIPTION_END

; The archives and settings in %LOCALAPPDATA%\KAVRO are the user's and stay.
Section "Uninstall"
    Delete "$DESKTOP\KAVRO.lnk"
    Delete "$SMPROGRAMS\KAVRO\KAVRO.lnk"
    Delete "$SMPROGRAMS\KAVRO\Премахване на KAVRO.lnk"
    RMDir "$SMPROGRAMS\KAVRO"
    RMDir /r "$INSTDIR\platforms"
    RMDir /r "$INSTDIR\styles"
    RMDir /r "$INSTDIR\tls"
    RMDir /r "$INSTDIR\imageformats"
    RMDir /r "$INSTDIR\translations"
    RMDir /r "$INSTDIR\licences"
    Delete "$INSTDIR\*.exe"
    Delete "$INSTDIR\*.dll"
    Delete "$INSTDIR\qt.conf"
    RMDir "$INSTDIR"
    DeleteRegKey SHCTX "${UNINSTALL_KEY}"
SectionEnd
