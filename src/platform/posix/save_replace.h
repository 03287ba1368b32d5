// SPDX-License-Identifier: GPL-3.0-or-later
// The write that ends a save: a new file renamed over the old one, or the change made in the file itself
// where it cannot be replaced.
#pragma once

#include "platform/posix/save_target.h"

#include <QByteArray>
#include <QString>

namespace kavro::saving {

// Removes the temporary files that a killed save left beside `target`. Only files of this routine's
// own naming are touched; the caller holds the lock, so none of them is being written.
void removeLeftovers(const QByteArray& target);

// Writes the new image and the old tail (what the old file holds from `tailFrom` on; none when negative)
// into a temporary file and renames it over the target. The
// temporary file is made with the old file's owner, group and mode where the process may set them.
// Sets `noNewFile` when the folder allows no new file.
SaveResult replaceWhole(const QString& path, const CurrentFile& file, const QByteArray& image,
                        qint64 tailFrom, bool& noNewFile);

// Changes the file in place, where it cannot be replaced: the folder allows no new file, or the file
// has more than one name and a replace would leave the others on the old file. `image` becomes the
// file's first bytes; `whole` makes it the whole file, else what lies beyond is kept. The space for it
// is taken first, so that no write can stop half-way for want of it; only the bytes that differ from
// those known are written. Where the space cannot be made sure of, nothing is written.
SaveResult changeInPlace(const QString& path, const CurrentFile& file, const QByteArray& image, bool whole,
                         const QString& why);

} // namespace kavro::saving
