#!/usr/bin/env bash
# Builds the .deb from the build in $1 into a temporary folder and checks its licence as a packager
# would: the machine-readable copyright file and the AppStream metadata both name GPL-3.0-or-later, and
# lintian reports nothing about the licence or the copyright file. Exit status 77 (skipped) where cpack's
# DEB generator or lintian is missing.
set -euo pipefail

build=$1
for tool in cpack dpkg-deb lintian; do
    command -v "$tool" >/dev/null || { echo "$tool is not installed: the package is not checked"; exit 77; }
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# No compression: the test's binaries are large, and lintian reads the package the same either way.
cpack --config "$build/CPackConfig.cmake" -B "$work" -D CPACK_DEBIAN_COMPRESSION_TYPE=none >"$work/cpack.log" 2>&1 ||
    { cat "$work/cpack.log"; exit 1; }
deb=$(find "$work" -maxdepth 1 -name 'kavro_*.deb' | head -1)
[[ -n "$deb" ]] || { echo "cpack made no .deb"; cat "$work/cpack.log"; exit 1; }

mkdir "$work/root"
dpkg-deb -x "$deb" "$work/root"
copyright="$work/root/usr/share/doc/kavro/copyright"
[[ -f "$copyright" ]] || { echo "the .deb has no /usr/share/doc/kavro/copyright"; exit 1; }
grep -q '^License: GPL-3+$' "$copyright" || { echo "copyright does not name GPL-3+"; exit 1; }
grep -q '<project_license>GPL-3.0-or-later</project_license>' \
    "$work/root/usr/share/metainfo/io.github.kavro.Kavro.metainfo.xml" || { echo "metainfo licence is not GPL-3.0-or-later"; exit 1; }
[[ ! -e "$work/root/usr/share/doc/kavro/COPYING" ]] || { echo "the .deb carries the licence text again"; exit 1; }

# lintian complains of much in a package made by CPack (no changelog, no manual pages); what this test
# holds is that none of it concerns the licence.
lintian --no-tag-display-limit "$deb" >"$work/lintian.log" 2>&1 || true
if grep -Ei '^[EW]: .*(copyright|licen[cs]e)' "$work/lintian.log"; then
    echo "lintian reports the licence or copyright file (above)"
    exit 1
fi
