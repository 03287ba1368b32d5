// SPDX-License-Identifier: GPL-3.0-or-later
// Lines of UTF-8 text handed on one at a time: kavro-cli writes them out in large chunks, the window
// collects them as strings.
#pragma once

#include "base/utf8_text.h"

#include <QStringList>

#include <type_traits>

namespace kavro {

class LineWriter : public Utf8Text {
public:
    virtual ~LineWriter() = default;

    void endLine() {
        text('\n');
        lineEnded();
    }

protected:
    // Called after each line's '\n'; may take any part of the bytes gathered so far.
    virtual void lineEnded() = 0;
};

// The lines as the window shows them, without their ends.
class LineCollector final : public LineWriter {
public:
    QStringList take() { return std::move(lines_); }

private:
    void lineEnded() override;

    QStringList lines_;
};

// Counts the bytes of the lines written, keeping none of them.
class LineByteCounter final : public LineWriter {
public:
    qint64 total() const { return total_ + bytes().size(); }

private:
    void lineEnded() override {
        total_ += bytes().size();
        clear();
    }

    qint64 total_ = 0;
};

// What `write(LineWriter&, arguments...)` writes, as lines.
template <typename... Arguments>
QStringList collectLines(void (*write)(LineWriter&, Arguments...),
                         std::type_identity_t<Arguments>... arguments) {
    LineCollector lines;
    write(lines, arguments...);
    return lines.take();
}

} // namespace kavro
