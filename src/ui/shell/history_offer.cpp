// SPDX-License-Identifier: GPL-3.0-or-later
// The question names each game's last shipped draw ("… тегления до 84/2026 за 6/49 …") and the records that
// take the shipped numbers.
#include "ui/shell/history_offer.h"

#include "base/counted_words.h"
#include "exchange/bundled_history.h"
#include "ui/dialogs/message_box.h"
#include "ui/settings/window_settings.h"
#include "ui/shell/build_settings.h"

namespace kavro::ui {

// Compares the archives in the folder with the shipped history, puts the differences into one
// yes/no question and merges on Yes. A refusal stores the program version under this key, so the
// same version returns before any archive is compared, while a version with another text asks
// again. Each way out without a merge gives an empty optional, which the caller can tell from a
// merge's summary lines.
QString declinedHistoryKey() { return QStringLiteral("history/declined"); }

std::optional<QStringList> offerShippedHistory(QWidget* parent, const QDir& folder) {
    const QString version = QString::fromLatin1(settings::ProgramVersion);
    if (settingsText(declinedHistoryKey()) == version)
        return std::nullopt;
    const std::vector<MissingHistory> missing = missingBundledHistory(folder);
    if (missing.empty())
        return std::nullopt;
    QStringList lacking, renumbered;
    // A game with both counts above zero lands in both lists, and the question then carries both
    // sentences.
    for (const MissingHistory& game : missing) {
        if (game.New > 0)
            lacking << QStringLiteral("до %1/%2 за %3")
                           .arg(game.LastShipped.DrawNo)
                           .arg(game.LastShipped.Year)
                           .arg(gameLabel(game.Game));
        if (game.Renumbered > 0)
            renumbered << QStringLiteral("%1 на %2")
                              .arg(counted(game.Renumbered, Noun::Record), gameLabel(game.Game));
    }
    QStringList parts;
    if (!lacking.isEmpty())
        parts << QStringLiteral("Програмата съдържа тегления %1, които липсват в архива.")
                     .arg(lacking.join(QStringLiteral(", ")));
    if (!renumbered.isEmpty())
        parts << QStringLiteral(
                     "В архива има записи с номерата на по-старо издание на програмата (%1); те ще "
                     "получат номерата на тиражите на оператора.")
                     .arg(renumbered.join(QStringLiteral(", ")));
    // When records only change their numbers nothing is added, so the closing question asks about
    // the numbering instead.
    parts << (lacking.isEmpty() ? QStringLiteral("Да се приведе ли архивът към номерата на оператора?")
                                : QStringLiteral("Да се добавят ли?"));
    const QString question = parts.join(u' ');
    // Any answer other than Yes counts as a refusal and is stored.
    if (MessageBox::question(parent, QStringLiteral("KAVRO"), question) != QMessageBox::Yes) {
        saveSettingsText(declinedHistoryKey(), version); // a settings file that cannot be written asks again
        return std::nullopt;
    }
    std::vector<GameKind> games;
    for (const MissingHistory& game : missing)
        games.push_back(game.Game);
    return MergeBundledHistory(folder, games).Lines;
}

} // namespace kavro::ui
