// SPDX-License-Identifier: GPL-3.0-or-later
// Welcome text: what the program is and what it does, in thirteen lines.
#include "ui/shell/welcome_text.h"

namespace kavro::ui {

// Returns the fixed greeting as a list with one string for each line of output; it reads no state,
// so each call gives the same list.
QStringList welcomeText() {
    // The lines are broken by hand and sentences run on from one string to the next, as from the
    // second to the third, so adding or moving a string can split a sentence.
    return {
        QStringLiteral("Добре дошли в KAVRO!"),
        QStringLiteral("KAVRO е малка и бърза програма с пълна база данни на тиражите"),
        QStringLiteral("на Българския спортен тотализатор от 1958 година насам."),
        QStringLiteral("Тя показва кои числа са се падали най-често и кои най-рядко,"),
        QStringLiteral("търси в базата данни и показва кои тиражи и тегления се повтарят"),
        QStringLiteral("и прави пълна и подробна статистика на тегленията."),
        QStringLiteral("Базата данни съдържа всички резултати от 1958 година насам за 6/49,"),
        QStringLiteral("6/42 и 5/35, а числата на всеки нов тираж добавяте с \"Редактор\"."),
        QStringLiteral("Мястото в базата данни стига, за да я попълвате цял живот."),
        QStringLiteral("Проверете своите числа и ще разберете дали вече са се падали,"),
        QStringLiteral("в коя година и в кой тираж."),
        QStringLiteral("KAVRO ви помага да изберете числата за следващия си фиш"),
        QStringLiteral("и да правите прогнози и схеми от комбинации."),
    };
}

} // namespace kavro::ui
