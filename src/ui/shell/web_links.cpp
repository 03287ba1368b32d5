// Page addresses: the site's address, fixed at build time, and a fixed path.
#include "ui/shell/web_links.h"

#include "ui/shell/build_settings.h"

namespace kavro::ui {

namespace {
QUrl page(const char* path) {
    return QUrl(QString::fromUtf8(settings::OperatorSiteAddress) + QLatin1String(path));
}
} // namespace

QUrl operatorHomePage() { return page("/"); }

QUrl operatorArchivePage() { return page("/index.php?lang=1&pid=6&sid=36"); }

} // namespace kavro::ui
