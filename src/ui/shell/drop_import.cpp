// Drops are taken before the control under the pointer sees them, so that a text field does not take a
// file's name as text.
#include "ui/shell/drop_import.h"

#include "exchange/csv_export.h"
#include "exchange/result_file.h"
#include "ui/shell/exchange_actions.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QMimeData>
#include <QWidget>

namespace kavro::ui {

std::optional<GameKind> gameNamedBy(const QString& fileName) {
    if (const std::optional<GameKind> game = gameFromFileName(fileName))
        return game;
    for (GameKind game : AllGames) {
        if (QFileInfo(fileName).fileName().compare(csvFileName(game), Qt::CaseInsensitive) == 0)
            return game;
    }
    return std::nullopt;
}

namespace {

bool holdsLocalFiles(const QMimeData* data) {
    if (!data || !data->hasUrls())
        return false;
    const QList<QUrl> urls = data->urls();
    return std::any_of(urls.begin(), urls.end(), [](const QUrl& url) { return url.isLocalFile(); });
}

} // namespace

DropImport::DropImport(QWidget* window) : QObject(window), import_(window->findChild<ExchangeActions*>()) {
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
        importDropped(drop->mimeData()->urls());
        return true;
    }
    default:
        return QObject::eventFilter(watched, event);
    }
}

void DropImport::importDropped(const QList<QUrl>& urls) {
    const GameKind selected = import_->selectedGame();
    std::array<QStringList, GameCount> files;
    for (const QUrl& url : urls) {
        if (!url.isLocalFile())
            continue;
        const QString path = url.toLocalFile();
        files[gameIndex(gameNamedBy(path).value_or(selected))] << path;
    }
    for (GameKind game : AllGames) {
        const QStringList& named = files[gameIndex(game)];
        if (named.isEmpty())
            continue;
        QStringList names;
        for (const QString& path : named)
            names << QFileInfo(path).fileName();
        QString note;
        if (game != selected)
            note = QStringLiteral("%1 %2 %3 за игра %4, а избраната игра е %5: тегленията се внасят в %4.")
                       .arg(named.size() == 1 ? QStringLiteral("Файлът") : QStringLiteral("Файловете"),
                            names.join(QStringLiteral(", ")),
                            named.size() == 1 ? QStringLiteral("е") : QStringLiteral("са"))
                       .arg(gameLabel(game), gameLabel(selected));
        import_->importFiles(game, named, note);
    }
}

} // namespace kavro::ui
