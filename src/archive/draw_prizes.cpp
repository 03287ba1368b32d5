// SPDX-License-Identifier: GPL-3.0-or-later
// The prizes file is read strictly, as the dates file is: an amount shown must be the amount published.
#include "archive/draw_prizes.h"

#include "archive/draw_record.h"
#include "archive/side_file.h"

#include <QStringDecoder>

namespace kavro {

namespace {

const QByteArray PrizesHeader = QByteArrayLiteral("game,year,draw,tier,winners,amount,total,currency");
const QString JackpotRow = QStringLiteral("jackpot");

std::optional<qint64> wholeNumber(QStringView text, qint64 highest) {
    if (text.isEmpty() || text.size() > 15)
        return std::nullopt;
    for (QChar c : text)
        if (c < u'0' || c > u'9')
            return std::nullopt;
    const qint64 value = text.toLongLong();
    return value <= highest ? std::optional<qint64>(value) : std::nullopt;
}

// "1234.5" or "1234.56" or "1234": hundredths.
std::optional<qint64> amount(QStringView text) {
    const qsizetype point = text.indexOf(u'.');
    const std::optional<qint64> whole = wholeNumber(point < 0 ? text : text.first(point), 1'000'000'000'000LL);
    if (!whole)
        return std::nullopt;
    if (point < 0)
        return *whole * 100;
    const QStringView fraction = text.sliced(point + 1);
    const std::optional<qint64> part = fraction.size() <= 2 ? wholeNumber(fraction, 99) : std::nullopt;
    if (!part)
        return std::nullopt;
    return *whole * 100 + (fraction.size() == 1 ? *part * 10 : *part);
}

QString amountText(qint64 hundredths) {
    return QStringLiteral("%1.%2").arg(hundredths / 100).arg(hundredths % 100, 2, 10, QLatin1Char('0'));
}

bool knownCurrency(QStringView text) { return text == QStringLiteral("лева") || text == QLatin1String("euro"); }

} // namespace

const PrizeTier* DrawPrizes::tierOf(int hits) const {
    for (const PrizeTier& tier : Tiers) {
        qsizetype digits = 0;
        while (digits < tier.Tier.size() && tier.Tier[digits].isDigit())
            ++digits;
        if (digits > 0 && digits <= 2 && QStringView(tier.Tier).first(digits).toInt() == hits &&
            (digits == tier.Tier.size() || !tier.Tier[digits].isDigit()))
            return &tier;
    }
    return nullptr;
}

const DrawPrizes* PrizeBook::find(GameKind game, int year, int draw) const {
    const auto found = draws_.find({gameIndex(game), year, draw});
    return found == draws_.end() ? nullptr : &found->second;
}

const DrawPrizes* PrizeBook::latest(GameKind game) const {
    const DrawPrizes* last = nullptr;
    for (const auto& [key, prizes] : draws_)
        if (std::get<0>(key) == gameIndex(game))
            last = &prizes; // the map is ordered by year, then draw
    return last;
}

std::vector<const DrawPrizes*> PrizeBook::ofGame(GameKind game) const {
    std::vector<const DrawPrizes*> draws;
    for (const auto& [key, prizes] : draws_)
        if (std::get<0>(key) == gameIndex(game))
            draws.push_back(&prizes);
    return draws;
}

PrizeBookReading parsePrizeBook(const QByteArray& bytes) {
    PrizeBookReading reading;
    std::map<std::tuple<int, int, int>, DrawPrizes> draws;
    const auto take = [&draws](int, const QString& line) -> QString {
        const QStringList fields = line.split(u',');
        if (fields.size() != 8)
            return QStringLiteral("полетата не са осем");
        const std::optional<GameKind> game = gameByLabel(fields[0]);
        const std::optional<qint64> year = wholeNumber(fields[1], 9999);
        const std::optional<qint64> draw = wholeNumber(fields[2], 999);
        if (!game || !year || *year < FirstEditableYear || !draw || !knownCurrency(fields[7]) ||
            fields[3].isEmpty() || fields[3].size() > 40)
            return QStringLiteral("не е ред от таблица с печалби");
        DrawPrizes& prizes = draws[{gameIndex(*game), int(*year), int(*draw)}];
        if (prizes.Currency.isEmpty()) {
            prizes.Game = *game;
            prizes.Year = int(*year);
            prizes.Draw = int(*draw);
            prizes.Currency = fields[7];
        } else if (prizes.Currency != fields[7]) {
            return QStringLiteral("тиражът е в две валути");
        }
        if (fields[3] == JackpotRow) {
            const std::optional<qint64> value = amount(fields[5]);
            if (prizes.Top || (fields[4] != QLatin1String("0") && fields[4] != QLatin1String("1")) || !value ||
                !fields[6].isEmpty())
                return QStringLiteral("джакпотът не е записан правилно");
            prizes.Top = Jackpot{*value, fields[4] == QLatin1String("1")};
            return {};
        }
        const std::optional<qint64> winners = wholeNumber(fields[4], 1'000'000'000LL);
        const std::optional<qint64> each = amount(fields[5]);
        const std::optional<qint64> total = amount(fields[6]);
        if (!winners || !each || !total)
            return QStringLiteral("печалбата не е записана правилно");
        prizes.Tiers.push_back({fields[3], *winners, *each, *total});
        return {};
    };
    reading.Refusal = readSideFileLines(bytes, QLatin1String(PrizesHeader), take);
    if (!reading.Refusal.isEmpty())
        return reading;
    for (auto& [key, prizes] : draws)
        reading.Book.put(prizes);
    return reading;
}

QByteArray prizeBookText(const PrizeBook& book) {
    QString text = QLatin1String(PrizesHeader) + u'\n';
    for (const auto& [key, prizes] : book.all()) {
        const QString draw = QStringLiteral("%1,%2,%3").arg(gameLabel(prizes.Game)).arg(prizes.Year).arg(prizes.Draw);
        for (const PrizeTier& tier : prizes.Tiers)
            text += QStringLiteral("%1,%2,%3,%4,%5,%6\n")
                        .arg(draw, tier.Tier)
                        .arg(tier.Winners)
                        .arg(amountText(tier.Amount), amountText(tier.Total), prizes.Currency);
        if (prizes.Top)
            text += QStringLiteral("%1,%2,%3,%4,,%5\n")
                        .arg(draw, JackpotRow, prizes.Top->Won ? QStringLiteral("1") : QStringLiteral("0"),
                             amountText(prizes.Top->Amount), prizes.Currency);
    }
    return text.toUtf8();
}

PrizeBookReading LoadPrizeBook(const QDir& folder) {
    const QString path = folder.filePath(QLatin1String(DrawPrizesFileName));
    const SideFileRead read = readSideFile(path, LargestPrizesFile);
    PrizeBookReading reading = read.Refusal.isEmpty() ? parsePrizeBook(read.Bytes) : PrizeBookReading{{}, read.Refusal};
    if (!reading.Refusal.isEmpty())
        reading.Refusal = QStringLiteral("Файлът с печалбите %1 не е прочетен: %2")
                              .arg(QDir::toNativeSeparators(path), reading.Refusal);
    return reading;
}

SaveResult SaveLearnedPrizes(const QDir& folder, const std::vector<DrawPrizes>& learned) {
    const QString path = folder.filePath(QLatin1String(DrawPrizesFileName));
    return SaveSideFileChange(path, LargestPrizesFile, [&](const QByteArray& current, QByteArray& next) {
        PrizeBookReading reading = parsePrizeBook(current);
        if (!reading.Refusal.isEmpty())
            return QStringLiteral("файлът с печалбите %1 е повреден (%2) и не е променен")
                .arg(QDir::toNativeSeparators(path), reading.Refusal);
        for (const DrawPrizes& prizes : learned)
            reading.Book.put(prizes);
        next = prizeBookText(reading.Book);
        return QString();
    });
}

QStringList prizeLines(const DrawPrizes& prizes, std::optional<QDate> date) {
    QString heading = QStringLiteral("Печалби от %1, тираж %2/%3").arg(gameLabel(prizes.Game)).arg(prizes.Draw).arg(prizes.Year);
    if (date)
        heading += QStringLiteral(" (%1)").arg(date->toString(QStringLiteral("dd.MM.yyyy")));
    QStringList lines{heading};
    for (const PrizeTier& tier : prizes.Tiers)
        lines << QStringLiteral("%1: печеливши %2, по %3, общо %4")
                     .arg(tier.Tier)
                     .arg(tier.Winners)
                     .arg(moneyText(tier.Amount, prizes.Currency), moneyText(tier.Total, prizes.Currency));
    if (prizes.Top)
        lines << QStringLiteral("Джакпот: %1, %2")
                     .arg(moneyText(prizes.Top->Amount, prizes.Currency),
                          prizes.Top->Won ? QStringLiteral("Спечелен") : QStringLiteral("Няма"));
    return lines;
}

QStringList prizeCsvLines(const DrawPrizes& prizes) {
    QStringList lines{QStringLiteral("tier,winners,amount,total,currency")};
    for (const PrizeTier& tier : prizes.Tiers)
        lines << QStringLiteral("%1,%2,%3,%4,%5")
                     .arg(tier.Tier)
                     .arg(tier.Winners)
                     .arg(amountText(tier.Amount), amountText(tier.Total), prizes.Currency);
    if (prizes.Top)
        lines << QStringLiteral("%1,%2,%3,,%4")
                     .arg(JackpotRow, prizes.Top->Won ? QStringLiteral("1") : QStringLiteral("0"),
                          amountText(prizes.Top->Amount), prizes.Currency);
    return lines;
}

QString moneyText(qint64 hundredths, const QString& currency) {
    QString whole = QString::number(hundredths / 100);
    for (qsizetype at = whole.size() - 3; at > 0; at -= 3)
        whole.insert(at, u' ');
    return QStringLiteral("%1,%2 %3")
        .arg(whole)
        .arg(hundredths % 100, 2, 10, QLatin1Char('0'))
        .arg(currency == QLatin1String("euro") ? QStringLiteral("€") : QStringLiteral("лв."));
}

} // namespace kavro
