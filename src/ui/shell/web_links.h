// The two pages of the lottery operator's site that the "Проверка" menu opens.
#pragma once

#include <QUrl>

namespace kavro::ui {

QUrl operatorHomePage();
QUrl operatorArchivePage(); // the operator's archive of past draws

} // namespace kavro::ui
