// SPDX-License-Identifier: GPL-3.0-or-later
// kavro-cli's standard output for reports of many lines: the lines go out as UTF-8 in large chunks,
// straight to the stream's device, without a string per line or a conversion from UTF-16.
#pragma once

#include "base/line_writer.h"

#include <QTextStream>

namespace kavro::cli {

class OutputWriter final : public LineWriter {
public:
    // What `out` already holds is written first.
    explicit OutputWriter(QTextStream& out);

    // Writes what is left; false when any of the output could not be written.
    bool finish();

private:
    void lineEnded() override;
    void writeOut();

    QTextStream& out_;
    bool failed_ = false;
};

} // namespace kavro::cli
