// SPDX-License-Identifier: GPL-3.0-or-later
// Zip archives of one entry written field by field, so a test can make any field lie, and the hostile
// Word documents built from them that the tests and the fuzz seeds share.
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <zlib.h>

#include <utility>

namespace kavro::test {

struct ZipPart {
    QByteArray Name = "word/document.xml";
    QByteArray Data; // as stored in the archive: packed for a packed method
    quint16 Method = 0;
    quint16 Flags = 0;
    quint32 Crc = 0;
    quint32 Unpacked = 0;
};

inline void putLe(QByteArray& bytes, quint32 value, int size) {
    for (int i = 0; i < size; ++i)
        bytes.append(char(value >> (8 * i) & 0xFF));
}

inline QByteArray zipOf(const ZipPart& part) {
    QByteArray local;
    putLe(local, 0x04034b50, 4);
    for (quint32 field : {20u, quint32(part.Flags), quint32(part.Method), 0u, 0u})
        putLe(local, field, 2);
    for (quint32 field : {part.Crc, quint32(part.Data.size()), part.Unpacked})
        putLe(local, field, 4);
    putLe(local, quint32(part.Name.size()), 2);
    putLe(local, 0, 2);
    local += part.Name + part.Data;

    QByteArray central;
    putLe(central, 0x02014b50, 4);
    for (quint32 field : {20u, 20u, quint32(part.Flags), quint32(part.Method), 0u, 0u})
        putLe(central, field, 2);
    for (quint32 field : {part.Crc, quint32(part.Data.size()), part.Unpacked})
        putLe(central, field, 4);
    for (quint32 field : {quint32(part.Name.size()), 0u, 0u, 0u, 0u})
        putLe(central, field, 2);
    putLe(central, 0, 4);
    putLe(central, 0, 4); // the local header is at the start
    central += part.Name;

    QByteArray end;
    putLe(end, 0x06054b50, 4);
    for (quint32 field : {0u, 0u, 1u, 1u})
        putLe(end, field, 2);
    putLe(end, quint32(central.size()), 4);
    putLe(end, quint32(local.size()), 4);
    putLe(end, 0, 2);
    return local + central + end;
}

inline quint32 crcOf(const QByteArray& bytes) {
    return quint32(crc32(0, reinterpret_cast<const Bytef*>(bytes.constData()), uInt(bytes.size())));
}

// Deflated at the highest level; `windowBits` tells the framing, as zlib takes it.
inline QByteArray packed(const QByteArray& bytes, int windowBits) {
    z_stream stream{};
    deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, windowBits, 9, Z_DEFAULT_STRATEGY);
    QByteArray out(qsizetype(deflateBound(&stream, uLong(bytes.size()))), Qt::Uninitialized);
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.constData()));
    stream.avail_in = uInt(bytes.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = uInt(out.size());
    deflate(&stream, Z_FINISH);
    out.truncate(qsizetype(stream.total_out));
    deflateEnd(&stream);
    return out;
}

// Raw deflate, as zip stores it.
inline QByteArray deflated(const QByteArray& bytes) { return packed(bytes, -MAX_WBITS); }

// A gzip stream, as a web server sends it.
inline QByteArray gzipped(const QByteArray& bytes) { return packed(bytes, MAX_WBITS + 16); }

inline ZipPart storedPart(const QByteArray& bytes) {
    return {"word/document.xml", bytes, 0, 0, crcOf(bytes), quint32(bytes.size())};
}

inline ZipPart deflatedPart(const QByteArray& bytes) {
    return {"word/document.xml", deflated(bytes), 8, 0, crcOf(bytes), quint32(bytes.size())};
}

// A Word body around `inner`, which is the markup inside <w:body>.
inline QByteArray wordXml(const QByteArray& inner, const QByteArray& prolog = {}) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>" + prolog +
           "<w:document xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\"><w:body>" +
           inner + "</w:body></w:document>";
}

inline QByteArray paragraph(const QByteArray& text) {
    return "<w:p><w:r><w:t>" + text + "</w:t></w:r></w:p>";
}

// `count` elements, each inside the one before.
inline QByteArray nested(int count) {
    return QByteArray("<w:r>").repeated(count) + QByteArray("</w:r>").repeated(count);
}

