#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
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

# Stripped and not compressed: the test's binaries are large, and what is read here is the same either way.
cpack --config "$build/CPackConfig.cmake" -B "$work" -D CPACK_DEBIAN_COMPRESSION_TYPE=none -D CPACK_STRIP_FILES=ON \
    >"$work/cpack.log" 2>&1 ||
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

# Only lintian's checks of the copyright file and of licences: the others (no changelog, no manual pages
# in a package made by CPack) are not what this test holds, and reading the binaries takes minutes.
lintian --tag-display-limit 0 \
    -C debian/copyright,debian/copyright/dep5,debian/copyright/dep5/components,debian/copyright/apache-notice,files/licenses \
    "$deb" >"$work/lintian.log" 2>&1 || true
cat "$work/lintian.log"
if grep -Ei '^[EW]: .*(copyright|licen[cs]e)' "$work/lintian.log"; then
    echo "lintian reports the licence or copyright file (above)"
    exit 1
fi
