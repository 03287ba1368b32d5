// SPDX-License-Identifier: GPL-3.0-or-later
// Unpacks a response body sent with "Content-Encoding: gzip" or "deflate" as its bytes come, never to
// more than a limit, so that a small answer that unpacks to gigabytes costs no more than the limit.
#pragma once

#include <QByteArray>
#include <QByteArrayView>

#include <memory>

namespace kavro {

class BodyUnpacker {
public:
    enum class Step { Going, TooLarge, Damaged };

    // Nothing where the encoding is none of the two.
    static std::unique_ptr<BodyUnpacker> forEncoding(QByteArrayView encoding, qint64 limit);
    ~BodyUnpacker();
    BodyUnpacker(const BodyUnpacker&) = delete;
    BodyUnpacker& operator=(const BodyUnpacker&) = delete;

    // Appends what `packed` unpacks to onto `body`: TooLarge the moment `body` passes the limit.
    Step feed(QByteArrayView packed, QByteArray& body);
    // Whether the packed stream came to its end.
    bool ended() const { return ended_; }

private:
    BodyUnpacker(bool deflate, qint64 limit);
    bool restart(bool raw);

    struct Stream;
    std::unique_ptr<Stream> stream_;
    bool deflate_;
    bool sniffed_ = false; // whether the start of a "deflate" body was looked at
    bool ended_ = false;
    qint64 limit_;
};

} // namespace kavro
