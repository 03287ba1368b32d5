// SPDX-License-Identifier: GPL-3.0-or-later
// The page's date comes from the same title as its draw; the prize table is read row by row, a row
// being a tier when its first cell names one and its next three are numbers.
#include "update/result_prizes.h"

#include "update/page_walk.h"

#include <QRegularExpression>

namespace kavro {

namespace {

// Reads from a results page what stands beside its numbers: the draw's date, the prize tiers and
// the jackpot. One walk over the page gathers raw text for three blocks, and the text is parsed
// after the walk, with amounts held as whole hundredths so that no rounding occurs. PageFactsKept
// collects the facts of several pages in memory through read and writes them out in keep, so a
// caller can drop them simply by not calling keep.
QString cleanText(const QString& text) { return decodeEntities(text).simplified(); }

// "1 234 567,89 лв." or "45,20 €": hundredths; nothing where the text holds no amount.
std::optional<qint64> pageAmount(const QString& text) {
    // Groups of three digits may be parted by a space, a no-break space or a dot; the comma starts
    // the fraction.
    static const QRegularExpression money(
        QStringLiteral("(\\d{1,3}(?:[ \\x{00A0}.]\\d{3})+|\\d+)(?:,(\\d{1,2}))?"));
    const QRegularExpressionMatch match = money.match(text);
    if (!match.hasMatch())
        return std::nullopt;
    QString whole = match.captured(1);
    whole.remove(u' ').remove(QChar(0x00A0)).remove(u'.');
    // Thirteen digits times 100 still fit a qint64 with room to spare; a longer number is refused
    // rather than overflowed.
    if (whole.size() > 13)
        return std::nullopt;
    const QString fraction = match.captured(2);
    // "1 234 567,89" gives 1234567 * 100 + 89 = 123456789. A single fraction digit means tenths,
    // so "45,2" gives 4500 + 20 = 4520.
    qint64 hundredths = whole.toLongLong() * 100;
    if (!fraction.isEmpty())
        hundredths += fraction.size() == 1 ? fraction.toInt() * 10 : fraction.toInt();
    return hundredths;
}

std::optional<qint64> pageCount(const QString& text) {
    QString digits = text;
    // The cells were simplified by cleanText, which turns other white space into plain spaces, so
    // removing those is enough: "1 234" gives 1234. An empty cell or one with other characters
    // fails the conversion and gives nothing.
    digits.remove(u' ');
    bool ok = false;
    const qint64 value = digits.toLongLong(&ok);
    return ok && value >= 0 && value <= 1'000'000'000LL ? std::optional<qint64>(value) : std::nullopt;
}

// The currency the page names, else the one of the draw's year.
QString currencyOf(const QString& text, int year) {
    // The euro is looked for first, so a text that shows amounts in both currencies counts as
    // euro.
    if (text.contains(u'€') || text.contains(QStringLiteral("евро"), Qt::CaseInsensitive) ||
        text.contains(QLatin1String("eur"), Qt::CaseInsensitive))
        return QStringLiteral("euro");
    if (text.contains(QStringLiteral("лв")) || text.contains(QStringLiteral("лев")))
        return QStringLiteral("лева");
    return year >= 2026 ? QStringLiteral("euro") : QStringLiteral("лева");
}

} // namespace

std::optional<PageFacts> resultsPageFacts(GameKind game, const QString& html) {
    enum class Block { None, Result, Prizes, Jackpot };
    Block inside = Block::None;
    // The place of the open block's div on the stack; it has meaning only while `inside` is not
    // None.
    std::size_t depth = 0;
    bool resultDone = false, prizesDone = false, jackpotDone = false;
    QString title, prizesText, jackpotText;
    bool inBall = false;
    std::vector<QStringList> rows;
    bool inCell = false;
    QString cell;

    // No `done` is set: the three blocks may come in any order, so the walk goes on to the page's
    // end.
    PageWalk walk;
    walk.open = [&](const Element& element, const std::vector<Element>& stack) {
        if (inside == Block::None && element.Name == QLatin1String("div") && !element.Side) {
            if (!resultDone && element.Classes.contains(QLatin1String("tir_result")))
                inside = Block::Result;
            else if (!prizesDone && element.Classes.contains(QLatin1String("tir_pechalbi")))
                inside = Block::Prizes;
            else if (!jackpotDone && element.Classes.contains(QLatin1String("tir_jackpot")))
                inside = Block::Jackpot;
            // Also set when no block was entered, which does no harm, as close does nothing while
            // `inside` is None.
            depth = stack.size();
            return;
        }
        // The balls' digits are kept out of the title text, which is searched for the draw number
        // and date.
        if (inside == Block::Result && element.Name == QLatin1String("span") &&
            element.Classes.contains(QLatin1String("ball-white")))
            inBall = true;
        if (inside == Block::Prizes) {
            // Cells count only after a row has been opened, so rows.back() has a row to add to
            // when the cell closes.
            if (element.Name == QLatin1String("tr"))
                rows.emplace_back();
            else if ((element.Name == QLatin1String("td") || element.Name == QLatin1String("th")) && !rows.empty()) {
                inCell = true;
                cell.clear();
            }
        }
    };
    walk.close = [&](const Element& element, std::size_t at) {
        if (inside == Block::None)
            return;
        if (inBall && element.Name == QLatin1String("span"))
            inBall = false;
        if (inCell && (element.Name == QLatin1String("td") || element.Name == QLatin1String("th"))) {
            inCell = false;
            rows.back() << cleanText(cell);
        }
        // The done flag belongs to the block that closes here, so a later div of the same class is
        // passed over while the other two kinds are still looked for.
        if (at == depth) {
            (inside == Block::Result ? resultDone : inside == Block::Prizes ? prizesDone : jackpotDone) = true;
            inside = Block::None;
        }
    };
    walk.text = [&](QStringView part, const std::vector<Element>&) {
        if (inside == Block::Result && !inBall)
            title += part;
        else if (inside == Block::Prizes) {
            prizesText += part;
            if (inCell)
                cell += part;
        } else if (inside == Block::Jackpot)
            jackpotText += part;
    };
    walkPage(html, walk);

    static const QRegularExpression heading(
        QStringLiteral("Тираж\\s+(\\d{1,3})\\s*[-–]\\s*(\\d{1,2})\\.(\\d{1,2})\\.(\\d{4})"));
    const QRegularExpressionMatch match = heading.match(decodeEntities(title));
    if (!match.hasMatch())
        return std::nullopt;
    PageFacts facts;
    facts.Draw = match.captured(1).toInt();
    facts.Year = match.captured(4).toInt();
    // The groups are day, month, year, and QDate takes them the other way round. A title with
    // 31.02 gives an invalid date, yet the draw and its prizes are still returned.
    facts.Date = QDate(facts.Year, match.captured(3).toInt(), match.captured(2).toInt());
    facts.Prizes.Game = game;
    facts.Prizes.Year = facts.Year;
    facts.Prizes.Draw = facts.Draw;
    facts.Prizes.Currency = currencyOf(cleanText(prizesText + jackpotText), facts.Year);
    for (const QStringList& row : rows) {
        // Heading rows drop out here, as their first cell does not begin with a digit.
        if (row.size() < 4 || row[0].isEmpty() || !row[0][0].isDigit())
            continue;
        const std::optional<qint64> winners = pageCount(row[1]);
        const std::optional<qint64> each = pageAmount(row[2]);
        const std::optional<qint64> total = pageAmount(row[3]);
        if (!winners || !each || !total)
            continue;
        // Commas and double quotes become spaces, so a stored tier name holds neither; it is cut
        // to 40 characters.
        QString tier = row[0];
        tier.replace(u',', u' ').replace(u'"', u' ');
        facts.Prizes.Tiers.push_back({tier.simplified().left(40), *winners, *each, *total});
    }
    const QString jackpot = cleanText(jackpotText);
    const bool won = jackpot.contains(QStringLiteral("Спечелен"), Qt::CaseInsensitive);
    const bool notWon = jackpot.contains(QStringLiteral("Няма"), Qt::CaseInsensitive);
    // The jackpot's text may name the game ("6 от 49") before the amount: the amount is the largest.
    std::optional<qint64> value;
    // "6 от 49: 1 234 567,89 лв." splits into pieces worth 600, 4900 and 123456789 hundredths, and
    // the last is kept as the largest.
    for (const QString& piece : jackpot.split(QRegularExpression(QStringLiteral("[^\\d ,.\\x{00A0}]+")))) {
        if (const std::optional<qint64> found = pageAmount(piece.trimmed()); found && (!value || *found > *value))
            value = found;
    }
    // An amount without either word is left out, since the text then does not say whether the
    // jackpot was won.
    if (value && (won || notWon))
        facts.Prizes.Top = Jackpot{*value, won};
    return facts;
}

void PageFactsKept::read(GameKind game, const QByteArray& page) {
    const std::optional<PageFacts> facts = resultsPageFacts(game, QString::fromUtf8(page));
    if (!facts)
        return;
    // Date and prizes are kept independently: a page with an impossible date can still give its
    // prizes, and one without a prize table its date.
    if (facts->Date.isValid())
        dates_.set(facts->Year, facts->Draw, facts->Date);
    if (!facts->Prizes.empty())
        prizes_.push_back(facts->Prizes);
}

void PageFactsKept::keep(const QDir& folder, QStringList& lines) const {
    // The two saves do not depend on each other; when the dates fail, a line is added and the
    // prizes are still tried.
    if (!dates_.empty()) {
        if (const SaveResult saved = SaveLearnedDates(folder, dates_); !saved)
            lines << QStringLiteral("Датите на тиражите не са записани: ") + saved.Error;
    }
    if (!prizes_.empty()) {
        if (const SaveResult saved = SaveLearnedPrizes(folder, prizes_); !saved)
            lines << QStringLiteral("Печалбите не са записани: ") + saved.Error;
    }
}

} // namespace kavro
