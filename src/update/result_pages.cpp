// The readers of the operator's pages, over the tag scanner's events.
#include "update/result_pages.h"

#include "exchange/result_file.h"
#include "update/page_walk.h"

#include <QRegularExpression>

#include <algorithm>

namespace kavro {

QString siteGameName(GameKind game) { return gameLabel(game).replace(u'/', u'x'); }

std::vector<YearFileLink> yearFileLinks(GameKind game, const QString& html, const QUrl& page) {
    std::vector<YearFileLink> links;
    QString href;
    QString text;
    bool inLink = false;
    static const QRegularExpression fileName(QStringLiteral("\\.(txt|docx)$"),
                                             QRegularExpression::CaseInsensitiveOption);
    PageWalk walk;
    walk.open = [&](const Element& element, const std::vector<Element>&) {
        if (element.Name == QLatin1String("a") && !element.Side) {
            inLink = true;
            href = element.Href;
            text.clear();
        }
    };
    walk.close = [&](const Element& element, std::size_t) {
        if (element.Name != QLatin1String("a") || !inLink)
            return;
        inLink = false;
        bool isYear = false;
        const QString shown = decodeEntities(text).trimmed();
        const int year = shown.size() == 4 ? shown.toInt(&isYear) : 0;
        if (!isYear || year < FirstArchiveYear)
            return;
        const QUrl address = page.resolved(QUrl(href));
        if (!address.isValid() || address.host() != page.host() || address.scheme() != page.scheme() ||
            !fileName.match(address.path()).hasMatch())
            return;
        if (const auto named = gameFromFileName(address.fileName()); named && *named != game)
            return;
        if (std::none_of(links.begin(), links.end(), [&](const YearFileLink& l) { return l.Year == year; }))
            links.push_back({year, address});
    };
    walk.text = [&](QStringView part, const std::vector<Element>&) {
        if (inLink)
            text += part;
    };
    walkPage(html, walk);
    std::sort(links.begin(), links.end(),
              [](const YearFileLink& a, const YearFileLink& b) { return a.Year < b.Year; });
    return links;
}

std::optional<PageDraw> resultsPageDraw(GameKind game, const QString& html) {
    // The block is open while its div is on the stack; done once it closes.
    enum class State { Before, Inside, Done } state = State::Before;
    std::size_t blockDepth = 0;
    bool inBall = false;
    QString title;
    QString ball;
    std::vector<int> numbers;
    bool badBall = false;
    PageWalk walk;
    walk.open = [&](const Element& element, const std::vector<Element>& stack) {
        if (state == State::Before && element.Name == QLatin1String("div") && !element.Side &&
            element.Classes.contains(QLatin1String("tir_result"))) {
            state = State::Inside;
            blockDepth = stack.size();
        } else if (state == State::Inside && element.Name == QLatin1String("span") &&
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
            badBall = badBall || !ok;
            numbers.push_back(number);
        }
        if (depth == blockDepth)
            state = State::Done;
    };
    walk.text = [&](QStringView part, const std::vector<Element>&) {
        if (state != State::Inside)
            return;
        if (inBall)
            ball += part;
        else
            title += part;
    };
    walk.done = [&] { return state == State::Done; };
    walkPage(html, walk);

    static const QRegularExpression heading(
        QStringLiteral("Тираж\\s+(\\d{1,3})\\s*[-–]\\s*\\d{1,2}\\.\\d{1,2}\\.(\\d{4})"));
    const QRegularExpressionMatch match = heading.match(decodeEntities(title));
    const int perDrawing = gameInfo(game).NumbersPerDrawing;
    if (state == State::Before || !match.hasMatch() || badBall || numbers.empty() ||
        numbers.size() % std::size_t(perDrawing) != 0 || int(numbers.size()) > perDrawing * HighestDrawingNo)
        return std::nullopt;
    PageDraw draw;
    draw.Draw = match.captured(1).toInt();
    draw.Year = match.captured(2).toInt();
    for (std::size_t first = 0; first < numbers.size(); first += std::size_t(perDrawing)) {
        const std::span<const int> group(numbers.data() + first, std::size_t(perDrawing));
        const int drawing = int(first) / perDrawing + 1;
        if (!checkDrawing(game, draw.Year, draw.Draw, drawing, group).isEmpty())
            return std::nullopt;
        DrawRecord record{quint16(draw.Year), quint16(draw.Draw), quint16(drawing), {}};
        std::copy(group.begin(), group.end(), record.Numbers.begin());
        draw.Drawings.push_back(record);
    }
    return draw;
}

bool looksLikeWebPage(const QByteArray& bytes) {
    const QByteArray start = bytes.left(1024).trimmed().toLower();
    const QByteArray body = start.startsWith("\xEF\xBB\xBF") ? start.mid(3).trimmed() : start;
    return body.startsWith('<') || start.contains("<html") || start.contains("<!doctype");
}

} // namespace kavro
