// SPDX-License-Identifier: GPL-3.0-or-later
// Page addresses: the site's address, fixed at build time, and a fixed path.
#include "ui/shell/web_links.h"

#include "ui/dialogs/message_box.h"
#include "ui/shell/build_settings.h"

#include <QDesktopServices>

namespace kavro::ui {

namespace {
// Builds the operator's page addresses and opens an address in a browser, falling back to a
// message that shows the address as text.
QUrl page(const char* path) {
    // The paths begin with a slash, so the site's address must end without one.
    return QUrl(QString::fromUtf8(settings::OperatorSiteAddress) + QLatin1String(path));
}
} // namespace

QUrl operatorHomePage() { return page("/"); }

QUrl operatorArchivePage() { return page("/index.php?lang=1&pid=6&sid=36"); }

void openInBrowser(QWidget* window, const QUrl& url, const BrowserOpener& open) {
    // An empty function tests as false, so callers that pass none get the desktop's browser.
    const bool opened = open ? open(url) : QDesktopServices::openUrl(url);
    if (!opened) {
        MessageBox::information(window, QStringLiteral("KAVRO"),
                                QStringLiteral("Страницата не можа да бъде отворена: няма браузър, който да "
                                               "я покаже. Адресът ѝ е:\n\n%1")
                                    .arg(url.toString()));
    }
}

} // namespace kavro::ui
