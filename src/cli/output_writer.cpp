// SPDX-License-Identifier: GPL-3.0-or-later
// A stream with no device (a string, as in the tests) or another encoding gets the text through the
// stream itself; the chunks are then only few.
#include "cli/output_writer.h"

#include "platform/descriptor_write.h"

#include <QFileDevice>

namespace kavro::cli {

namespace {

// Large enough that the writes cost little, small enough to stay in the cache.
constexpr qsizetype ChunkSize = 64 * 1024;

} // namespace

OutputWriter::OutputWriter(QTextStream& out) : out_(out) {
    out_.flush();
    reserve(ChunkSize + 4096);
}

void OutputWriter::lineEnded() {
    if (bytes().size() >= ChunkSize)
        writeOut();
}

void OutputWriter::writeOut() {
    const QByteArrayView chunk = bytes();
    if (chunk.isEmpty() || failed_) {
        clear();
        return;
    }
    QIODevice* device = out_.device();
    auto* file = qobject_cast<QFileDevice*>(device);
    if (file && file->handle() >= 0 && out_.encoding() == QStringConverter::Utf8) {
        // Straight from this buffer to the file: through the device, the bytes would be copied into its
        // buffer and the C library's in turn. What those hold already goes first.
        failed_ = !file->flush() || !WriteAll(file->handle(), chunk.data(), chunk.size());
    } else if (device && out_.encoding() == QStringConverter::Utf8) {
        failed_ = device->write(chunk.data(), chunk.size()) != chunk.size();
    } else {
        out_ << QString::fromUtf8(chunk);
    }
    clear();
}

bool OutputWriter::finish() {
    writeOut();
    out_.flush();
    // The stream flushes a file only when it has text of its own to write.
    if (auto* file = qobject_cast<QFileDevice*>(out_.device()); file && !file->flush())
        failed_ = true;
    return !failed_ && out_.status() == QTextStream::Ok;
}

} // namespace kavro::cli
