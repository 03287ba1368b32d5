// SPDX-License-Identifier: GPL-3.0-or-later
// A small HTTP server on 127.0.0.1 for the tests of the update: set answers per path, in its own thread
// so that a test may block (a process, a nested event loop) while it serves.
#pragma once

#include <QAtomicInteger>
#include <QByteArray>
#include <QHostAddress>
#include <QMetaObject>
#include <QMutex>
#include <QStringList>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>
#include <QTimer>
#include <QUrl>

#include <algorithm>
#include <initializer_list>
#include <map>
#include <memory>

namespace kavro::test {

struct HttpAnswer {
    HttpAnswer(int status = 200, QByteArray body = {}, QByteArray type = "text/html; charset=utf-8")
        : Status(status), Body(std::move(body)), ContentType(std::move(type)) {}

    int Status;
    QByteArray Body;
    QByteArray ContentType;
    QByteArray Location;   // for a redirect
    QByteArray Encoding;   // Content-Encoding, for a packed body
    bool Silent = false;   // never answers
    bool NoLength = false; // no Content-Length: the body ends with the connection
    qint64 Stream = 0;     // a chunked body of this many bytes after Body, written as the reader takes it
};

inline HttpAnswer silentAnswer() {
    HttpAnswer answer;
    answer.Silent = true;
    return answer;
}

inline HttpAnswer answerWithoutLength(QByteArray body) {
    HttpAnswer answer(200, std::move(body), "text/plain");
    answer.NoLength = true;
    return answer;
}

// A chunked answer of `bytes` bytes that has no end a reader could wait for.
inline HttpAnswer endlessAnswer(qint64 bytes) {
    HttpAnswer answer(200, {}, "text/plain");
    answer.Stream = bytes;
    return answer;
}

inline HttpAnswer packedAnswer(QByteArray gzip) {
    HttpAnswer answer(200, std::move(gzip), "text/plain");
    answer.Encoding = "gzip";
    return answer;
}

inline HttpAnswer redirectTo(QByteArray location) {
    HttpAnswer answer(302);
    answer.Location = std::move(location);
    return answer;
}

class LocalHttpServer {
public:
    LocalHttpServer() {
        context_ = new QObject;
        context_->moveToThread(&thread_);
        thread_.start();
        QMetaObject::invokeMethod(
            context_,
            [this] {
                server_ = new QTcpServer(context_);
                server_->listen(QHostAddress::LocalHost, 0);
                port_ = server_->serverPort();
                QObject::connect(server_, &QTcpServer::newConnection, context_, [this] {
                    while (QTcpSocket* socket = server_->nextPendingConnection())
                        serve(socket);
                });
            },
            Qt::BlockingQueuedConnection);
    }
    ~LocalHttpServer() {
        QMetaObject::invokeMethod(
            context_, [this] { delete context_; }, Qt::BlockingQueuedConnection);
        thread_.quit();
        thread_.wait();
    }
    LocalHttpServer(const LocalHttpServer&) = delete;
    LocalHttpServer& operator=(const LocalHttpServer&) = delete;

    QUrl url() const { return QUrl(QStringLiteral("http://127.0.0.1:%1").arg(port_)); }
    quint16 port() const { return port_; }

