// SPDX-License-Identifier: GPL-3.0-or-later
// Qt's error strings are English and name Qt's own terms; these name what the player can act on.
#include "update/network_errors.h"

namespace kavro {

// Turns Qt's error codes into a sentence for the player and sorts out those that mean the site is
// out of reach. PageFetcher asks both functions about the same error, but only when it has no more
// exact reason of its own, such as its own time limit or an HTTP status. The two switches group
// the codes differently, so a code added to one needs its own decision in the other.
QString networkErrorText(QNetworkReply::NetworkError error, const QString& host) {
    switch (error) {
    case QNetworkReply::ConnectionRefusedError:
        return QStringLiteral("сайтът %1 отказа връзката").arg(host);
    case QNetworkReply::HostNotFoundError:
        return QStringLiteral("сайтът %1 не е намерен (няма такъв адрес или няма мрежа)").arg(host);
    case QNetworkReply::TimeoutError:
        return QStringLiteral("сайтът %1 не отговори навреме").arg(host);
    case QNetworkReply::RemoteHostClosedError:
        return QStringLiteral("сайтът %1 прекъсна връзката").arg(host);
    case QNetworkReply::SslHandshakeFailedError:
        return QStringLiteral("защитената връзка (TLS) със сайта %1 не може да бъде установена").arg(host);
    case QNetworkReply::TemporaryNetworkFailureError:
    // No host is named here, since the fault lies with the player's own connection.
    case QNetworkReply::NetworkSessionFailedError:
        return QStringLiteral("няма връзка с мрежата");
    case QNetworkReply::ProxyConnectionRefusedError:
    case QNetworkReply::ProxyConnectionClosedError:
    case QNetworkReply::ProxyNotFoundError:
    case QNetworkReply::ProxyTimeoutError:
    case QNetworkReply::ProxyAuthenticationRequiredError:
        return QStringLiteral("проксито не дава връзка със сайта %1").arg(host);
    default:
        // The number is all that tells the remaining errors apart.
        return QStringLiteral("грешка в мрежата при връзка със сайта %1 (код %2)").arg(host).arg(int(error));
    }
}

// Timeouts, dropped connections and failed TLS handshakes give false, since they may concern one
// request only. Of the proxy errors, only a refused connection and an unknown proxy count as no
// connection.
bool isNoConnection(QNetworkReply::NetworkError error) {
    switch (error) {
    case QNetworkReply::HostNotFoundError:
    case QNetworkReply::ConnectionRefusedError:
    case QNetworkReply::NetworkSessionFailedError:
    case QNetworkReply::TemporaryNetworkFailureError:
    case QNetworkReply::UnknownNetworkError:
    case QNetworkReply::ProxyConnectionRefusedError:
    case QNetworkReply::ProxyNotFoundError:
        return true;
    default:
        return false;
    }
}

} // namespace kavro
