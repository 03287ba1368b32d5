// SPDX-License-Identifier: GPL-3.0-or-later
// The notice takes from an update's, import's or store's lines the block that names the tickets.
#include "ui/dialogs/ticket_notice.h"

#include "ui/dialogs/message_box.h"

namespace kavro::ui {

void showTicketNotice(QWidget* parent, const QStringList& lines) {
    QStringList notice;
    bool inside = false;
    for (const QString& line : lines) {
        if (line.startsWith(QStringLiteral("Моите фишове, "))) {
            inside = true;
            notice << line;
        } else if (inside &&
                   (line.startsWith(QStringLiteral("Фиш ")) || line == QStringLiteral("Няма печалби"))) {
            notice << line;
        } else {
            inside = false;
        }
    }
    if (!notice.isEmpty())
        MessageBox::information(parent, QStringLiteral("Моите фишове"), notice.join(u'\n'));
}

} // namespace kavro::ui
