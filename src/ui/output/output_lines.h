// SPDX-License-Identifier: GPL-3.0-or-later
// The lines of a report as the output area holds them: their UTF-8 bytes one after another, each
// ended by '\n', and where each line begins. A line becomes a string only when it is drawn or copied.
#pragma once

#include "base/line_writer.h"
#include "ui/output/page_buffer.h"

#include <QByteArrayView>
#include <QString>
#include <QStringList>

#include <functional>
#include <type_traits>

namespace kavro::ui {

class OutputLines {
public:
    OutputLines() = default;
    // Lines given as strings, as most commands make them.
    OutputLines(const QStringList& lines); // NOLINT: implicit, a list of lines is output as it is

    qsizetype size() const { return starts_.size() / qsizetype(sizeof(quint32)); }
    bool isEmpty() const { return starts_.isEmpty(); }
    QByteArrayView utf8(qsizetype line) const {
        const qsizetype begin = start(line);
        const qsizetype end = line + 1 < size() ? start(line + 1) : bytes_.size();
        return bytes().sliced(begin, end - begin - 1);
    }
    QString line(qsizetype line) const { return QString::fromUtf8(utf8(line)); }
    // The characters of the longest line.
    qsizetype widest() const { return widest_; }
    // All lines, each ended by '\n'.
    QByteArrayView bytes() const { return {bytes_.data(), bytes_.size()}; }
    // All lines joined by line breaks, as a text box would give them.
    QString text() const { return QString::fromUtf8(bytes_.isEmpty() ? bytes() : bytes().chopped(1)); }

    void append(QStringView line);

private:
    friend class OutputLinesWriter;
    // Records the line that ends at the end of `bytes_` and began at `begin`.
    void lineAdded(qsizetype begin, QByteArrayView utf8);
    qsizetype start(qsizetype line) const {
        quint32 at;
        std::memcpy(&at, starts_.data() + line * qsizetype(sizeof at), sizeof at);
        return at;
    }

    PageBuffer bytes_;
    PageBuffer starts_; // quint32 offsets into bytes_
    qsizetype widest_ = 0;
};

// Collects written lines into OutputLines: the bytes move over in large chunks, so the lines are never
// strings of their own.
class OutputLinesWriter final : public LineWriter {
public:
    OutputLinesWriter();
    OutputLines take();

private:
    void lineEnded() override;
    void moveOver();

    OutputLines lines_;
    qsizetype lineBegin_ = 0; // in bytes(), where the line being written begins
};

// What `write(LineWriter&, arguments...)` writes, as the output area's lines.
template <typename... Arguments>
OutputLines writtenLines(void (*write)(LineWriter&, Arguments...),
                         std::type_identity_t<Arguments>... arguments) {
    OutputLinesWriter lines;
    write(lines, arguments...);
    return lines.take();
}

// The CSV form of a shown table, made only when the user saves it.
using CsvSource = std::function<OutputLines()>;

// Where the analysis commands send what they show: the lines, and where the result is a table, its CSV.
struct AnalysisOutput {
    std::function<void(OutputLines)> show;
    std::function<void(CsvSource)> offerCsv; // an empty source: the shown lines have no CSV form

    void operator()(OutputLines lines, CsvSource csv = {}) const {
        show(std::move(lines));
        if (offerCsv)
            offerCsv(std::move(csv));
    }
};

} // namespace kavro::ui
