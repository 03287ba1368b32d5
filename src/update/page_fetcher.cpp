// The request's bounds are enforced as the bytes come in: a response is dropped the moment it passes
// the size limit, the time limit or a redirect off the host.
#include "update/page_fetcher.h"

#include "archive/counted_words.h"
#include "update/network_errors.h"

#include <QEventLoop>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>

namespace kavro {

namespace {

// 30 as "30", 0.5 as "0,5": a limit is mostly whole.
QString wholeOrTenths(double value) { return decimalComma(value, value == double(qint64(value)) ? 0 : 1); }

// "64 MB", "0,5 MB"
QString megabytes(qint64 bytes) { return wholeOrTenths(double(bytes) / 1048576.0) + QStringLiteral(" MB"); }

} // namespace

PageFetcher::PageFetcher(FetchLimits limits, QObject* parent) : QObject(parent), limits_(limits) {
    manager_.setRedirectPolicy(QNetworkRequest::UserVerifiedRedirectPolicy);
}

void PageFetcher::cancel() {
    cancelled_ = true;
    if (current_)
        current_->abort();
}

Fetched PageFetcher::fetch(const QUrl& address) {
    Fetched fetched;
    const QString where = address.toString();
    if (cancelled_) {
        fetched.Cancelled = true;
        fetched.Error = QStringLiteral("прекъснато");
        return fetched;
    }
    if ((address.scheme() != QLatin1String("http") && address.scheme() != QLatin1String("https")) ||
        address.host().isEmpty()) {
        fetched.Error = QStringLiteral("%1: не е адрес в мрежата").arg(where);
        return fetched;
    }
    QNetworkRequest request(address);
    request.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
    request.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    request.setMaximumRedirectsAllowed(5);
    request.setHeader(QNetworkRequest::UserAgentHeader, QStringLiteral("KAVRO"));
    // Qt would offer every encoding it can unpack, brotli and zstd among them; the answers are small
    // text, taken as sent, with no unpacking at all.
    request.setRawHeader("Accept-Encoding", "identity");

    QNetworkReply* reply = manager_.get(request);
    current_ = reply;
    QString stopped; // why the reply was aborted by this side
    const auto stop = [&](const QString& why) {
        if (stopped.isEmpty())
            stopped = why;
        reply->abort();
    };
    connect(reply, &QNetworkReply::redirected, reply, [&, reply](const QUrl& to) {
        const QUrl target = reply->url().resolved(to);
        // The same origin only: scheme, host and port.
        if (target.scheme() == address.scheme() && target.host() == address.host() &&
            target.port(address.scheme() == QLatin1String("https") ? 443 : 80) ==
                address.port(address.scheme() == QLatin1String("https") ? 443 : 80))
            emit reply->redirectAllowed();
        else
            stop(QStringLiteral("%1: пренасочване към друг адрес (%2)").arg(where, target.toString()));
    });
    connect(reply, &QNetworkReply::metaDataChanged, reply, [&, reply] {
        const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
        if (length.isValid() && length.toLongLong() > limits_.MaxBytes)
            stop(QStringLiteral("%1: отговорът е по-голям от %2").arg(where, megabytes(limits_.MaxBytes)));
    });
    connect(reply, &QNetworkReply::readyRead, reply, [&, reply] {
        fetched.Body += reply->readAll();
        if (fetched.Body.size() > limits_.MaxBytes)
            stop(QStringLiteral("%1: отговорът е по-голям от %2").arg(where, megabytes(limits_.MaxBytes)));
    });
    QTimer timer;
    timer.setSingleShot(true);
    connect(&timer, &QTimer::timeout, reply, [&] {
        stop(
            QStringLiteral("%1: няма отговор за %2 с").arg(where, wholeOrTenths(limits_.TimeoutMs / 1000.0)));
    });
    QEventLoop loop;
    connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    timer.start(limits_.TimeoutMs);
    if (!reply->isFinished())
        loop.exec(); // a window keeps its progress dialog (and its cancel button) alive meanwhile
    timer.stop();
    current_ = nullptr;

    if (stopped.isEmpty() && !cancelled_)
        fetched.Body += reply->readAll();
    fetched.Status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    fetched.ContentType = reply->header(QNetworkRequest::ContentTypeHeader).toString();
    const QNetworkReply::NetworkError error = reply->error();
    if (cancelled_) {
        fetched.Cancelled = true;
        fetched.Error = QStringLiteral("прекъснато");
    } else if (!stopped.isEmpty()) {
        fetched.Error = stopped;
    } else if (fetched.Body.size() > limits_.MaxBytes) {
        fetched.Error =
            QStringLiteral("%1: отговорът е по-голям от %2").arg(where, megabytes(limits_.MaxBytes));
    } else if (fetched.Status != 0 && (fetched.Status < 200 || fetched.Status > 299)) {
        fetched.Error = QStringLiteral("%1: сайтът отговори с %2").arg(where).arg(fetched.Status);
    } else if (error != QNetworkReply::NoError) {
        fetched.NoConnection = isNoConnection(error);
        fetched.Error = QStringLiteral("%1: %2").arg(where, networkErrorText(error, address.host()));
    }
    if (!fetched.ok())
        fetched.Body.clear();
    reply->deleteLater();
    return fetched;
}

} // namespace kavro
