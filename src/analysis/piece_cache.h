// Pieces of text made once per index and copied thereafter: a report lists the same drawing on many
// rows, and copying its bytes costs far less than writing its numbers again.
#pragma once

#include "archive/utf8_text.h"

#include <vector>

namespace kavro {

class PieceCache {
public:
    // Room for `count` pieces of up to `mostBytes` each is taken at once: memory is touched only as
    // pieces are made, and the buffer is never copied to grow (a copy touches every page again).
    PieceCache(qsizetype count, qsizetype mostBytes) : spans_(size_t(count)) { made_.reserve(count * mostBytes); }

    // Writes the piece of `index`, made by `make(Utf8Text&)` the first time; a piece is never empty.
    template <typename Make> void write(Utf8Text& out, qsizetype index, Make make) {
        Span& span = spans_[size_t(index)];
        if (span.size == 0) {
            span.start = made_.bytes().size();
            make(made_);
            span.size = made_.bytes().size() - span.start;
        }
        out.text(made_.bytes().sliced(span.start, span.size));
    }

private:
    struct Span {
        qsizetype start = 0;
        qsizetype size = 0; // 0 until made
    };

    std::vector<Span> spans_;
    Utf8Text made_;
};

} // namespace kavro
