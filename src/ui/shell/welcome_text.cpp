// SPDX-License-Identifier: GPL-3.0-or-later
// Welcome text: what the program is and what it does, in thirteen lines; then how far each archive goes.
#include "ui/shell/welcome_text.h"

#include "archive/time_order.h"

#include <optional>
#include <span>

namespace kavro::ui {

namespace {

// The last record of a game's archive and when it was held; none for an empty archive.
struct LastDraw {
    DrawRecord Record;
    TimeKey Key;
};

std::optional<LastDraw> lastDraw(const GameArchive& archive) {
    if (archive.RecordCount == 0)
        return std::nullopt;
    // The records of the last year are enough to place its last draw among the year's draws.
    int first = archive.RecordCount - 1;
    const int year = archive.Slots[size_t(first)].Year;
    while (first > 0 && archive.Slots[size_t(first - 1)].Year == year)
        --first;
    const std::span<const DrawRecord> lastYear(archive.Slots.data() + first,
                                               std::size_t(archive.RecordCount - first));
    TimeKey key = timeKeys(lastYear).back();
    key.DrawingNo = 0; // the draw, not its drawing: two games' last drawings of one draw are level
    return LastDraw{lastYear.back(), key};
}

QString drawText(const DrawRecord& record) {
    return QStringLiteral("%1/%2").arg(record.DrawNo).arg(record.Year);
}

} // namespace

QStringList coverageLines(const RunState& state, const DrawDates& dates) {
    QStringList lines;
    for (GameKind game : AllGames) {
        const GameArchive& archive = state.archive(game);
        const std::optional<LastDraw> last = lastDraw(archive);
        if (!last)
            continue;
        QString line = gameLabel(game) + QStringLiteral(": до тираж ") + drawText(last->Record);
        if (const std::optional<QDate> date = dates.date(last->Record.Year, last->Record.DrawNo))
            line += QStringLiteral(", ") + dateText(*date);
        lines << line;
    }
    return lines;
}

QStringList laggingLines(const RunState& state) {
    std::optional<LastDraw> latest;
    GameKind leader = GameKind::Game649;
    for (GameKind game : AllGames)
        if (const std::optional<LastDraw> last = lastDraw(state.archive(game));
            last && (!latest || latest->Key < last->Key)) {
            latest = last;
            leader = game;
        }
    QStringList lines;
    for (GameKind game : AllGames)
        if (const std::optional<LastDraw> last = lastDraw(state.archive(game));
            last && last->Key < latest->Key)
            lines << QStringLiteral("%1 изостава: последният тираж в архива е %2, а на %3 е %4")
                         .arg(gameLabel(game), drawText(last->Record), gameLabel(leader),
                              drawText(latest->Record));
    return lines;
}

QStringList welcomeText() {
    return {
        QStringLiteral("Добре дошли в KAVRO!"),
        QStringLiteral("KAVRO е малка и бърза програма с пълна база данни на тиражите"),
        QStringLiteral("на Българския спортен тотализатор от 1958 година насам."),
        QStringLiteral("Тя показва кои числа са се падали най-често и кои най-рядко,"),
        QStringLiteral("търси в базата данни и показва кои тиражи и тегления се повтарят"),
        QStringLiteral("и прави пълна и подробна статистика на тегленията."),
        QStringLiteral("Базата данни съдържа резултатите от 1958 година насам за 6/49,"),
        QStringLiteral("6/42 и 5/35, а числата на всеки нов тираж добавяте с \"Редактор\"."),
        QStringLiteral("Мястото в базата данни стига, за да я попълвате цял живот."),
        QStringLiteral("Проверете своите числа и ще разберете дали вече са се падали,"),
        QStringLiteral("в коя година и в кой тираж."),
        QStringLiteral("KAVRO ви помага да изберете числата за следващия си фиш"),
        QStringLiteral("и да правите прогнози и схеми от комбинации."),
    };
}

} // namespace kavro::ui
