// SPDX-License-Identifier: GPL-3.0-or-later
// The random trial, one routine for the three games.
#include "search/random_trial.h"

#include "archive/drawing_line.h"

namespace kavro {

namespace {

bool allDistinct(const Combination& numbers, int count) {
    for (int i = 0; i < count; ++i) {
        for (int j = i + 1; j < count; ++j) {
            if (numbers[i] == numbers[j])
                return false;
        }
    }
    return true;
}

// A rejected set is dropped whole, so every set is uniform over the combinations in drawn order.
Combination drawDistinctNumbers(GameKind game, RandomGenerator& generator) {
    const GameInfo& info = gameInfo(game);
    Combination numbers{};
    do {
        for (int i = 0; i < info.NumbersPerDrawing; ++i)
            numbers[i] = generator.below(info.HighestNumber) + 1;
    } while (!allDistinct(numbers, info.NumbersPerDrawing));
    return numbers;
}

} // namespace

QStringList TryRandomCombination(const GameArchive& archive, GameKind game, RandomGenerator& generator) {
    generator.seedFromClock();
    const Combination trial = drawDistinctNumbers(game, generator);

    quint32 matches = 0;
    for (int slot = 0; slot < archive.RecordCount; ++slot) {
        if (archive.Slots[slot].isOccupied() &&
            CountMatches(trial, ComparedNumbers(archive.Slots[slot], game)) == FullMatch)
            ++matches;
    }
    return {QStringLiteral("Опитайте числата"), JoinNumbers(trial, game),
            matches > 0 ? QStringLiteral("вече са се падали") : QStringLiteral("още не са се падали")};
}

} // namespace kavro
