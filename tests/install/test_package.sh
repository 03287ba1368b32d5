#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the .deb from the build in $1 into a temporary folder and checks it as Debian would: the
# machine-readable copyright file and the AppStream metadata both name GPL-3.0-or-later, the manual pages
# and the changelog are there, the programs are stripped, and lintian's full check finds no error and no
# warning. Exit status 77 (skipped) where cpack's DEB generator or lintian is missing.
set -euo pipefail

build=$1
for tool in cpack dpkg-deb lintian readelf; do
    command -v "$tool" >/dev/null || { echo "$tool is not installed: the package is not checked"; exit 77; }
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# gzip rather than xz: the test's sanitized programs are large, and lintian reads either.
cpack --config "$build/CPackConfig.cmake" -B "$work" -D CPACK_DEBIAN_COMPRESSION_TYPE=gzip >"$work/cpack.log" 2>&1 ||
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

for file in usr/share/man/man1/kavro.1.gz usr/share/man/man1/kavro-cli.1.gz usr/share/doc/kavro/changelog.gz; do
    [[ -s "$work/root/$file" ]] || { echo "the .deb has no $file"; exit 1; }
done
# Each manual page is the program's own usage.
zcat "$work/root/usr/share/man/man1/kavro-cli.1.gz" | grep -q '^употреба: kavro\\-cli \[\\-\\-dir ПАПКА\]' ||
    { echo "the manual page of kavro-cli does not hold its usage"; exit 1; }
zcat "$work/root/usr/share/doc/kavro/changelog.gz" | head -1 | grep -q "^kavro ($(dpkg-deb -f "$deb" Version))" ||
    { echo "the changelog does not begin with the package's version"; exit 1; }
for program in usr/bin/kavro usr/bin/kavro-cli usr/libexec/kavro/kavro-cli-update; do
    [[ -z "$(readelf -S "$work/root/$program" | grep -E '\.(symtab|debug_info)')" ]] || { echo "$program is not stripped"; exit 1; }
done

# lintian's full check; its informational notes (hardening, sections) are not held against the package.
lintian --tag-display-limit 0 "$deb" >"$work/lintian.log" 2>&1 || true
cat "$work/lintian.log"
if grep -E '^[EW]: ' "$work/lintian.log"; then
    echo "lintian reports errors or warnings (above)"
    exit 1
fi
