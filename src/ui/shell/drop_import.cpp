// SPDX-License-Identifier: GPL-3.0-or-later
// Drops are taken before the control under the pointer sees them, so that a text field does not take a
// file's name as text.
#include "ui/shell/drop_import.h"

#include "archive/ticket_check.h"
#include "ui/dialogs/message_box.h"
#include "ui/shell/exchange_actions.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QMimeData>
#include <QPointer>
#include <QTimer>
#include <QWidget>

namespace kavro::ui {

namespace {

bool holdsLocalFiles(const QMimeData* data) {
    if (!data || !data->hasUrls())
        return false;
    const QList<QUrl> urls = data->urls();
    return std::any_of(urls.begin(), urls.end(), [](const QUrl& url) { return url.isLocalFile(); });
}

} // namespace

DropImport::DropImport(QWidget* window, TicketCheck checkTickets)
    : QObject(window), import_(window->findChild<ExchangeActions*>()),
      checkTickets_(std::move(checkTickets)) {
    Q_ASSERT(import_);
    window->setAcceptDrops(true);
    window->installEventFilter(this);
    for (QWidget* control : window->findChildren<QWidget*>()) {
        if (control->acceptDrops())
            control->installEventFilter(this);
    }
}

bool DropImport::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        auto* drag = static_cast<QDragMoveEvent*>(event);
        if (!holdsLocalFiles(drag->mimeData()))
            return false;
        drag->acceptProposedAction();
        return true;
    }
    case QEvent::Drop: {
        auto* drop = static_cast<QDropEvent*>(event);
        if (!holdsLocalFiles(drop->mimeData()))
            return false;
        drop->acceptProposedAction();
        // The drag ends when this returns; the questions come after, from the event loop.
        QTimer::singleShot(0, this, [this, urls = drop->mimeData()->urls()] { takeDropped(urls); });
        return true;
    }
    default:
        return QObject::eventFilter(watched, event);
    }
}

void DropImport::takeDropped(const QList<QUrl>& urls) {
    const GameKind selected = import_->selectedGame();
    QStringList results;
    for (const QUrl& url : urls) {
        if (!url.isLocalFile())
            continue;
        const QString path = url.toLocalFile();
        // Lines of numbers alone may be tickets or results: a name that says a game means results, and
        // otherwise the user says which.
        const bool ticketList = !gameNamedBy(path) && ReadTicketFile(path, selected).Refusal.isEmpty();
        if (ticketList &&
            MessageBox::question(
                import_->window(), QStringLiteral("KAVRO"),
                QStringLiteral("Файлът %1 съдържа само редове от числа: прилича на списък с фишове.\n\n"
                               "Да бъдат ли проверени фишовете срещу тегленията на %2? "
                               "„Не“ го внася като файл с резултати.")
                    .arg(QFileInfo(path).fileName(), gameLabel(selected))) == QMessageBox::Yes) {
            checkTickets_(path);
            continue;
        }
        results << path;
    }
    if (!results.isEmpty())
        import_->importNamed(results);
}

} // namespace kavro::ui
