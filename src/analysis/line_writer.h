// Lines of text built as UTF-8 bytes and handed on one at a time: kavro-cli writes them out in large
// chunks, the window collects them as strings. A report may run to a few hundred thousand lines.
#pragma once

#include <QByteArrayView>
#include <QStringList>
#include <QStringView>

#include <string>

namespace kavro {

class LineWriter {
public:
    virtual ~LineWriter() = default;

    void text(QByteArrayView utf8) { bytes_.append(utf8.data(), size_t(utf8.size())); }
    void text(QStringView text);
    void text(char c) { bytes_.push_back(c); }
    // Plain decimal, right-aligned in `width` columns (wider values push on).
    void decimal(quint32 value, qsizetype width = 0);
    void endLine() {
        bytes_.push_back('\n');
        lineEnded();
    }

protected:
    // Called after each line's '\n'; may take any part of the bytes gathered so far.
    virtual void lineEnded() = 0;

    std::string bytes_;
};

// The lines as the window shows them, without their ends.
class LineCollector final : public LineWriter {
public:
    QStringList take() { return std::move(lines_); }

private:
    void lineEnded() override;

    QStringList lines_;
};

// How many columns a UTF-8 text takes, one for each character.
qsizetype textWidth(QByteArrayView utf8);

} // namespace kavro
