// SPDX-License-Identifier: GPL-3.0-or-later
// A zip reader for one entry: the end record, the central directory, the local header, then raw
// deflate with zlib into a buffer of the declared size.
#include "exchange/zip_entry.h"

#include <zlib.h>

#include <algorithm>

namespace kavro {

namespace {

constexpr quint32 EndSignature = 0x06054b50;
constexpr quint32 CentralSignature = 0x02014b50;
constexpr quint32 LocalSignature = 0x04034b50;
constexpr qsizetype EndSize = 22;
constexpr qsizetype CentralSize = 46;
constexpr qsizetype LocalSize = 30;
constexpr qsizetype LongestComment = 0xFFFF;

constexpr quint16 Stored = 0;
constexpr quint16 Deflated = 8;
constexpr quint16 Bzip2 = 12;
constexpr quint16 EncryptedFlag = 0x0001;
constexpr quint16 StrongEncryptionFlag = 0x0040;
constexpr quint16 AesMethod = 99; // WinZip's AES encryption, told by its method number

QString damaged() { return QStringLiteral("файлът е повреден"); }

// Little-endian fields at a position the caller has checked lies within the bytes.
quint16 le16(QByteArrayView bytes, qsizetype at) {
    return quint16(quint8(bytes[at]) | quint8(bytes[at + 1]) << 8);
}

quint32 le32(QByteArrayView bytes, qsizetype at) {
    return quint32(le16(bytes, at)) | quint32(le16(bytes, at + 2)) << 16;
}

// The end of central directory record: the last signature whose comment fits in what follows it (bytes
// after the comment are tolerated, as other readers do).
qsizetype findEnd(QByteArrayView zip) {
    if (zip.size() < EndSize)
        return -1;
    const qsizetype lowest = std::max<qsizetype>(0, zip.size() - EndSize - LongestComment);
    for (qsizetype at = zip.size() - EndSize; at >= lowest; --at) {
        if (le32(zip, at) == EndSignature && at + EndSize + le16(zip, at + 20) <= zip.size())
            return at;
    }
    return -1;
}

struct DirectoryEntry {
    quint16 Flags = 0;
    quint16 Method = 0;
    quint32 Crc = 0;
    qint64 Packed = 0;
    qint64 Unpacked = 0;
    qint64 LocalOffset = 0;
};

QString methodRefusal(quint16 method) {
    if (method == Bzip2)
        return QStringLiteral("компресия bzip2 не се поддържа");
    return QStringLiteral("компресия с метод %1 не се поддържа").arg(method);
}

// Inflates `packed` into exactly `unpacked` bytes; anything else is a damaged entry.
bool inflateExactly(QByteArrayView packed, QByteArray& out, qint64 unpacked) {
    out = QByteArray(qsizetype(unpacked), Qt::Uninitialized);
    z_stream stream{};
    if (inflateInit2(&stream, -MAX_WBITS) != Z_OK)
        return false;
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(packed.data()));
    stream.avail_in = uInt(packed.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = uInt(out.size());
    // One call with all the input and all the room: zlib either ends the stream, or stops for lack of
    // input or room, or finds the data bad; each is final, so no loop can spin.
    const int status = inflate(&stream, Z_FINISH);
    const bool whole = status == Z_STREAM_END && stream.avail_out == 0;
    inflateEnd(&stream);
    return whole;
}

} // namespace

ZipEntry readZipEntry(QByteArrayView zip, QByteArrayView name, qint64 largest) {
    ZipEntry result;
    const qsizetype end = findEnd(zip);
    if (end < 0) {
        result.Refusal = damaged();
        return result;
    }
    const quint16 entryCount = le16(zip, end + 10);
    const qint64 directorySize = le32(zip, end + 12);
    const qint64 directoryOffset = le32(zip, end + 16);
    if (directoryOffset + directorySize > end) {
        result.Refusal = damaged();
        return result;
    }

    DirectoryEntry entry;
    qint64 at = directoryOffset;
    for (int i = 0; i < entryCount && !result.Found; ++i) {
        if (at + CentralSize > end || le32(zip, at) != CentralSignature) {
            result.Refusal = damaged();
            return result;
        }
        const qsizetype nameLength = le16(zip, at + 28);
        const qsizetype next = at + CentralSize + nameLength + le16(zip, at + 30) + le16(zip, at + 32);
        if (next > end) {
            result.Refusal = damaged();
            return result;
        }
        if (zip.sliced(at + CentralSize, nameLength) == name) {
            result.Found = true;
            entry.Flags = le16(zip, at + 8);
            entry.Method = le16(zip, at + 10);
            entry.Crc = le32(zip, at + 16);
            entry.Packed = le32(zip, at + 20);
            entry.Unpacked = le32(zip, at + 24);
            entry.LocalOffset = le32(zip, at + 42);
        }
        at = next;
    }
    if (!result.Found)
        return result;

    const QString entryName = QString::fromUtf8(name);
    if ((entry.Flags & (EncryptedFlag | StrongEncryptionFlag)) != 0 || entry.Method == AesMethod) {
        result.Refusal = entryName + QStringLiteral(" е шифрован");
        return result;
    }
    if (entry.Method != Stored && entry.Method != Deflated) {
        result.Refusal = methodRefusal(entry.Method);
        return result;
    }
    if (entry.Unpacked > largest) {
        result.Refusal = QStringLiteral("%1 е твърде голям (над %2 MB)").arg(entryName).arg(largest >> 20);
        return result;
    }
    if (entry.Unpacked > entry.Packed * LargestCompressionRatio) {
        result.Refusal = QStringLiteral("%1 е компресиран над %2 пъти: прилича на zip бомба")
                             .arg(entryName)
                             .arg(LargestCompressionRatio);
        return result;
    }

    // The local header repeats name and extra field with lengths of its own; the data follows them.
    const qint64 local = entry.LocalOffset;
    if (local + LocalSize > end || le32(zip, local) != LocalSignature ||
        (le16(zip, local + 6) & (EncryptedFlag | StrongEncryptionFlag)) != 0) {
        result.Refusal = damaged();
        return result;
    }
    const qint64 dataStart = local + LocalSize + le16(zip, local + 26) + le16(zip, local + 28);
    if (dataStart + entry.Packed > end) {
        result.Refusal = damaged();
        return result;
    }
    const QByteArrayView packed = zip.sliced(qsizetype(dataStart), qsizetype(entry.Packed));

    bool whole = false;
    if (entry.Method == Stored) {
        whole = entry.Packed == entry.Unpacked;
        if (whole)
            result.Bytes = packed.toByteArray();
    } else {
        whole = inflateExactly(packed, result.Bytes, entry.Unpacked);
    }
    if (!whole || crc32(0, reinterpret_cast<const Bytef*>(result.Bytes.constData()),
                        uInt(result.Bytes.size())) != entry.Crc) {
        result.Bytes.clear();
        result.Refusal = damaged();
    }
    return result;
}

} // namespace kavro
