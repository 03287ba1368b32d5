// SPDX-License-Identifier: GPL-3.0-or-later
// Asks which games (a check box each), fetches under a progress dialog, shows what each game got, and
// where a site's answer was not results offers its statistics page in the browser.
#include "ui/shell/update_action.h"

#include "session/archive_store.h"
#include "session/editor_commands.h"
#include "session/year_range.h"
#include "ui/commands/command_index.h"
#include "ui/dialogs/game_choice_dialog.h"
#include "ui/dialogs/message_box.h"
#include "ui/dialogs/ticket_notice.h"
#include "ui/settings/window_settings.h"
#include "ui/shell/command_bar.h"
#include "ui/shell/icons.h"
#include "update/results_update.h"

#include <QMenu>
#include <QProgressDialog>
#include <QToolBar>

#include <algorithm>

namespace kavro::ui {

namespace {

const QString UpdateGamesKey = QStringLiteral("update/games");

} // namespace

UpdateAction::UpdateAction(QMenu* menu, QToolBar* toolBar, UpdateWindow window)
    : QObject(menu), window_(std::move(window)) {
    addIndexedItems(menu, this);
    addToolCommand(toolBar, "UpdateResultsButton", this, toolPicture(ToolPicture::Update));
}

void UpdateAction::updateResults() {
    const GameKind selected = window_.state.SelectedGame;
    // The games ticked the last time, else the selected one.
    std::vector<GameKind> ticked;
    for (const QString& label : settingsText(UpdateGamesKey).split(u' ', Qt::SkipEmptyParts)) {
        const std::optional<GameKind> game = gameByLabel(label);
        if (game && std::find(ticked.begin(), ticked.end(), *game) == ticked.end())
            ticked.push_back(*game);
    }
    if (ticked.empty())
        ticked = {selected};
    UpdateOptions options;
    options.Source = QUrl(updateSource(QString::fromLatin1(DefaultUpdateSource)));
    const std::optional<std::vector<GameKind>> chosen = GameChoiceDialog::ask(
        window_.window, QStringLiteral("Обновяване на резултатите"),
        QStringLiteral("Обновяване на резултатите от %1.\nЗа кои игри?").arg(options.Source.toString()),
        ticked);
    if (!chosen)
        return;
    QStringList labels;
    for (GameKind game : *chosen)
        labels << gameLabel(game);
    // Not remembered is no reason to stop the update; the next one ticks the selected game again.
    saveSettingsText(UpdateGamesKey, labels.join(u' '));
    const std::vector<GameKind>& games = *chosen;

    UpdateOutcome outcome;
    window_.command([&] {
        QProgressDialog progress(QStringLiteral("Свързване с %1...").arg(options.Source.toString()),
                                 QStringLiteral("Отказ"), 0, 0, window_.window);
        progress.setObjectName(QStringLiteral("UpdateProgress"));
        progress.setWindowTitle(QStringLiteral("Обновяване на резултатите"));
        progress.setWindowModality(Qt::WindowModal);
        progress.setMinimumDuration(0);
        progress.setAutoClose(false);
        progress.setAutoReset(false);
        PageFetcher fetcher(limits_);
        connect(&progress, &QProgressDialog::canceled, &fetcher, &PageFetcher::cancel);
        options.Progress = [&](const QString& step) { progress.setLabelText(step); };
        progress.show();
        outcome = UpdateResults(games, window_.folder, fetcher, options);
        progress.hide();
        // The archives, the counts and the editor's slot follow the files as they are now.
        LoadAllArchives(window_.state, window_.folder);
        UpdateYearRange(window_.state, window_.state.SelectedGame);
        ShowEditorSlot(window_.state, window_.state.SelectedGame);
        window_.showOutput(updateLines(outcome));
    });
    showTicketNotice(window_.window, updateLines(outcome));
    for (const GameUpdate& game : outcome.Games) {
        if (!game.NotResults)
            continue;
        const QString question =
            QStringLiteral(
                "Сайтът не даде резултати на %1. Да бъде ли отворена страницата %2 в браузъра? "
                "Изтеглените файлове се внасят с „Импорт на резултати...“ или като се пуснат върху "
                "прозореца.")
                .arg(gameLabel(game.Game), game.StatisticsPage.toString());
        if (MessageBox::question(window_.window, QStringLiteral("KAVRO"), question) == QMessageBox::Yes)
            window_.openUrl(game.StatisticsPage);
    }
}

} // namespace kavro::ui