    void set(const QString& path, const HttpAnswer& answer) {
        QMutexLocker lock(&mutex_);
        answers_[path] = answer;
    }
    // The paths asked for, in order.
    QStringList requested() const {
        QMutexLocker lock(&mutex_);
        return requested_;
    }
    // The request lines and headers of every request, in order.
    QList<QByteArray> requestHeads() const {
        QMutexLocker lock(&mutex_);
        return heads_;
    }
    // The bytes of streamed bodies handed to the system so far.
    qint64 streamed() const { return streamed_.loadRelaxed(); }

private:
    void serve(QTcpSocket* socket) {
        auto* request = new QByteArray;
        QObject::connect(socket, &QObject::destroyed, [request] { delete request; });
        QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket, request] {
            *request += socket->readAll();
            if (!request->contains("\r\n\r\n") || request->isEmpty())
                return;
            const QByteArray asked = request->left(request->indexOf("\r\n\r\n"));
            const QList<QByteArray> words = request->left(request->indexOf("\r\n")).split(' ');
            request->clear();
            const QString path = QString::fromLatin1(words.value(1));
            HttpAnswer answer{404, QByteArray("<html><body>Няма такава страница</body></html>")};
            {
                QMutexLocker lock(&mutex_);
                requested_ << path;
                heads_ << asked;
                if (const auto found = answers_.find(path); found != answers_.end())
                    answer = found->second;
            }
            if (answer.Silent)
                return;
            QByteArray head = "HTTP/1.1 " + QByteArray::number(answer.Status) +
                              " X\r\nContent-Type: " + answer.ContentType + "\r\nConnection: close\r\n";
            if (answer.Stream > 0)
                head += "Transfer-Encoding: chunked\r\n";
            else if (!answer.NoLength)
                head += "Content-Length: " + QByteArray::number(answer.Body.size()) + "\r\n";
            if (!answer.Location.isEmpty())
                head += "Location: " + answer.Location + "\r\n";
            if (!answer.Encoding.isEmpty())
                head += "Content-Encoding: " + answer.Encoding + "\r\n";
            if (answer.Stream > 0) {
                socket->write(head + "\r\n");
                stream(socket, answer.Stream);
                return;
            }
            socket->write(head + "\r\n" + answer.Body);
            socket->disconnectFromHost();
        });
    }

    // Chunks of 64 KB, a few at a time: as many as the reader takes, and no more.
    void stream(QTcpSocket* socket, qint64 bytes) {
        auto left = std::make_shared<qint64>(bytes);
        const auto more = [socket, left] {
            constexpr qint64 Chunk = 64 * 1024;
            while (*left > 0 && socket->bytesToWrite() < 4 * Chunk) {
                const qint64 size = std::min(Chunk, *left);
                socket->write(QByteArray::number(size, 16) + "\r\n" + QByteArray(size, 'x') + "\r\n");
                *left -= size;
            }
            if (*left == 0) {
                socket->write("0\r\n\r\n");
                socket->disconnectFromHost();
                *left = -1;
            }
        };
        QObject::connect(socket, &QTcpSocket::bytesWritten, socket, [this, more](qint64 written) {
            streamed_.fetchAndAddRelaxed(written);
            more();
        });
        more();
    }

    QThread thread_;
    QObject* context_ = nullptr;
    QTcpServer* server_ = nullptr;
    quint16 port_ = 0;
    mutable QMutex mutex_;
    std::map<QString, HttpAnswer> answers_;
    QStringList requested_;
    QList<QByteArray> heads_;
    QAtomicInteger<qint64> streamed_ = 0;
};

// The draw block of a results page: its title and one drawing, a span.ball-white per number in its
// div.tir_numbers.
inline HttpAnswer resultsBlock(const QString& title, std::initializer_list<int> numbers) {
    QString html =
        QStringLiteral("<div class=\"tir_result\">") + title + QStringLiteral("<div class=\"tir_numbers\">");
    for (int number : numbers)
        html += QStringLiteral("<span class=\"ball-white\">%1</span>").arg(number);
    return HttpAnswer(200, (html + QStringLiteral("</div></div>")).toUtf8());
}

// A game's site in brief: its statistics page linking one yearly file ("/f/642_2026.txt"), that file, and
// the latest draw's results page. `site` is the game's part of the addresses: "6x42".
inline void serveSmallSite(LocalHttpServer& server, const QString& site, const QString& fileName,
                           const QByteArray& yearFile, const QString& latestTitle,
                           std::initializer_list<int> latestNumbers) {
    server.set(QStringLiteral("/statistika/") + site,
               HttpAnswer(200, QStringLiteral("<html><body><a href=\"/f/%1\">%2</a></body></html>")
                                   .arg(fileName, fileName.mid(4, 4))
                                   .toUtf8()));
    server.set(QStringLiteral("/f/") + fileName, HttpAnswer(200, yearFile, "text/plain"));
    server.set(QStringLiteral("/results/") + site, resultsBlock(latestTitle, latestNumbers));
}

// A port on 127.0.0.1 where nothing listens.
inline quint16 closedLocalPort() {
    QTcpServer server;
    server.listen(QHostAddress::LocalHost, 0);
    const quint16 port = server.serverPort();
    server.close();
    return port;
}

} // namespace kavro::test
