// SPDX-License-Identifier: GPL-3.0-or-later
// What a failed request tells the player: the network's own reasons, in Bulgarian.
#pragma once

#include <QNetworkReply>
#include <QString>

namespace kavro {

// Why `error` left no answer from `host`, for the player.
QString networkErrorText(QNetworkReply::NetworkError error, const QString& host);

// Whether `error` means the site cannot be had at all (no network, no such host, nothing listening),
// rather than a fault of one answer.
bool isNoConnection(QNetworkReply::NetworkError error);

} // namespace kavro
