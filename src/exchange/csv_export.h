// SPDX-License-Identifier: GPL-3.0-or-later
// A game's archive as CSV: UTF-8, LF, a header, then one row per occupied slot in slot order.
#pragma once

#include "archive/game_archive.h"
#include "archive/game_info.h"
#include "base/line_writer.h"

#include <QByteArray>
#include <QDir>
#include <QString>

namespace kavro {

// "year,draw,drawing,n1,n2,n3,n4,n5,n6"; n1..n5 for a five-number game.
QString csvHeader(GameKind game);

// "649.csv": the game's archive file name with the CSV ending.
QString csvFileName(GameKind game);

QByteArray exportCsv(GameKind game, const GameArchive& archive);

// The same rows, written line by line.
void WriteCsvExport(LineWriter& out, GameKind game, const GameArchive& archive);

// How many rows exportCsv gives: the occupied slots.
int occupiedSlotCount(const GameArchive& archive);

// Writes the export to `path` by the save routine of every file the user names (see SaveUserFile): in
// one step, never over an archive file or through another user's link. Returns why it could not, or an
// empty text.
QString saveCsvExport(GameKind game, const GameArchive& archive, const QString& path);

// The line that tells what an export wrote.
QString exportedLine(GameKind game, const GameArchive& archive, const QString& path);

} // namespace kavro
