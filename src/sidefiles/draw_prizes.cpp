// SPDX-License-Identifier: GPL-3.0-or-later
// The prizes file is read strictly, as the dates file is: an amount shown must be the amount published.
#include "sidefiles/draw_prizes.h"

#include "archive/draw_record.h"
#include "sidefiles/side_file.h"

#include <QStringDecoder>

namespace kavro {

namespace {

// Turns prize tables into CSV rows and back, and into lines for showing or exporting. Each row
// carries one tier or the jackpot, and rows with the same game, year, draw and drawing are
// gathered into one DrawPrizes. Amounts are whole hundredths throughout, so no rounding enters
// between reading and writing. Saving parses the current file, checks and adds the learned prizes,
// then writes the whole book again; a refusal at any step leaves no new text to write. The name
// and currency checks serve both the reader and the writer, which keeps the two in agreement.
const QByteArray PrizesHeader =
    QByteArrayLiteral("game,year,draw,drawing,tier,winners,amount,total,currency");
// The file as an earlier edition wrote it: no drawing column, every row drawing 1.
const QByteArray OneDrawingHeader = QByteArrayLiteral("game,year,draw,tier,winners,amount,total,currency");
// Stands in the tier column to mark a jackpot row, so no real tier may bear this name.
const QString JackpotRow = QStringLiteral("jackpot");

std::optional<qint64> wholeNumber(QStringView text, qint64 highest) {
    return sideFileNumber(text, 15, 0, highest);
}

// "1234.5" or "1234.56" or "1234": hundredths.
std::optional<qint64> amount(QStringView text) {
    const qsizetype point = text.indexOf(u'.');
    // The limit is in hundredths while this part is in whole units, so it is divided by 100 before
    // the comparison.
    const std::optional<qint64> whole =
        wholeNumber(point < 0 ? text : text.first(point), LargestPrizeAmount / 100);
    if (!whole)
        return std::nullopt;
    if (point < 0)
        return *whole * 100;
    const QStringView fraction = text.sliced(point + 1);
    const std::optional<qint64> part = fraction.size() <= 2 ? wholeNumber(fraction, 99) : std::nullopt;
    if (!part)
        return std::nullopt;
    // A single digit after the point means tenths: "1234.5" gives 123400 + 50 = 123450, while
    // "1234.05" gives 123400 + 5 = 123405.
    return *whole * 100 + (fraction.size() == 1 ? *part * 10 : *part);
}

// The inverse of amount() for values of zero or more. 123405 leaves 5 hundredths, padded to "05"
// and written "1234.05"; without the padding "1234.5" would be read back as 123450. A negative
// value would put a minus sign after the point as well, which is why prizesWriteProblem turns it
// down before a save.
QString amountText(qint64 hundredths) {
    QString cents = QString::number(hundredths % 100);
    if (cents.size() < 2)
        cents.prepend(u'0');
    return QString::number(hundredths / 100) + u'.' + cents;
}

// Only these exact spellings pass, since the currency is written to the file as it stands and
// compared as text between the rows of a draw.
bool knownCurrency(QStringView text) {
    return text == QStringLiteral("лева") || text == QLatin1String("euro");
}

// A tier's name as a field: the reader splits rows at commas and ends them at a line's end.
bool writableTierName(const QString& name) {
    // A tier called like the jackpot row would come back as a jackpot, and an empty name would
    // leave nothing to tell the tier by. The length counts UTF-16 units.
    if (name.isEmpty() || name.size() > LongestTierName || name == JackpotRow)
        return false;
    return std::none_of(name.begin(), name.end(),
                        [](QChar c) { return c == u',' || c == u'\n' || c == u'\r' || c.isSurrogate(); });
}

bool writableAmount(qint64 hundredths) { return hundredths >= 0 && hundredths <= LargestPrizeAmount; }

} // namespace

// Returns the first problem found, with the draw named in front, or an empty string. It applies
// the reader's limits before anything is written, because one row that the reader refuses would
// make the whole file unreadable.
QString prizesWriteProblem(const DrawPrizes& prizes) {
    const QString draw =
        QStringLiteral("тираж ") + QString::number(prizes.Draw) + u'/' + QString::number(prizes.Year);
    if (prizes.Year < FirstEditableYear || prizes.Year > 9999 || prizes.Draw < 0 ||
        prizes.Draw > HighestPrizeDraw || prizes.Drawing < 1 || prizes.Drawing > HighestPrizeDrawing)
        return draw + QStringLiteral(": годината, тиражът или тегленето е извън допустимото");
    if (!knownCurrency(prizes.Currency))
        return draw + QStringLiteral(": валутата не е „лева“ или „euro“");
    // The tier's name goes into the message cut to the permitted length, as an overlong name may
    // be the very problem.
    for (const PrizeTier& tier : prizes.Tiers) {
        if (!writableTierName(tier.Tier))
            return draw + QStringLiteral(": името на печалбата „") + tier.Tier.left(LongestTierName) +
                   QStringLiteral("“ не може да бъде записано");
        if (tier.Winners < 0 || tier.Winners > MostPrizeWinners || !writableAmount(tier.Amount) ||
            !writableAmount(tier.Total))
            return draw + QStringLiteral(": печалбата „") + tier.Tier +
                   QStringLiteral("“ е извън допустимото (сума над 12 цифри или отрицателна)");
    }
    if (prizes.Top && !writableAmount(prizes.Top->Amount))
        return draw + QStringLiteral(": джакпотът е извън допустимото (сума над 12 цифри или отрицателна)");
    return {};
}

// Finds a tier by the number its name starts with, which must be one or two digits long. All
// leading digits are taken together, so a name starting with "35" answers to 35 and not to 3. When
// several tiers start with the same number, the first in the list is returned; nullptr when none
// does. The pointer leads into Tiers and lasts only as long as that list is unchanged.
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

// All four parts of the key must match; another drawing of the same draw is not offered instead.
// The result points into the book, which must outlive it.
const DrawPrizes* PrizeBook::find(GameKind game, int year, int draw, int drawing) const {
    const auto found = draws_.find({gameIndex(game), year, draw, drawing});
    return found == draws_.end() ? nullptr : &found->second;
}

const DrawPrizes* PrizeBook::latest(GameKind game) const {
    const DrawPrizes* last = nullptr;
    // The pointer moves on only when the year or draw changes. With 83/2026 drawing 1, then
    // 84/2026 drawings 1 and 2, it ends on 84/2026 drawing 1.
    for (const auto& [key, prizes] : draws_)
        if (std::get<0>(key) == gameIndex(game) &&
            (!last || std::pair(prizes.Year, prizes.Draw) != std::pair(last->Year, last->Draw)))
            last = &prizes; // the map is ordered by year, draw and drawing: the draw's first drawing
    return last;
}

// The draws come out in the map's order, oldest first, and the pointers lead into the book.
std::vector<const DrawPrizes*> PrizeBook::ofGame(GameKind game) const {
    std::vector<const DrawPrizes*> draws;
    for (const auto& [key, prizes] : draws_)
        if (std::get<0>(key) == gameIndex(game))
            draws.push_back(&prizes);
    return draws;
}

std::vector<const DrawPrizes*> PrizeBook::ofDraw(GameKind game, int year, int draw) const {
    std::vector<const DrawPrizes*> drawings;
    // Drawings are numbered from 1, so a key with drawing 0 sorts just before the draw's first
    // one. The walk ends at the first key of another draw or game, and a draw that is not held
    // gives an empty list.
    for (auto it = draws_.lower_bound({gameIndex(game), year, draw, 0});
         it != draws_.end() && std::get<0>(it->first) == gameIndex(game) && std::get<1>(it->first) == year &&
         std::get<2>(it->first) == draw;
         ++it)
        drawings.push_back(&it->second);
    return drawings;
}

// Rows are collected in a map of their own and reach the book only after the whole text has been
// accepted, so a refused text gives an empty book. The rows of one drawing need not stand
// together, since each finds its entry by key.
PrizeBookReading parsePrizeBook(const QByteArray& bytes) {
    PrizeBookReading reading;
    // A file of the older form, without the drawing column: each of its rows is drawing 1.
    const bool older = bytes.startsWith(OneDrawingHeader) &&
                       (bytes.size() == OneDrawingHeader.size() || bytes[OneDrawingHeader.size()] == '\n' ||
                        bytes[OneDrawingHeader.size()] == '\r');
    std::map<std::tuple<int, int, int, int>, DrawPrizes> draws;
    const auto take = [&draws, older](int, const QString& line) -> QString {
        QStringList fields = line.split(u',');
        // The older row lacks only the drawing, the fourth column. Inserting "1" at index 3 moves
        // the tier to index 4, and from there one set of indexes serves both forms.
        if (older && fields.size() == 8)
            fields.insert(3, QStringLiteral("1"));
        if (fields.size() != 9)
            return older ? QStringLiteral("полетата не са осем") : QStringLiteral("полетата не са девет");
        const std::optional<GameKind> game = gameByLabel(fields[0]);
        const std::optional<qint64> year = wholeNumber(fields[1], 9999);
        const std::optional<qint64> draw = wholeNumber(fields[2], HighestPrizeDraw);
        const std::optional<qint64> drawing = wholeNumber(fields[3], HighestPrizeDrawing);
        const QString& tier = fields[4];
        if (!game || !year || *year < FirstEditableYear || !draw || !drawing || *drawing < 1 ||
            !knownCurrency(fields[8]) || (tier != JackpotRow && !writableTierName(tier)))
            return QStringLiteral("не е ред от таблица с печалби");
        // Creates an empty entry when the key is new.
        DrawPrizes& prizes = draws[{gameIndex(*game), int(*year), int(*draw), int(*drawing)}];
        // An empty currency marks an entry just created: knownCurrency has already refused a row
        // with an empty one, so a filled entry cannot look new.
        if (prizes.Currency.isEmpty()) {
            prizes.Game = *game;
            prizes.Year = int(*year);
            prizes.Draw = int(*draw);
            prizes.Drawing = int(*drawing);
            prizes.Currency = fields[8];
        } else if (prizes.Currency != fields[8]) {
            return QStringLiteral("тиражът е в две валути");
        }
        // A jackpot row reuses the tier columns: winners holds 1 for won or 0 for not won, amount
        // holds the sum, and total must be empty. "jackpot,1,1234.50,,euro" becomes 123450
        // hundredths, won. A second jackpot for the same drawing is refused.
        if (tier == JackpotRow) {
            const std::optional<qint64> value = amount(fields[6]);
            if (prizes.Top || (fields[5] != QLatin1String("0") && fields[5] != QLatin1String("1")) ||
                !value || !fields[7].isEmpty())
                return QStringLiteral("джакпотът не е записан правилно");
            prizes.Top = Jackpot{*value, fields[5] == QLatin1String("1")};
            return {};
        }
        const std::optional<qint64> winners = wholeNumber(fields[5], MostPrizeWinners);
        const std::optional<qint64> each = amount(fields[6]);
        const std::optional<qint64> total = amount(fields[7]);
        if (!winners || !each || !total)
            return QStringLiteral("печалбата не е записана правилно");
        // Tiers keep the order of their rows, which is also the order in which they are searched,
        // shown and written back.
        prizes.Tiers.push_back({tier, *winners, *each, *total});
        return {};
    };
    // The header expected must be the one detected above, or every file of the other form would be
    // refused.
    reading.Refusal = readSideFileLines(bytes, QLatin1String(older ? OneDrawingHeader : PrizesHeader), take);
    if (!reading.Refusal.isEmpty())
        return reading;
    for (auto& [key, prizes] : draws)
        reading.Book.put(prizes);
    return reading;
}

// Writes the nine-column form whichever form was read, so an older file changes over at its first
// successful save.
QByteArray prizeBookText(const PrizeBook& book) {
    // Built by concatenation: a tier's name is the page's text, which may hold "%1".
    QString text = QLatin1String(PrizesHeader) + u'\n';
    // A drawing with neither tiers nor a jackpot produces no row and is therefore gone when the
    // text is read again.
    for (const auto& [key, prizes] : book.all()) {
        const QString drawing = gameLabel(prizes.Game) + u',' + QString::number(prizes.Year) + u',' +
                                QString::number(prizes.Draw) + u',' + QString::number(prizes.Drawing) + u',';
        const QString currency = u',' + prizes.Currency + u'\n';
        for (const PrizeTier& tier : prizes.Tiers)
            text += drawing + tier.Tier + u',' + QString::number(tier.Winners) + u',' +
                    amountText(tier.Amount) + u',' + amountText(tier.Total) + currency;
        // The currency text starts with its own comma, so the extra comma before it leaves the
        // total column empty, as the reader demands of a jackpot.
        if (prizes.Top)
            text += drawing + JackpotRow + (prizes.Top->Won ? QStringLiteral(",1,") : QStringLiteral(",0,")) +
                    amountText(prizes.Top->Amount) + u',' + currency;
    }
    // UTF-8 rather than Latin-1, because the currency "лева" and the names of tiers may be
    // Cyrillic.
    return text.toUtf8();
}

PrizeBookReading LoadPrizeBook(const QDir& folder) {
    const QString path = folder.filePath(QLatin1String(DrawPrizesFileName));
    const SideFileRead read = readSideFile(path, LargestPrizesFile);
    // Either way the book is empty when there is a Refusal, so a caller can use it without
    // checking first and simply finds no prizes.
    PrizeBookReading reading =
        read.Refusal.isEmpty() ? parsePrizeBook(read.Bytes) : PrizeBookReading{{}, read.Refusal};
    if (!reading.Refusal.isEmpty())
        reading.Refusal = QStringLiteral("Файлът с печалбите ") + QDir::toNativeSeparators(path) +
                          QStringLiteral(" не е прочетен: ") + reading.Refusal;
    return reading;
}

SaveResult SaveLearnedPrizes(const QDir& folder, const std::vector<DrawPrizes>& learned) {
    const QString path = folder.filePath(QLatin1String(DrawPrizesFileName));
    return SaveSideFileChange(path, LargestPrizesFile, [&](const QByteArray& current, QByteArray& next) {
        // The book is built from the bytes handed over by the save, not from one loaded earlier,
        // so that prizes stored in the meantime are carried over.
        PrizeBookReading reading = parsePrizeBook(current);
        if (!reading.Refusal.isEmpty())
            return QStringLiteral("файлът с печалбите ") + QDir::toNativeSeparators(path) +
                   QStringLiteral(" е повреден (") + reading.Refusal + QStringLiteral(") и не е променен");
        // One set of prizes that cannot be written refuses the whole save: the new text is made
        // only after every set has passed.
        for (const DrawPrizes& prizes : learned) {
            if (const QString problem = prizesWriteProblem(prizes); !problem.isEmpty())
                return QStringLiteral("печалбите не са записани: ") + problem;
            reading.Book.put(prizes);
        }
        next = prizeBookText(reading.Book);
        return QString();
    });
}

QStringList prizeLines(const DrawPrizes& prizes, std::optional<QDate> date) {
    // Built by concatenation: a tier's name is the page's text, which may hold "%1".
    QString heading = QStringLiteral("Печалби от ") + gameLabel(prizes.Game) + QStringLiteral(", тираж ") +
                      QString::number(prizes.Draw) + u'/' + QString::number(prizes.Year);
    // The drawing is named only from the second on, so the usual heading stays short.
    if (prizes.Drawing > 1)
        heading += QStringLiteral(", теглене ") + QString::number(prizes.Drawing);
    // Without a known date the brackets are left out altogether.
    if (date)
        heading += QStringLiteral(" (") + date->toString(QStringLiteral("dd.MM.yyyy")) + u')';
    QStringList lines{heading};
    for (const PrizeTier& tier : prizes.Tiers)
        lines << tier.Tier + QStringLiteral(": печеливши ") + QString::number(tier.Winners) +
                     QStringLiteral(", по ") + moneyText(tier.Amount, prizes.Currency) +
                     QStringLiteral(", общо ") + moneyText(tier.Total, prizes.Currency);
    if (prizes.Top)
        lines << QStringLiteral("Джакпот: ") + moneyText(prizes.Top->Amount, prizes.Currency) +
                     (prizes.Top->Won ? QStringLiteral(", Спечелен") : QStringLiteral(", Няма"));
    return lines;
}

// Rows for a single drawing, so game, year and draw have no columns here. Fields are not quoted,
// which relies on tier names without commas, as both the reader and the check before a save
// require. The jackpot row leaves the total empty, as in the side file.
QStringList prizeCsvLines(const DrawPrizes& prizes) {
    QStringList lines{QStringLiteral("drawing,tier,winners,amount,total,currency")};
    const QString drawing = QString::number(prizes.Drawing) + u',';
    for (const PrizeTier& tier : prizes.Tiers)
        lines << drawing + tier.Tier + u',' + QString::number(tier.Winners) + u',' + amountText(tier.Amount) +
                     u',' + amountText(tier.Total) + u',' + prizes.Currency;
    if (prizes.Top)
        lines << drawing + JackpotRow + (prizes.Top->Won ? QStringLiteral(",1,") : QStringLiteral(",0,")) +
                     amountText(prizes.Top->Amount) + u',' + u',' + prizes.Currency;
    return lines;
}

QString moneyText(qint64 hundredths, const QString& currency) {
    QString whole = QString::number(hundredths / 100);
    // Works from the right, so each inserted space leaves the positions still to come unmoved. For
    // 123456789 hundredths the whole part "1234567" gets spaces at 4 and then 1, giving "1 234
    // 567,89 €"; three digits or fewer get none.
    for (qsizetype at = whole.size() - 3; at > 0; at -= 3)
        whole.insert(at, u' ');
    // The hundredths are padded to two digits, so 5 is shown as ",05". A currency other than
    // "euro" gets the sign for leva.
    return QStringLiteral("%1,%2 %3")
        .arg(whole)
        .arg(hundredths % 100, 2, 10, QLatin1Char('0'))
        .arg(currency == QLatin1String("euro") ? QStringLiteral("€") : QStringLiteral("лв."));
}

} // namespace kavro
