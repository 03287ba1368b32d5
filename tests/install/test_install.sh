#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the build in $1 into a temporary prefix, checks that every file a desktop needs is there,
# that the installed programs start, and validates the desktop entry and the AppStream metadata with
# the validators that are present. Exit status 77 (skipped) when neither validator is.
set -euo pipefail

build=$1
id=io.github.kavro.Kavro
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT

cmake --install "$build" --prefix "$prefix" >/dev/null

missing=0
for file in bin/kavro bin/kavro-cli libexec/kavro/kavro-cli-update "share/applications/$id.desktop" "share/metainfo/$id.metainfo.xml" \
    "share/icons/hicolor/scalable/apps/$id.svg" share/doc/kavro/copyright share/doc/kavro/COPYING share/doc/kavro/changelog.gz \
    share/man/man1/kavro.1.gz share/man/man1/kavro-cli.1.gz; do
    [[ -e "$prefix/$file" ]] || { echo "not installed: $file"; missing=1; }
done
for size in 16 24 32 48 64 128 256; do
    png="$prefix/share/icons/hicolor/${size}x${size}/apps/$id.png"
    [[ -s "$png" ]] || { echo "not installed: ${size}x${size} icon"; missing=1; }
done
[[ $missing -eq 0 ]] || exit 1
grep -q 'GNU GENERAL PUBLIC LICENSE' "$prefix/share/doc/kavro/COPYING" && grep -q 'Version 3, 29 June 2007' "$prefix/share/doc/kavro/COPYING" ||
    { echo "share/doc/kavro/COPYING is not the GPL version 3"; exit 1; }

grep -qx 'Exec=kavro --user-folder' "$prefix/share/applications/$id.desktop"
"$prefix/bin/kavro-cli" --help >/dev/null
# The installed kavro-cli finds the program that runs its update: an unknown game is its usage error.
set +e
error=$("$prefix/bin/kavro-cli" --dir "$prefix" update 7/77 2>&1 >/dev/null)
status=$?
set -e
[[ $status -eq 2 && "$error" == *"няма такава игра или възможност „7/77“"* ]] ||
    { echo "installed kavro-cli update: status $status, '$error'"; exit 1; }
# A folder that is not there is refused before any window opens.
set +e
error=$(QT_QPA_PLATFORM=offscreen "$prefix/bin/kavro" --dir "$prefix/no-such-folder" 2>&1 >/dev/null)
status=$?
set -e
[[ $status -eq 2 && "$error" == *"no-such-folder: няма такава папка"* ]] ||
    { echo "kavro --dir on a missing folder: status $status, '$error'"; exit 1; }

validated=0
if command -v desktop-file-validate >/dev/null; then
    desktop-file-validate "$prefix/share/applications/$id.desktop"
    validated=1
else
    echo "desktop-file-validate is not installed: the desktop entry is not validated"
fi
if command -v appstreamcli >/dev/null; then
    appstreamcli validate --no-net "$prefix/share/metainfo/$id.metainfo.xml"
    validated=1
else
    echo "appstreamcli is not installed: the metadata is not validated"
fi
[[ $validated -eq 1 ]] || exit 77
