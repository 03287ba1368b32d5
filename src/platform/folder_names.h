// SPDX-License-Identifier: GPL-3.0-or-later
// Folder names as the system gives them: bytes. A folder whose name would not survive the conversion to
// text and back is entered and named "." instead, so its bytes are never converted.
#pragma once

#include <QString>

namespace kavro {

// The name to use for the folder `bytes`: its own name as text, or "." once the folder is entered when
// that name would not survive the round trip. A folder that cannot be entered keeps its name, and is
// reported as missing under it.
QString enterFolderByBytes(const char* bytes);

// The working directory as a path the archive files can be reached by: its full name, or "." when
// that name would not survive the conversion to text and back, or cannot be had at all (a folder
// deeper than the system's longest path, or one removed: folderProblem tells).
QString workingFolderPath();

// Why the folder at `path` cannot be the archive folder, naming it ("FOLDER: не е папка"), or an empty
// text when it can. "." is named as the working directory.
QString folderProblem(const QString& path);

} // namespace kavro