const QByteArray TwoResultParagraphs = paragraph("1-1,2,3,4,5,6") + paragraph("2-7,8,9,10,11,12");

struct HostileFile {
    const char* Name;
    QByteArray Bytes;
    QString Reason; // the refusal that names what is wrong with it
};

// Word documents that must be refused before much is read; each lies or overreaches in one way.
inline QList<HostileFile> hostileWordDocuments() {
    const QByteArray body = wordXml(TwoResultParagraphs.repeated(40));
    const QByteArray whole = zipOf(deflatedPart(body));

    // The method is refused before the bytes are looked at; these are cut short as the bzip2 stream
    // of a damaged download would be, with the archive around them whole.
    ZipPart bzip2 = storedPart(body.left(40));
    bzip2.Method = 12;
    bzip2.Unpacked = quint32(body.size());
    ZipPart lzma = bzip2;
    lzma.Method = 14;
    ZipPart encrypted = deflatedPart(body);
    encrypted.Flags = 1;
    ZipPart otherName = deflatedPart(body);
    otherName.Name = "word/document2.xml";
    ZipPart huge = deflatedPart(body);
    huge.Unpacked = 65u * 1024 * 1024;
    const ZipPart bomb = deflatedPart(QByteArray(32 * 1024 * 1024, '0'));
    ZipPart understated = bomb; // says it is small: unpacking stops at what it says
    understated.Unpacked = 4096;
    ZipPart badCrc = deflatedPart(body);
    badCrc.Crc ^= 1;
    QByteArray laughs = "<!DOCTYPE w:document [<!ENTITY a \"aaaaaaaaaa\">";
    for (char c = 'b'; c <= 'j'; ++c)
        laughs += "<!ENTITY " + QByteArray(1, c) + " \"" +
                  ("&" + QByteArray(1, char(c - 1)) + ";").repeated(10) + "\">";
    laughs += "]>";
    QByteArray crowded = "<w:p";
    for (int i = 0; i < 200; ++i)
        crowded += " a" + QByteArray::number(i) + "=\"\"";
    crowded += "/>";

    const QString damaged = QStringLiteral("файлът е повреден");
    return {
        {"bzip2 entry cut short", zipOf(bzip2), QStringLiteral("компресия bzip2 не се поддържа")},
        {"lzma entry", zipOf(lzma), QStringLiteral("компресия с метод 14 не се поддържа")},
        {"encrypted entry", zipOf(encrypted), QStringLiteral("word/document.xml е шифрован")},
        {"no document.xml", zipOf(otherName),
         QStringLiteral("не е документ на Word (няма word/document.xml)")},
        {"truncated zip", whole.left(whole.size() / 2), damaged},
        {"declared over 64 MB", zipOf(huge), QStringLiteral("word/document.xml е твърде голям (над 64 MB)")},
        {"zip bomb", zipOf(bomb),
         QStringLiteral("word/document.xml е компресиран над 1000 пъти: прилича на zip бомба")},
        {"understated size", zipOf(understated), damaged},
        {"bad checksum", zipOf(badCrc), damaged},
        {"deep XML", zipOf(deflatedPart(wordXml(nested(300)))),
         QStringLiteral("word/document.xml: XML е вложен на повече от 256 нива")},
        {"entity declarations", zipOf(deflatedPart(wordXml(paragraph("&j;"), laughs))),
         QStringLiteral("word/document.xml: съдържа декларации (DTD), които не се четат")},
        {"crowded element", zipOf(deflatedPart(wordXml(crowded))),
         QStringLiteral("word/document.xml: елемент на XML има повече от 128 атрибута")},
    };
}

// Text files that must be refused: a line of a million numbers, NULs behind a UTF-8 mark.
inline QList<HostileFile> hostileTextFiles() {
    return {
        {"a line of a million numbers", "1-" + QByteArray("1,").repeated(1000000) + "\n",
         QStringLiteral("не съдържа резултати от тиражи")},
        {"NULs",
         "\xEF\xBB\xBF"
         "1-1,2,3,4,5,6\n" +
             QByteArray(64, '\0'),
         QStringLiteral("не е текстов файл")},
    };
}

} // namespace kavro::test
