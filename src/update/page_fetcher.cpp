// SPDX-License-Identifier: GPL-3.0-or-later
// The request's bounds are enforced as the bytes come in: a response is dropped the moment it passes
// the size limit, the time limit or a redirect off the host. Every response is read through a small
// buffer, so that the network thread waits for this one rather than hold what it could not pass on,
// and a packed one is unpacked here, as it comes, only up to the limit: Qt would unpack all of it first.
#include "update/page_fetcher.h"

#include "base/counted_words.h"
#include "update/body_unpacker.h"
#include "update/network_errors.h"

#include <QEventLoop>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>

#include <algorithm>

namespace kavro {

namespace {

// What the network thread may hold of a plain response before this side has taken it.
constexpr qint64 ReadBufferBytes = 256 * 1024;

constexpr int MaxRedirects = 5;

QByteArray encodingOf(const QNetworkReply* reply) {
    const QByteArray encoding = reply->rawHeader("Content-Encoding").trimmed().toLower();
    return encoding == "identity" ? QByteArray() : encoding;
}

// 30 as "30", 0.5 as "0,5": a limit is mostly whole.
QString wholeOrTenths(double value) { return decimalComma(value, value == double(qint64(value)) ? 0 : 1); }

// "64 MB", "0,5 MB"
QString megabytes(qint64 bytes) { return wholeOrTenths(double(bytes) / 1048576.0) + QStringLiteral(" MB"); }

} // namespace

PageFetcher::PageFetcher(FetchLimits limits, QObject* parent) : QObject(parent), limits_(limits) {
    manager_.setRedirectPolicy(QNetworkRequest::UserVerifiedRedirectPolicy);
    startBudget();
}

void PageFetcher::startBudget() {
    bytesLeft_ = limits_.BudgetBytes;
    requestsLeft_ = limits_.BudgetRequests;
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
    const QString outOfRequests =
        QStringLiteral("%1: не е поискан: обновяването на играта стигна границата от %2 заявки към сайта")
            .arg(where)
            .arg(limits_.BudgetRequests);
    if (requestsLeft_ <= 0) {
        fetched.Error = outOfRequests;
        return fetched;
    }
    --requestsLeft_;
    // The answer may take what is left of the budget, up to the limit of one answer.
    const qint64 limit = std::max<qint64>(0, std::min(limits_.MaxBytes, bytesLeft_));
    QNetworkRequest request(address);
    request.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
    request.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    // Twice what is followed, since Qt counts a step it takes again: the chain is cut here instead.
    request.setMaximumRedirectsAllowed(2 * MaxRedirects + 1);
    // Only what is unpacked here; set by hand, it also keeps Qt from unpacking.
    request.setRawHeader("Accept-Encoding", "gzip, deflate");
    request.setHeader(QNetworkRequest::UserAgentHeader, QStringLiteral("KAVRO"));

    QNetworkReply* reply = manager_.get(request);
    reply->setReadBufferSize(ReadBufferBytes);
    current_ = reply;
    std::unique_ptr<BodyUnpacker> unpacker;
    QString stopped; // why the reply was aborted by this side
    const auto stop = [&](const QString& why) {
        if (stopped.isEmpty())
            stopped = why;
        reply->abort();
    };
    const auto tooLarge = [&] {
        if (limit < limits_.MaxBytes)
            return QStringLiteral("%1: обновяването на играта стигна границата от %2 от сайта")
                .arg(where)
                .arg(megabytes(limits_.BudgetBytes));
        return (unpacker ? QStringLiteral("%1: отговорът се разархивира до повече от %2")
                         : QStringLiteral("%1: отговорът е по-голям от %2"))
            .arg(where)
            .arg(megabytes(limit));
    };
    const QString tooManyRedirects =
        QStringLiteral("%1: сайтът пренасочва повече от %2 пъти").arg(where).arg(MaxRedirects);
    // Where the redirects led, to see the site send the player round; Qt may ask again for a step it
    // took, which is no new step.
    QList<std::pair<QUrl, QUrl>> steps;
    qint64 received = 0; // unpacked, every byte taken from the reply
    connect(reply, &QNetworkReply::redirected, reply, [&, reply](const QUrl& to) {
        const std::pair<QUrl, QUrl> step{reply->url(), reply->url().resolved(to)};
        const int defaultPort = address.scheme() == QLatin1String("https") ? 443 : 80;
        const QUrl& target = step.second;
        const bool again = steps.contains(step);
        const bool round =
            !again && (target == address || std::any_of(steps.begin(), steps.end(),
                                                        [&](const auto& s) { return s.second == target; }));
        // The same origin only: scheme, host and port.
        if (round)
            stop(
                QStringLiteral("%1: сайтът пренасочва в кръг, обратно към %2").arg(where, target.toString()));
        else if (!again && steps.size() >= MaxRedirects)
            stop(tooManyRedirects);
        else if (!again && requestsLeft_ <= 0)
            stop(outOfRequests);
        else if (target.scheme() == address.scheme() && target.host() == address.host() &&
                 target.port(defaultPort) == address.port(defaultPort)) {
            if (!again) {
                --requestsLeft_;
                steps << step;
            }
            emit reply->redirectAllowed();
        } else
            stop(QStringLiteral("%1: пренасочване към друг адрес (%2)").arg(where, target.toString()));
    });
    const QString damaged = QStringLiteral("%1: отговорът е повреден и не може да се разархивира").arg(where);
    connect(reply, &QNetworkReply::metaDataChanged, reply, [&, reply] {
        const QByteArray encoding = encodingOf(reply);
        unpacker = encoding.isEmpty() ? nullptr : BodyUnpacker::forEncoding(encoding, limit);
        const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
        if (!encoding.isEmpty() && !unpacker)
            stop(QStringLiteral("%1: отговорът е пакетиран по непознат начин (%2)")
                     .arg(where, QString::fromLatin1(encoding)));
        else if (length.isValid() && length.toLongLong() > limit)
            stop(tooLarge());
    });
    const auto take = [&, reply] {
        const QByteArray part = reply->readAll();
        const qint64 before = fetched.Body.size();
        BodyUnpacker::Step step = BodyUnpacker::Step::Going;
        if (unpacker)
            step = unpacker->feed(part, fetched.Body);
        else
            fetched.Body += part;
        received += fetched.Body.size() - before;
        if (fetched.Body.size() > limit)
            stop(tooLarge());
        else if (step == BodyUnpacker::Step::Damaged)
            stop(damaged);
    };
    connect(reply, &QNetworkReply::readyRead, reply, take);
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
        take();
    bytesLeft_ -= received;
    fetched.Status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    fetched.ContentType = reply->header(QNetworkRequest::ContentTypeHeader).toString();
    const QNetworkReply::NetworkError error = reply->error();
    if (cancelled_) {
        fetched.Cancelled = true;
        fetched.Error = QStringLiteral("прекъснато");
    } else if (!stopped.isEmpty()) {
        fetched.Error = stopped;
    } else if (error == QNetworkReply::NoError && unpacker && !unpacker->ended()) {
        fetched.Error = damaged; // cut off before the end of its packing
    } else if (error == QNetworkReply::TooManyRedirectsError) {
        fetched.Error = tooManyRedirects;
    } else if (!steps.empty() && (fetched.Status < 200 || fetched.Status / 100 == 3)) {
        // Qt may end a chain of redirects with no error and a status that is no answer.
        fetched.Error = QStringLiteral("%1: пренасочванията на сайта не доведоха до отговор").arg(where);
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
