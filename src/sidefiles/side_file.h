// SPDX-License-Identifier: GPL-3.0-or-later
// The files that sit beside the archives in the archive folder (the ticket book, the draw dates, the
// prizes): read with a bound, and changed under a lock so that two programs on one folder both keep
// their change.
#pragma once

#include "archive/archive_save.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <optional>

namespace kavro {

struct SideFileRead {
    QByteArray Bytes;
    bool Missing = false; // no such file: an empty one, not a fault
    QString Refusal;      // why the file could not be read; empty when read or missing
};

// Reads the side file at `path` when it is a regular file of at most `limit` bytes.
SideFileRead readSideFile(const QString& path, qint64 limit);

// How a side file's bytes are text: UTF-8, or (for a file that holds only digits and signs) byte for byte.
enum class SideFileText { Utf8, Latin1 };

// Takes one line of a side file, its number counted from 1; returns why it is refused, or an empty text.
using SideFileLine = std::function<QString(int number, const QString& line)>;

// The one reading of a side file's lines: the first must be `header`; each line after it, its line break
// (LF or CRLF) taken off, goes to `take`. The first line refused ends the reading: returned is "ред N:"
// and why (so too for text that is not UTF-8 and a wrong header), or an empty text when every line was
// taken. An empty file has no lines and is no fault.
QString readSideFileLines(const QByteArray& bytes, QLatin1String header, const SideFileLine& take,
                          SideFileText encoding = SideFileText::Utf8);

// A field of digits only, at most `mostDigits` of them, whose value lies in lowest..highest; no sign,
// blank or other character.
std::optional<qint64> sideFileNumber(QStringView text, qsizetype mostDigits, qint64 lowest, qint64 highest);

// Turns the file's current bytes (empty for a missing file) into the new ones, or declines with a
// reason (a damaged file, say): the file is then left as it was.
using SideFileChange = FileChange;

// Every write of a side file goes through here, the program's own files' save: under the save's lock
// it reads the file afresh, applies `change` and replaces the file in one step, owner and mode kept. A
// file that cannot be read, or is longer than `limit`, is never replaced, nor is a file written longer
// than `limit`.
SaveResult SaveSideFileChange(const QString& path, qint64 limit, const SideFileChange& change);

} // namespace kavro
