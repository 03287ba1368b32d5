// SPDX-License-Identifier: GPL-3.0-or-later
// Filling the output area's lines from strings or from a line writer.
#include "ui/output/output_lines.h"

namespace kavro::ui {

namespace {

// Large enough that moving the bytes costs little, small enough to stay in the cache.
constexpr qsizetype ChunkSize = 64 * 1024;

} // namespace

OutputLines::OutputLines(const QStringList& lines) {
    for (const QString& line : lines)
        append(line);
}

void OutputLines::append(QStringView line) {
    const qsizetype begin = bytes_.size();
    const QByteArray utf8 = line.toUtf8();
    bytes_.append(utf8.data(), utf8.size());
    bytes_.append("\n", 1);
    lineAdded(begin, bytes().sliced(begin));
}

void OutputLines::lineAdded(qsizetype begin, QByteArrayView utf8) {
    const quint32 at = quint32(begin);
    starts_.append(&at, sizeof at);
    // A line has no more characters than bytes: most lines are counted without a look at them.
    const qsizetype length = utf8.size() - 1;
    if (length > widest_)
        widest_ = std::max(widest_, textWidth(utf8.first(length)));
}

OutputLinesWriter::OutputLinesWriter() { reserve(ChunkSize + 4096); }

void OutputLinesWriter::lineEnded() {
    const QByteArrayView written = bytes();
    lines_.lineAdded(lines_.bytes_.size() + lineBegin_, written.sliced(lineBegin_));
    lineBegin_ = written.size();
    if (written.size() >= ChunkSize)
        moveOver();
}

void OutputLinesWriter::moveOver() {
    // Only ended lines: a line is whole or not there.
    lines_.bytes_.append(bytes().data(), lineBegin_);
    clear();
    lineBegin_ = 0;
}

OutputLines OutputLinesWriter::take() {
    moveOver();
    return std::move(lines_);
}

} // namespace kavro::ui
