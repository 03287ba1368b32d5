// SPDX-License-Identifier: GPL-3.0-or-later
// The page's date comes from the same title as its draw; each prize table is read row by row, a row
// being a tier when its first cell names one. An amount is taken only with the currency it names.
#include "update/result_prizes.h"

#include "exchange/year_alignment.h"
#include "update/page_walk.h"
#include "update/result_pages.h"

#include <QRegularExpression>

#include <algorithm>
#include <set>

namespace kavro {

namespace {

// Entities are decoded first, so that the blank an &nbsp; turns into is collapsed together with
// its neighbours.
QString cleanText(const QString& text) { return decodeEntities(text).simplified(); }

bool isGroupBlank(QChar c) { return c == u' ' || c == QChar(0x00A0) || c == QChar(0x202F); }

// The whole text must be the currency's name, so words before or after it give nothing. The
// spellings of one currency come back as one string, which lets callers compare currencies by
// plain equality.
std::optional<QString> currencyNamed(const QString& text) {
    const QString name = text.toLower();
    if (name == QLatin1String("euro") || name == QLatin1String("eur") || name == QStringLiteral("€") ||
        name == QStringLiteral("евро"))
        return QStringLiteral("euro");
    if (name == QStringLiteral("лева") || name == QStringLiteral("лв.") || name == QStringLiteral("лв") ||
        name == QStringLiteral("лев"))
        return QStringLiteral("лева");
    return std::nullopt;
}

// A count of winners: digits, perhaps grouped by blanks.
std::optional<qint64> pageCount(const QString& text) {
    QString digits = text;
    // Blanks are dropped wherever they stand, so "1 234" counts as 1234. The limit of 10 digits is
    // checked before the conversion, which therefore cannot overflow; a number above
    // MostPrizeWinners is refused afterwards like any other text that is no count.
    digits.removeIf(isGroupBlank);
    if (digits.isEmpty() || digits.size() > 10 ||
        !std::all_of(digits.begin(), digits.end(), [](QChar c) { return c >= u'0' && c <= u'9'; }))
        return std::nullopt;
    const qint64 value = digits.toLongLong();
    return value <= MostPrizeWinners ? std::optional<qint64>(value) : std::nullopt;
}

// A tier's name as the file can hold it: letters, digits and a few signs, at most LongestTierName.
QString tierName(const QString& cell) {
    QString name;
    // A character that is not allowed becomes a blank instead of vanishing, so the words beside it
    // stay apart: "3*числа" gives "3 числа".
    for (QChar c : cell)
        name += (c.isLetterOrNumber() && !c.isSurrogate()) || QStringLiteral("+-/.()").contains(c) ? c : u' ';
    // The second trim is for a cut that falls just after a blank.
    return name.simplified().left(LongestTierName).trimmed();
}

// Gives "тираж 55/2026" for the first drawing and "тираж 55/2026, теглене 2" for the second.
QString drawingName(const PageFacts& facts, int drawing) {
    QString name =
        QStringLiteral("тираж ") + QString::number(facts.Draw) + u'/' + QString::number(facts.Year);
    if (drawing > 1)
        name += QStringLiteral(", теглене ") + QString::number(drawing);
    return name;
}

} // namespace

// Callers must look at Problem first: where it is set, the amount and currency were not filled in.
// The pattern tries grouped thousands before plain digits; otherwise "1 234 лв." would be read as
// 1 with "234 лв." for its currency. Points group thousands only when a comma, a blank or the end
// follows, so "1.234 лв." is 1234 whole, while "12.50 евро" is 12 and 50 hundredths.
PageAmount pageAmount(const QString& text) {
    // Blanks (or points) between thousands, then a decimal point or comma and the cents.
    static const QRegularExpression money(QStringLiteral(
        "^([-−–]?)\\s*(\\d{1,3}(?:[ \\x{00A0}\\x{202F}]\\d{3})+|\\d{1,3}(?:\\.\\d{3})+(?=,|\\s|$)|\\d+)"
        "(?:[.,](\\d{1,2}))?(?:\\s*(\\S.*))?$"));
    PageAmount amount;
    const QString clean = cleanText(text);
    const QRegularExpressionMatch match = money.match(clean);
    if (!match.hasMatch()) {
        amount.Problem = QStringLiteral("„") + clean.left(40) + QStringLiteral("“ не е сума");
        return amount;
    }
    QString whole = match.captured(2);
    whole.removeIf([](QChar c) { return isGroupBlank(c) || c == u'.'; });
    const std::optional<QString> currency = currencyNamed(match.captured(4).trimmed());
    // The first problem found is the one reported. The limit of 12 digits keeps the multiplication
    // by 100 below well inside 64 bits.
    if (!match.captured(1).isEmpty())
        amount.Problem = QStringLiteral("„") + clean.left(40) + QStringLiteral("“ е отрицателна сума");
    else if (whole.size() > 12)
        amount.Problem = QStringLiteral("„") + clean.left(40) + QStringLiteral("“ има повече от 12 цифри");
    else if (!currency)
        amount.Problem = QStringLiteral("„") + clean.left(40) + QStringLiteral("“ не е в лева или евро");
    if (!amount.Problem.isEmpty())
        return amount;
    const QString cents = match.captured(3);
    // A single digit after the separator means tenths: "1 234,5 лв." gives 1234 * 100 + 50 =
    // 123450. With no cents the capture is empty and toInt() gives 0.
    amount.Hundredths = whole.toLongLong() * 100 + (cents.size() == 1 ? cents.toInt() * 10 : cents.toInt());
    amount.Currency = *currency;
    return amount;
}

// Works in two steps: the walk only collects raw text (title, table cells, jackpots), and the
// parsing starts once it has ended, when the draw and year needed for the messages are known.
// Nothing is returned without a block or a readable title; a bad amount costs only its own
// drawing, which is then named in Refused.
std::optional<PageFacts> resultsPageFacts(GameKind game, const QString& html) {
    // Within the block: the open div.tir_numbers, div.tir_jackpot or div.tir_pechalbi, by its depth.
    enum class Part { None, Numbers, Jackpot, Prizes };
    // Moves only forward, so the first matching block is the only one read.
    enum class State { Before, Inside, Done } state = State::Before;
    std::size_t blockDepth = 0;
    Part part = Part::None;
    std::size_t partDepth = 0;
    QString title, jackpotText, cell;
    bool inCell = false;
    int drawing = 0; // the drawing whose numbers came last
    struct Table {
        int Drawing;
        std::vector<QStringList> Rows;
    };
    struct JackpotText {
        int Drawing;
        QString Text;
    };
    std::vector<Table> tables;
    std::vector<JackpotText> jackpots;

    const auto isCell = [](const Element& element) {
        return element.Name == QLatin1String("td") || element.Name == QLatin1String("th");
    };
    PageWalk walk;
    walk.open = [&](const Element& element, const std::vector<Element>& stack) {
        const bool div = element.Name == QLatin1String("div");
        if (state == State::Before) {
            if (div && !element.Side && element.Classes.contains(QLatin1String("tir_result"))) {
                state = State::Inside;
                // At opening, the stack does not yet hold the element, so its size is the depth
                // that the close call will later give for this same element. The part's depth
                // relies on this too.
                blockDepth = stack.size();
            }
            return;
        }
        if (state != State::Inside)
            return;
        // A part is looked for only while none is open, so a div inside a part cannot start
        // another or move partDepth.
        if (part == Part::None && div) {
            if (element.Classes.contains(QLatin1String("tir_numbers"))) {
                part = Part::Numbers;
                ++drawing;
            } else if (element.Classes.contains(QLatin1String("tir_jackpot"))) {
                part = Part::Jackpot;
                jackpotText.clear();
            } else if (element.Classes.contains(QLatin1String("tir_pechalbi"))) {
                part = Part::Prizes;
                // A table that comes before any numbers is counted to drawing 1.
                tables.push_back({std::max(drawing, 1), {}});
            } else {
                return;
            }
            partDepth = stack.size();
        } else if (part == Part::Prizes) {
            if (element.Name == QLatin1String("tr"))
                tables.back().Rows.emplace_back();
            else if (isCell(element) && !tables.back().Rows.empty()) {
                inCell = true;
                cell.clear();
            }
        }
    };
    walk.close = [&](const Element& element, std::size_t depth) {
        if (state != State::Inside)
            return;
        if (inCell && isCell(element)) {
            inCell = false;
            tables.back().Rows.back() << cleanText(cell);
        }
        // Only the part's own div has this depth while the part is open. A jackpot is handed over
        // here, so one whose div is still open when the page ends is not taken.
        if (part != Part::None && depth == partDepth) {
            if (part == Part::Jackpot)
                jackpots.push_back({std::max(drawing, 1), jackpotText});
            part = Part::None;
            inCell = false;
        }
        if (depth == blockDepth)
            state = State::Done;
    };
    walk.text = [&](QStringView text, const std::vector<Element>&) {
        if (state != State::Inside)
            return;
        // The title gathers all text of the block outside the three parts, which is why the
        // heading is searched for within it. Text comes in pieces, split at each tag, and is
        // therefore appended.
        if (part == Part::None)
            title += text;
        else if (part == Part::Jackpot)
            jackpotText += text;
        else if (inCell)
            cell += text;
    };
    // Ends the walk once the block has closed; the rest of the page is not scanned.
    walk.done = [&] { return state == State::Done; };
    walkPage(html, walk);

    static const QRegularExpression heading(
        QStringLiteral("Тираж\\s+(\\d{1,3})\\s*[-–]\\s*(\\d{1,2})\\.(\\d{1,2})\\.(\\d{4})"));
    const QRegularExpressionMatch match = heading.match(cleanText(title));
    // A block still open at the page's end is accepted, as long as its title was found.
    if (state == State::Before || !match.hasMatch())
        return std::nullopt;
    PageFacts facts;
    facts.Draw = match.captured(1).toInt();
    facts.Year = match.captured(4).toInt();
    // "Тираж 55 - 16.07.2026" gives draw 55, year 2026 and 16 July 2026. An impossible day gives
    // an invalid date but does not reject the page; keep() tests for that.
    facts.Date = QDate(facts.Year, match.captured(3).toInt(), match.captured(2).toInt());

    std::map<int, DrawPrizes> drawings; // by drawing
    const auto prizesOf = [&](int number) -> DrawPrizes& {
        DrawPrizes& prizes = drawings[number];
        prizes.Game = game;
        prizes.Year = facts.Year;
        prizes.Draw = facts.Draw;
        prizes.Drawing = number;
        return prizes;
    };
    std::set<int> refused;
    // Drops all that was gathered for the drawing, tiers included, and remembers its number so
    // that a later table or jackpot does not bring it back. The erase ends the life of any
    // reference from prizesOf(), so callers must go on to the next item at once.
    const auto refuse = [&](int number, const QString& why) {
        facts.Refused << drawingName(facts, number) + QStringLiteral(": ") + why;
        refused.insert(number);
        drawings.erase(number);
    };
    for (const Table& table : tables) {
        if (refused.count(table.Drawing))
            continue;
        std::vector<PrizeTier> tiers;
        QString currency;
        QString problem;
        for (const QStringList& row : table.Rows) {
            // A tier's row has at least four cells: name, winners, amount for each and total, the
            // name starting with a digit.
            if (row.size() < 4 || row[0].isEmpty() || !row[0][0].isDigit())
                continue; // a heading
            const std::optional<qint64> winners = pageCount(row[1]);
            const PageAmount each = pageAmount(row[2]);
            const PageAmount total = pageAmount(row[3]);
            const QString name = tierName(row[0]);
            if (!winners)
                problem = QStringLiteral("„") + row[1].left(40) + QStringLiteral("“ не е брой печалби");
            else if (!each.Problem.isEmpty() || !total.Problem.isEmpty())
                problem = each.Problem.isEmpty() ? total.Problem : each.Problem;
            else if ((!currency.isEmpty() && currency != each.Currency) || each.Currency != total.Currency)
                problem = QStringLiteral("сумите са в две валути");
            if (!problem.isEmpty())
                break;
            // The first tier sets the currency and each later one must match it. The tiers stay in
            // a local list until the whole table has passed, so a bad row leaves no half table
            // behind.
            currency = each.Currency;
            tiers.push_back({name, *winners, each.Hundredths, total.Hundredths});
        }
        DrawPrizes& prizes = prizesOf(table.Drawing);
        if (problem.isEmpty() && !prizes.Tiers.empty())
            problem = QStringLiteral("две таблици с печалби");
        if (problem.isEmpty() && !prizes.Currency.isEmpty() && !tiers.empty() && prizes.Currency != currency)
            problem = QStringLiteral("сумите са в две валути");
        if (!problem.isEmpty()) {
            refuse(table.Drawing, QStringLiteral("печалбите не са взети: ") + problem);
            continue;
        }
        prizes.Tiers = std::move(tiers);
        if (!currency.isEmpty())
            prizes.Currency = currency;
    }
    // Jackpots come after all tables, because whether one was won may depend on the winners of its
    // tier.
    for (const JackpotText& jackpot : jackpots) {
        if (refused.count(jackpot.Drawing))
            continue;
        QString text = cleanText(jackpot.Text);
        const bool won = text.contains(QStringLiteral("Спечелен"), Qt::CaseInsensitive);
        const bool notWon = text.contains(QStringLiteral("Няма"), Qt::CaseInsensitive);
        // The words were noted above and now go, to leave the bare amount: "Джакпот: 1 234,50 лв.
        // Спечелен" becomes "1 234,50 лв.". With "Джакпот: Няма" nothing is left, and the jackpot
        // is passed over without a refusal.
        text.remove(QStringLiteral("Джакпот"), Qt::CaseInsensitive)
            .remove(QStringLiteral("Спечелен"), Qt::CaseInsensitive)
            .remove(QStringLiteral("Няма"), Qt::CaseInsensitive);
        text = text.simplified();
        if (text.startsWith(u':'))
            text = text.mid(1).trimmed();
        if (text.isEmpty())
            continue;
        const PageAmount amount = pageAmount(text);
        DrawPrizes& prizes = prizesOf(jackpot.Drawing);
        QString problem = amount.Problem;
        if (problem.isEmpty() && prizes.Top)
            problem = QStringLiteral("два джакпота");
        if (problem.isEmpty() && !prizes.Currency.isEmpty() && prizes.Currency != amount.Currency)
            problem = QStringLiteral("сумите са в две валути");
        if (!problem.isEmpty()) {
            refuse(jackpot.Drawing, QStringLiteral("джакпотът не е взет: ") + problem);
            continue;
        }
        prizes.Currency = amount.Currency;
        // The page names no winner beside the amount: the jackpot was won where its tier had winners.
        const PrizeTier* top = prizes.tierOf(gameInfo(game).NumbersPerDrawing);
        // The page's own word goes first: "Спечелен" means won, even beside "Няма"; "Няма" alone
        // means not won. Only where neither stands do the tier's winners decide.
        prizes.Top = Jackpot{amount.Hundredths, won || (!notWon && top && top->Winners > 0)};
    }
    // The map is ordered by key, so the prizes come out by ascending drawing. Entries made for a
    // table without tiers are left out here.
    for (auto& [number, prizes] : drawings)
        if (!prizes.empty() && !prizes.Currency.isEmpty())
            facts.Prizes.push_back(std::move(prizes));
    return facts;
}

// Collects year and draw from the links in dropdown lists, in page order and without repeats: a
// path ending in "/results/6x49/2026-55" gives (2026, 55) for the game of that site name.
std::vector<std::pair<int, int>> offeredDraws(GameKind game, const QString& html) {
    static const QRegularExpression link(QStringLiteral("/results/([0-9a-z]+)/(\\d{4})-(\\d{1,3})/?$"));
    std::vector<std::pair<int, int>> draws;
    std::optional<std::size_t> listDepth;
    PageWalk walk;
    walk.open = [&](const Element& element, const std::vector<Element>& stack) {
        // A list within an open list does not replace it; the outer one's end resets the depth,
        // after which a further list can be read.
        if (!listDepth && element.Name == QLatin1String("ul") &&
            element.Classes.contains(QLatin1String("dropdown-menu"))) {
            listDepth = stack.size();
        } else if (listDepth && element.Name == QLatin1String("a")) {
            const QRegularExpressionMatch match = link.match(QUrl(element.Href).path());
            if (match.hasMatch() && match.captured(1) == siteGameName(game)) {
                const std::pair<int, int> draw{match.captured(2).toInt(), match.captured(3).toInt()};
                if (std::find(draws.begin(), draws.end(), draw) == draws.end())
                    draws.push_back(draw);
            }
        }
    };
    walk.close = [&](const Element&, std::size_t depth) {
        if (listDepth && depth == *listDepth)
            listDepth.reset();
    };
    walk.text = [](QStringView, const std::vector<Element>&) {};
    walkPage(html, walk);
    return draws;
}

void PageFactsKept::read(GameKind game, const QByteArray& page) {
    // Overwritten by each call, and keep() compares all pages by it, so the pages read into one
    // object must be of one game.
    game_ = game;
    const QString html = QString::fromUtf8(page);
    std::optional<PageFacts> facts = resultsPageFacts(game, html);
    const std::optional<PageDraw> draw = resultsPageDraw(game, html);
    // The two readings of the page must agree on year and draw; otherwise the page is left out
    // without a message.
    if (!facts || !draw || draw->Year != facts->Year || draw->Draw != facts->Draw)
        return;
    pages_.push_back({std::move(*facts), draw->Drawings});
}

// Gathers from all pages first and writes dates and prizes once each at the end. The result is
// false only when a write failed; refused or contradicting data is just told in `lines`.
bool PageFactsKept::keep(const QDir& folder, const GameArchive& held, QStringList& lines) const {
    const DrawDates known = LoadDrawDates(folder).Dates;
    DrawDates dates;
    std::vector<DrawPrizes> prizes;
    std::set<std::pair<int, int>> taken;
    for (const Page& page : pages_) {
        const PageFacts& facts = page.Facts;
        // A draw counts as taken even if its page is then turned down below, so a second page of
        // it is not tried.
        if (!taken.insert({facts.Year, facts.Draw}).second)
            continue; // the latest page read twice
        // Only a page whose every drawing the archive now holds with the page's numbers.
        const bool conflicts =
            std::any_of(page.Drawings.begin(), page.Drawings.end(), [&](const DrawRecord& shown) {
                for (int slot = 0; slot < held.RecordCount; ++slot) {
                    const DrawRecord& record = held.Slots[size_t(slot)];
                    if (record.Year == shown.Year && record.DrawNo == shown.DrawNo &&
                        record.DrawingNo == shown.DrawingNo && sameNumbers(game_, record, shown))
                        return false;
                }
                return true;
            });
        // Skipped without a line, before the page's refusals are passed on: one drawing that is
        // missing or has other numbers rules out the whole page.
        if (conflicts)
            continue;
        lines << facts.Refused;
        if (facts.Date.isValid()) {
            const std::optional<QDate> date = known.date(facts.Year, facts.Draw);
            // The date is checked in a set of its own, so a bad one is reported without spoiling
            // those already gathered. A known date is not replaced: the same one needs nothing, a
            // different one gives a line.
            DrawDates one;
            one.set(facts.Year, facts.Draw, facts.Date);
            if (const QString problem = datesWriteProblem(one); !problem.isEmpty())
                lines << problem;
            else if (!date)
                dates.set(facts.Year, facts.Draw, facts.Date);
            else if (*date != facts.Date)
                lines << QStringLiteral("тираж ") + QString::number(facts.Draw) + u'/' +
                             QString::number(facts.Year) + QStringLiteral(": страницата дава дата ") +
                             dateText(facts.Date) + QStringLiteral(", а известната е ") + dateText(*date) +
                             QStringLiteral("; датата не е променена");
        }
        for (const DrawPrizes& drawing : facts.Prizes) {
            if (const QString problem = prizesWriteProblem(drawing); !problem.isEmpty())
                lines << problem;
            else
                prizes.push_back(drawing);
        }
    }
    // The two writes are independent: if the dates fail, the prizes are still tried, and either
    // failure makes the result false.
    bool saved = true;
    if (!dates.empty()) {
        if (const SaveResult result = SaveLearnedDates(folder, dates); !result) {
            lines << QStringLiteral("Датите на тиражите не са записани: ") + result.Error;
            saved = false;
        }
    }
    if (!prizes.empty()) {
        if (const SaveResult result = SaveLearnedPrizes(folder, prizes); !result) {
            lines << QStringLiteral("Печалбите не са записани: ") + result.Error;
            saved = false;
        }
    }
    return saved;
}

} // namespace kavro
