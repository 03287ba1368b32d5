// SPDX-License-Identifier: GPL-3.0-or-later
// The two pages of the lottery operator's site that the "Проверка" menu opens.
#pragma once

#include <QUrl>

#include <functional>

class QWidget;

namespace kavro::ui {

QUrl operatorHomePage();
QUrl operatorArchivePage(); // the operator's archive of past draws

// Opens `url` with `open`, by default the desktop's browser; where that fails (no browser set up), a
// message over `window` says so and gives the address, rather than nothing happening at all.
using BrowserOpener = std::function<bool(const QUrl&)>;
void openInBrowser(QWidget* window, const QUrl& url, const BrowserOpener& open = {});

} // namespace kavro::ui
