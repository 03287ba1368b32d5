// SPDX-License-Identifier: GPL-3.0-or-later
// Writes the benchmarks' full "6/49" archive and their file of 1000 tickets into a folder, for comparing
// kavro-cli's outputs outside a benchmark (scripts/compare-cli-outputs).
#include "full_archive.h"
#include "ticket_file.h"

#include <QDir>
#include <QFile>

#include <cstdio>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_full_archive FOLDER\n");
        return 2;
    }
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    const QString tickets = folder.filePath(QStringLiteral("tickets.txt"));
    QFile::remove(tickets);
    if (!folder.mkpath(QStringLiteral(".")) ||
        !kavro::SaveArchive(kavro::bench::fullArchive(), kavro::GameKind::Game649, folder) ||
        !QFile::copy(kavro::bench::ticketFile(), tickets)) {
        std::fprintf(stderr, "make_full_archive: cannot write into %s\n", argv[1]);
        return 1;
    }
    return 0;
}
