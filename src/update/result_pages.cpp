// SPDX-License-Identifier: GPL-3.0-or-later
// The readers of the operator's pages, over the tag scanner's events.
#include "update/result_pages.h"

#include "exchange/result_file.h"
#include "update/page_walk.h"

#include <QRegularExpression>

#include <algorithm>
#include <climits>
#include <functional>

namespace kavro {

// Turns a statistics page's HTML into links to yearly files, and a results page's HTML into one
// checked draw. Both readers fill a PageWalk with lambdas that share local variables and call
// walkPage once: the open handler starts collecting, the text handler appends, the close handler
// finishes the item. Links are judged as their element closes, while the draw is judged after the
// walk and given up whole if one part fails. Small helpers beside them give a game's name in
// addresses, find a year in a text and recognize a body that is HTML.
QString siteGameName(GameKind game) { return gameLabel(game).replace(u'/', u'x'); }

std::optional<int> yearInText(const QString& text) {
    // The look-arounds refuse a year inside a longer run of digits, so 12012 gives nothing; the
    // pattern covers 1950 to 2099. The same year written twice still counts as one.
    static const QRegularExpression year(QStringLiteral("(?<!\\d)(19[5-9]\\d|20\\d\\d)(?!\\d)"));
    std::optional<int> found;
    for (auto it = year.globalMatch(text); it.hasNext();) {
        const int value = it.next().captured(1).toInt();
        if (found && *found != value)
            return std::nullopt; // "2011–2012" names no one year
        found = value;
    }
    return found;
}

std::vector<YearFileLink> yearFileLinks(GameKind game, const QString& html, const QUrl& page) {
    std::vector<YearFileLink> links;
    QString href;
    QString text;
    bool inLink = false;
    static const QRegularExpression fileName(QStringLiteral("\\.(txt|docx)$"),
                                             QRegularExpression::CaseInsensitiveOption);
    // /content/files/2023/01/12/<32 hex>.txt: the file's upload date.
    static const QRegularExpression uploaded(
        QStringLiteral("/(\\d{4})/(\\d{1,2})/\\d{1,2}/[0-9a-f]{32}\\.(?:txt|docx)$"),
        QRegularExpression::CaseInsensitiveOption);
    PageWalk walk;
    walk.open = [&](const Element& element, const std::vector<Element>&) {
        if (element.Name == QLatin1String("a") && !element.Side) {
            // A side bar's link never gets here, so inLink stays false and its text and end tag
            // are ignored.
            inLink = true;
            href = element.Href;
            text.clear();
        }
    };
    walk.close = [&](const Element& element, std::size_t) {
        if (element.Name != QLatin1String("a") || !inLink)
            return;
        inLink = false;
        // A relative href becomes absolute here, before host, scheme and port are compared. The
        // extension is matched on the path alone, so a query after the file name does not matter.
        const QUrl address = page.resolved(QUrl(href));
        if (!address.isValid() || address.host() != page.host() || address.scheme() != page.scheme() ||
            address.port() != page.port() || !fileName.match(address.path()).hasMatch())
            return;
        // A name that tells no game passes; it must then have an upload date or a year in the
        // link's text to be taken below.
        const std::optional<GameKind> named = gameFromFileName(address.fileName());
        if (named && *named != game)
            return;
        YearFileLink link{yearInText(decodeEntities(text)).value_or(0), address};
        if (const QRegularExpressionMatch date = uploaded.match(address.path()); date.hasMatch()) {
            link.UploadYear = date.captured(1).toInt();
            link.UploadMonth = date.captured(2).toInt();
        } else if (!named && link.Year == 0) {
            return; // no year, no game's file name, no upload date: some other document
        }
        if (link.Year == 0 && named)
            link.Year = yearFromFileName(address.fileName()).value_or(0);
        if (link.Year != 0 && link.Year < FirstArchiveYear)
            return;
        // Year 0 means unknown and never counts as a duplicate year, or a second undated file
        // would be lost; such links are compared by address alone.
        const bool seen = std::any_of(links.begin(), links.end(), [&](const YearFileLink& l) {
            return l.Address == address || (link.Year != 0 && l.Year == link.Year);
        });
        if (!seen)
            links.push_back(link);
    };
    walk.text = [&](QStringView part, const std::vector<Element>&) {
        if (inLink)
            text += part;
    };
    walkPage(html, walk);
    // Years ascending; the files whose year only their lines tell after them, in page order.
    std::stable_sort(links.begin(), links.end(), [](const YearFileLink& a, const YearFileLink& b) {
        // Links of 2012, 0 and 2010 come out as 2010, 2012, 0. The sort is stable, which is what
        // keeps several undated files in page order.
        return (a.Year == 0 ? INT_MAX : a.Year) < (b.Year == 0 ? INT_MAX : b.Year);
    });
    return links;
}

int drawingsOnResultsPage(GameKind game) {
    // 6/49 and 6/42 have one drawing a draw, 5/35 two ("Теглене 1", "Теглене 2").
    static constexpr std::array<int, GameCount> drawings = {1, 1, 2};
    // The table is indexed by gameIndex, so its entries must stay in that order.
    return drawings[std::size_t(gameIndex(game))];
}

std::optional<PageDraw> resultsPageDraw(GameKind game, const QString& html) {
    // The block is open while its div is on the stack; done once it closes. So is each div.tir_numbers.
    enum class State { Before, Inside, Done } state = State::Before;
    std::size_t blockDepth = 0;
    std::optional<std::size_t> numbersDepth; // the open div.tir_numbers
    bool inBall = false;
    QString title;
    QString ball;
    std::vector<std::vector<int>> groups; // the balls of each div.tir_numbers
    int drawingTitles = 0;                // div.teglene_title
    bool badBall = false;
    PageWalk walk;
    walk.open = [&](const Element& element, const std::vector<Element>& stack) {
        if (state == State::Before && element.Name == QLatin1String("div") && !element.Side &&
            element.Classes.contains(QLatin1String("tir_result"))) {
            state = State::Inside;
            // On opening, the stack holds the elements around this div, so its size is the place
            // the div will take and the depth that close receives for it: with two elements
            // around, 2 both times.
            blockDepth = stack.size();
        } else if (state != State::Inside) {
            return;
        } else if (element.Name == QLatin1String("div") &&
                   element.Classes.contains(QLatin1String("tir_numbers"))) {
            // A div.tir_numbers nested in an open one starts no new group; its balls join the
            // outer one.
            if (!numbersDepth) {
                numbersDepth = stack.size();
                groups.emplace_back();
            }
        } else if (element.Name == QLatin1String("div") &&
                   element.Classes.contains(QLatin1String("teglene_title"))) {
            ++drawingTitles;
        } else if (numbersDepth && element.Name == QLatin1String("span") &&
                   element.Classes.contains(QLatin1String("ball-white"))) {
            inBall = true;
            ball.clear();
        }
    };
    walk.close = [&](const Element& element, std::size_t depth) {
        if (state != State::Inside)
            return;
        if (inBall && element.Name == QLatin1String("span")) {
            inBall = false;
            bool ok = false;
            const int number = decodeEntities(ball).trimmed().toInt(&ok);
            // A ball that is no number still adds a 0 to its group; this flag is what refuses the
            // draw afterwards.
            badBall = badBall || !ok;
            groups.back().push_back(number);
        }
        if (numbersDepth && depth == *numbersDepth)
            numbersDepth.reset();
        if (depth == blockDepth)
            state = State::Done;
    };
    walk.text = [&](QStringView part, const std::vector<Element>&) {
        if (state != State::Inside)
            return;
        // Text inside div.tir_numbers but outside a ball is dropped, so that it cannot mix with
        // the title the heading is searched in.
        if (inBall)
            ball += part;
        else if (!numbersDepth)
            title += part;
    };
    walk.done = [&] { return state == State::Done; };
    walkPage(html, walk);

    // One div.tir_numbers a drawing, each of the game's count of numbers, no more drawings than the
    // game holds a draw, and a regular draw: anything else is not this game's results page.
    static const QRegularExpression heading(
        QStringLiteral("Тираж\\s+(\\d{1,3})\\s*[-–]\\s*\\d{1,2}\\.\\d{1,2}\\.(\\d{4})"));
    // "Тираж 55 - 16.07.2026" gives draw 55 and year 2026; day and month are matched but not
    // captured.
    const QRegularExpressionMatch match = heading.match(decodeEntities(title));
    const std::size_t perDrawing = std::size_t(gameInfo(game).NumbersPerDrawing);
    // A block still open when the page ends is in state Inside, and is accepted if it passes the
    // same tests as a closed one.
    if (state == State::Before || !match.hasMatch() || badBall || groups.empty() ||
        int(groups.size()) > drawingsOnResultsPage(game) ||
        (drawingTitles > 0 && drawingTitles != int(groups.size())) ||
        std::any_of(groups.begin(), groups.end(),
                    [&](const std::vector<int>& group) { return group.size() != perDrawing; }))
        return std::nullopt;
    PageDraw draw;
    draw.Draw = match.captured(1).toInt();
    draw.Year = match.captured(2).toInt();
    // The heading allows three digits, up to 999, so the limit is applied here: 110 passes and 111
    // does not.
    if (draw.Draw > HighestPageDrawNo)
        return std::nullopt;
    for (std::size_t i = 0; i < groups.size(); ++i) {
        const int drawing = int(i) + 1;
        // An empty text from checkDrawing means the drawing is valid; one that is not refuses the
        // whole draw.
        if (!checkDrawing(game, draw.Year, draw.Draw, drawing, groups[i]).isEmpty())
            return std::nullopt;
        DrawRecord record{quint16(draw.Year), quint16(draw.Draw), quint16(drawing), {}};
        std::copy(groups[i].begin(), groups[i].end(), record.Numbers.begin());
        draw.Drawings.push_back(record);
    }
    return draw;
}

bool looksLikeWebPage(const QByteArray& bytes) {
    // The first 1024 bytes are enough to tell. Trimming does not remove a UTF-8 byte order mark,
    // so it is cut separately, with the white space after it.
    const QByteArray start = bytes.left(1024).trimmed().toLower();
    const QByteArray body = start.startsWith("\xEF\xBB\xBF") ? start.mid(3).trimmed() : start;
    return body.startsWith('<') || start.contains("<html") || start.contains("<!doctype");
}

} // namespace kavro
