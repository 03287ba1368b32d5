// SPDX-License-Identifier: GPL-3.0-or-later
// The files beside the archives: read with a bound, changed by the save routine every file goes
// through.
#include "sidefiles/side_file.h"

#include "platform/bounded_read.h"

#include <QDir>
#include <QFileInfo>
#include <QStringDecoder>

namespace kavro {

// A link whose target is gone does not exist for QFileInfo, yet it is no missing file: it goes on
// to readRegularFile instead of being reported as Missing, which callers take for an empty file.
SideFileRead readSideFile(const QString& path, qint64 limit) {
    SideFileRead read;
    if (!QFileInfo(path).exists() && !QFileInfo(path).isSymLink()) {
        read.Missing = true;
        return read;
    }
    BoundedRead bounded = readRegularFile(path, limit);
    read.Bytes = std::move(bounded.Bytes);
    read.Refusal = std::move(bounded.Refusal);
    return read;
}

QString readSideFileLines(const QByteArray& bytes, QLatin1String header, const SideFileLine& take,
                          SideFileText encoding) {
    const auto refused = [](int line, const QString& why) {
        return QStringLiteral("ред %1: ").arg(line) + why;
    };
    if (bytes.isEmpty())
        return {};
    QString text;
    if (encoding == SideFileText::Latin1) {
        text = QString::fromLatin1(bytes);
    } else {
        // The decoder converts only when its result is assigned to the text, so hasError has to be
        // asked after that line.
        QStringDecoder decoder(QStringDecoder::Utf8);
        text = decoder(bytes);
        if (decoder.hasError())
            return refused(1, QStringLiteral("файлът не е в UTF-8"));
    }
    QStringList lines = text.split(u'\n');
    // A text ending in LF leaves one empty piece after the split, and just that one goes. Blank
    // lines before it stay, so they keep their numbers and reach `take`.
    if (lines.last().isEmpty())
        lines.removeLast();
    for (qsizetype i = 0; i < lines.size(); ++i) {
        QString line = lines[i];
        if (line.endsWith(u'\r'))
            line.chop(1);
        const int number = int(i) + 1;
        if (i == 0) {
            if (line != header)
                return refused(number, QStringLiteral("заглавието не е „%1“").arg(header));
            continue;
        }
        if (QString why = take(number, line); !why.isEmpty())
            return refused(number, why);
    }
    return {};
}

SaveResult SaveSideFileChange(const QString& path, qint64 limit, const SideFileChange& change) {
    // The reader refuses a file past `limit`: such a file is never written, so every later read and
    // save still works.
    return SaveFileChange(path, limit, [&](const QByteArray& current, QByteArray& next) {
        const QString declined = change(current, next);
        // A reason from `change` comes first, and the size of `next` then no longer matters. A
        // result of exactly `limit` bytes still passes.
        if (!declined.isEmpty() || next.size() <= limit)
            return declined;
        return QStringLiteral("файлът ") + QDir::toNativeSeparators(path) + QStringLiteral(" би станал ") +
               QString::number(next.size()) + QStringLiteral(" байта, над допустимите ") +
               QString::number(limit) + QStringLiteral("; не е променен");
    });
}

// The digit bound is checked before the conversion: up to 18 digits fit a qint64, so a caller
// within that cannot overflow it. Leading zeros count as digits, and an empty field is refused,
// not read as 0.
std::optional<qint64> sideFileNumber(QStringView text, qsizetype mostDigits, qint64 lowest, qint64 highest) {
    if (text.isEmpty() || text.size() > mostDigits)
        return std::nullopt;
    // Compared with 0 to 9 directly, since Unicode has digits of other scripts.
    for (QChar c : text)
        if (c < u'0' || c > u'9')
            return std::nullopt;
    const qint64 value = text.toLongLong();
    if (value < lowest || value > highest)
        return std::nullopt;
    return value;
}

} // namespace kavro
