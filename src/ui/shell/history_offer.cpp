// SPDX-License-Identifier: GPL-3.0-or-later
// The question names each game's last shipped draw: "… тегления до 84/2026 за 6/49 …".
#include "ui/shell/history_offer.h"

#include "exchange/bundled_history.h"
#include "ui/dialogs/message_box.h"
#include "ui/settings/window_settings.h"
#include "ui/shell/build_settings.h"

namespace kavro::ui {

// Compares the archives in the folder with the shipped history and puts one question for all the
// games that lack drawings. A stored version equal to the running program's ends the work before
// the archives are looked at; otherwise an answer other than Yes stores that version. No lines
// come back when there is nothing to merge or the player declines.
QString declinedHistoryKey() { return QStringLiteral("history/declined"); }

std::optional<QStringList> offerShippedHistory(QWidget* parent, const QDir& folder) {
    const QString version = QString::fromLatin1(settings::ProgramVersion);
    if (settingsText(declinedHistoryKey()) == version)
        return std::nullopt;
    const std::vector<MissingHistory> missing = missingBundledHistory(folder);
    if (missing.empty())
        return std::nullopt;
    QStringList lacking;
    for (const MissingHistory& game : missing)
        lacking << QStringLiteral("до %1/%2 за %3")
                     .arg(game.LastShipped.DrawNo)
                     .arg(game.LastShipped.Year)
                     .arg(gameLabel(game.Game));
    // With two games lacking, %1 becomes for example "до 84/2026 за 6/49, до 80/2026 за 6/42".
    const QString question =
        QStringLiteral("Програмата съдържа тегления %1, които липсват в архива. Да се добавят ли?")
            .arg(lacking.join(QStringLiteral(", ")));
    if (MessageBox::question(parent, QStringLiteral("KAVRO"), question) != QMessageBox::Yes) {
        saveSettingsText(declinedHistoryKey(), version); // a settings file that cannot be written asks again
        return std::nullopt;
    }
    std::vector<GameKind> games;
    // The merge gets just the games named in the question.
    for (const MissingHistory& game : missing)
        games.push_back(game.Game);
    return MergeBundledHistory(folder, games).Lines;
}

} // namespace kavro::ui
