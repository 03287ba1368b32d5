// SPDX-License-Identifier: GPL-3.0-or-later
// zlib, fed as the bytes come; its output is taken in small pieces and counted as it grows.
#include "update/body_unpacker.h"

#include <zlib.h>

namespace kavro {

struct BodyUnpacker::Stream {
    z_stream Z{};
    bool Open = false;
};

std::unique_ptr<BodyUnpacker> BodyUnpacker::forEncoding(QByteArrayView encoding, qint64 limit) {
    const QByteArray name = encoding.toByteArray().trimmed().toLower();
    if (name == "gzip" || name == "x-gzip")
        return std::unique_ptr<BodyUnpacker>(new BodyUnpacker(false, limit));
    if (name == "deflate")
        return std::unique_ptr<BodyUnpacker>(new BodyUnpacker(true, limit));
    return nullptr;
}

BodyUnpacker::BodyUnpacker(bool deflate, qint64 limit)
    : stream_(std::make_unique<Stream>()), deflate_(deflate), limit_(limit) {}

BodyUnpacker::~BodyUnpacker() {
    if (stream_->Open)
        inflateEnd(&stream_->Z);
}

// A zlib or gzip stream by its header, or raw deflate, which some servers send as "deflate".
bool BodyUnpacker::restart(bool raw) {
    if (stream_->Open)
        inflateEnd(&stream_->Z);
    stream_->Z = z_stream{};
    stream_->Open = inflateInit2(&stream_->Z, raw ? -MAX_WBITS : MAX_WBITS + 32) == Z_OK;
    return stream_->Open;
}

BodyUnpacker::Step BodyUnpacker::feed(QByteArrayView packed, QByteArray& body) {
    if (packed.isEmpty())
        return Step::Going;
    if (!sniffed_) {
        sniffed_ = true;
        // A zlib header: method 8 and a check that makes its two bytes a multiple of 31.
        const auto first = quint8(packed[0]);
        const bool zlibHeader =
            packed.size() >= 2 && (first & 0x0f) == 8 && ((first << 8) | quint8(packed[1])) % 31 == 0;
        if (!restart(deflate_ && !zlibHeader))
            return Step::Damaged;
    }
    if (!stream_->Open)
        return Step::Damaged;
    z_stream& z = stream_->Z;
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(packed.data()));
    z.avail_in = uInt(packed.size());
    char piece[64 * 1024];
    while (z.avail_in > 0 || !ended_) {
        if (ended_) {
            // Another gzip member after the first.
            if (inflateReset(&z) != Z_OK)
                return Step::Damaged;
            ended_ = false;
        }
        z.next_out = reinterpret_cast<Bytef*>(piece);
        z.avail_out = sizeof piece;
        const int result = inflate(&z, Z_NO_FLUSH);
        const qsizetype made = qsizetype(sizeof piece - z.avail_out);
        if (body.size() + made > limit_) {
            body.append(piece, qsizetype(limit_ - body.size() + 1));
            return Step::TooLarge;
        }
        body.append(piece, made);
        if (result == Z_STREAM_END)
            ended_ = true;
        else if (result == Z_BUF_ERROR || (result == Z_OK && made == 0 && z.avail_in == 0))
            break; // wants more input
        else if (result != Z_OK)
            return Step::Damaged;
        if (ended_ && z.avail_in == 0)
            break;
    }
    return Step::Going;
}

} // namespace kavro
