// SPDX-License-Identifier: GPL-3.0-or-later
// Fetches one address at a time over HTTP(S), bounded in time and size, each answer and all of them
// together, redirected only to the same scheme, host and port, with no cookies kept: what the update may
// ask of a web site.
#pragma once

#include <QByteArray>
#include <QNetworkAccessManager>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>

class QNetworkReply;

namespace kavro {

struct FetchLimits {
    int TimeoutMs = 20000;              // per request, from asking to the last byte
    qint64 MaxBytes = 16 * 1024 * 1024; // per response, unpacked
    // What one budget (the update of a game) may ask for in all: the bytes of every response,
    // unpacked, and the requests, redirects included.
    qint64 BudgetBytes = 64 * 1024 * 1024;
    int BudgetRequests = 200;
};

struct Fetched {
    QByteArray Body;
    QString ContentType;
    int Status = 0;            // the HTTP status, 0 where none came
    QString Error;             // why there is no usable answer; empty when there is
    bool NoConnection = false; // no network, unknown host, nothing listening: the site cannot be had
    bool Cancelled = false;

    bool ok() const { return Error.isEmpty(); }
};

class PageFetcher : public QObject {
    Q_OBJECT
public:
    explicit PageFetcher(FetchLimits limits = {}, QObject* parent = nullptr);

    // Waits for the answer, the event loop running meanwhile. An answer other than 2xx is an error.
    Fetched fetch(const QUrl& address);

    // Starts a budget afresh: the fetches from here on share one budget of the limits.
    void startBudget();

    // Aborts the request under way, and every later one, as cancelled.
    void cancel();
    bool cancelled() const { return cancelled_; }

private:
    FetchLimits limits_;
    QNetworkAccessManager manager_;
    QPointer<QNetworkReply> current_;
    bool cancelled_ = false;
    qint64 bytesLeft_ = 0;
    int requestsLeft_ = 0;
};

} // namespace kavro
