#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The Windows installer under Wine: installed silently for this user, kavro-cli.exe init and status run
# from the installed folder in a folder of a Cyrillic name, kavro.exe started there off screen, then
# uninstalled silently, leaving nothing behind. The installed programs find only their own DLLs (no
# WINEPATH), as on a machine without Qt.
set -euo pipefail
setup=$1 wine_folder=$2
[[ -f "$setup" ]] || { echo "no installer at $setup (make windows-package)"; exit 77; }
export WINEPREFIX=$wine_folder/prefix WINEARCH=win64 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
unset WINEPATH
run() { env LOCPATH="$wine_folder/locale" LANG=bg_BG.UTF-8 LC_ALL=bg_BG.UTF-8 wine "$@"; }
users="$WINEPREFIX/drive_c/users/$(id -un)"
installed="$users/AppData/Local/Programs/KAVRO"
menu="$users/AppData/Roaming/Microsoft/Windows/Start Menu/Programs/KAVRO"
key='HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\KAVRO'
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

run "$setup" /S /CurrentUser </dev/null >/dev/null 2>&1 || fail "the installer failed"
[[ -f "$installed/kavro-cli.exe" && -f "$installed/kavro.exe" && -f "$installed/kavro-cli-update.exe" ]] ||
    fail "nothing installed in $installed"
[[ -f "$installed/translations/qtbase_bg.qm" && -f "$installed/licences/GPL-3.txt" ]] || fail "texts or licences missing"
[[ -f "$menu/KAVRO.lnk" ]] || fail "no Start-menu entry"
run reg query "$key" >/dev/null 2>&1 || fail "no uninstall entry"

folder="$work/Архив ω"
mkdir "$folder"
(cd "$folder" && run "$installed/kavro-cli.exe" init </dev/null >"$work/init.txt" 2>&1) || fail "init: $(cat "$work/init.txt")"
grep -q '^649.dat: записани [0-9]* тегления' "$work/init.txt" || fail "init said: $(cat "$work/init.txt")"
(cd "$folder" && run "$installed/kavro-cli.exe" status </dev/null >"$work/status.txt" 2>&1) || fail "status failed"
grep -Eq '^6/49 +[1-9][0-9]* записа$' "$work/status.txt" && grep -Eq '^5/35 +[1-9][0-9]* записа$' "$work/status.txt" ||
    fail "status said: $(cat "$work/status.txt")"
[[ $(stat -c %s "$folder/649.dat") == 270018 ]] || fail "no archive written"

# The window, off screen, on the folder: still running after some seconds is a start without a crash.
status=0
WINEQT_QPA_PLATFORM=offscreen timeout 10 env LOCPATH="$wine_folder/locale" LANG=bg_BG.UTF-8 \
    wine "$installed/kavro.exe" --dir "Z:${folder//\//\\}" </dev/null >"$work/window.txt" 2>&1 || status=$?
run taskkill /F /IM kavro.exe >/dev/null 2>&1 || true
[[ $status == 124 ]] || fail "kavro.exe ended by itself ($status): $(cat "$work/window.txt")"

run "$installed/uninstall.exe" /S /CurrentUser </dev/null >/dev/null 2>&1 || fail "the uninstaller failed"
# The uninstaller runs on from a copy of itself in the temporary folder.
for _ in $(seq 60); do
    [[ -e "$installed" ]] || break
    sleep 0.5
done
[[ ! -e "$installed" ]] || fail "left behind: $(find "$installed" | head)"
[[ ! -e "$menu" ]] || fail "the Start-menu entry is left"
! run reg query "$key" >/dev/null 2>&1 || fail "the uninstall entry is left"
echo "installed, ran and uninstalled"
