// SPDX-License-Identifier: GPL-3.0-or-later
// Pieces of text made once per index and copied thereafter: a report lists the same drawing on many
// rows, and copying its bytes costs far less than writing its numbers again.
#pragma once

#include "base/utf8_text.h"

#include <memory>
#include <vector>

namespace kavro {

// Each piece is kept in a block of its own, `Block` bytes, and copied as the whole block: a copy of a
// fixed size is a few moves with no call, where a copy of each piece's own size was most of a long
// report's time. A piece longer than a block is made again each time it is written.
template <qsizetype Block> class PieceCache {
    static_assert(Block > 0 && Block <= 255);

public:
    // The blocks are only address space until pieces are made in them.
    explicit PieceCache(qsizetype count)
        : sizes_(size_t(count), 0), blocks_(new char[size_t(count * Block)]) {}

    // Writes the piece of `index`, made by `make(Utf8Text&)` the first time; a piece is never empty.
    template <typename Make> void write(Utf8Text& out, qsizetype index, Make make) {
        char* const block = blocks_.get() + index * Block;
        quint8& size = sizes_[size_t(index)];
        if (size == 0) {
            made_.clear();
            make(made_);
            const QByteArrayView piece = made_.bytes();
            if (piece.size() > Block) {
                out.text(piece);
                return;
            }
            std::memcpy(block, piece.data(), size_t(piece.size()));
            size = quint8(piece.size());
        }
        out.block<Block>(block, size);
    }

    // Asks for the block of `index` ahead of its write: a long report lists pieces far apart in memory,
    // and waiting for each was most of its time.
    void prefetch(qsizetype index) const {
        const char* const block = blocks_.get() + index * Block;
        for (qsizetype line = 0; line < Block; line += 64)
            __builtin_prefetch(block + line);
    }

private:
    std::vector<quint8> sizes_; // 0 until made
    std::unique_ptr<char[]> blocks_;
    Utf8Text made_;
};

} // namespace kavro
