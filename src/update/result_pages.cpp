// A small tag scanner over the operator's pages: elements opened and closed, their classes, and the
// text between them. It tolerates what browsers tolerate (unclosed elements, stray end tags).
#include "update/result_pages.h"

#include "update/page_walk.h"

#include "exchange/result_file.h"

#include <QRegularExpression>

#include <algorithm>
#include <functional>

namespace kavro {

QString siteGameName(GameKind game) { return gameLabel(game).replace(u'/', u'x'); }

QString decodeEntities(QString text) {
    text.replace(QLatin1String("&nbsp;"), QLatin1String(" "));
    text.replace(QLatin1String("&lt;"), QLatin1String("<"));
    text.replace(QLatin1String("&gt;"), QLatin1String(">"));
    text.replace(QLatin1String("&quot;"), QLatin1String("\""));
    text.replace(QLatin1String("&amp;"), QLatin1String("&"));
    return text;
}

namespace {

QString attribute(const QString& attributes, QLatin1String name) {
    static const QRegularExpression pattern(
        QStringLiteral("(?:^|\\s)([a-zA-Z-]+)\\s*=\\s*(?:\"([^\"]*)\"|'([^']*)'|([^\\s\"'>]+))"));
    for (auto it = pattern.globalMatch(attributes); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        if (match.captured(1).compare(name, Qt::CaseInsensitive) == 0)
            return decodeEntities(match.captured(2) + match.captured(3) + match.captured(4));
    }
    return {};
}

bool isVoidElement(const QString& name) {
    static const QStringList names = {
        QStringLiteral("br"),   QStringLiteral("img"), QStringLiteral("input"),  QStringLiteral("meta"),
        QStringLiteral("link"), QStringLiteral("hr"),  QStringLiteral("source"), QStringLiteral("wbr")};
    return names.contains(name);
}

bool isSideBar(const Element& element) {
    if (element.Name == QLatin1String("aside") || element.Name == QLatin1String("nav") ||
        element.Name == QLatin1String("footer"))
        return true;
    return std::any_of(element.Classes.begin(), element.Classes.end(), [](const QString& name) {
        return name.contains(QLatin1String("side"), Qt::CaseInsensitive);
    });
}

} // namespace

void walkPage(const QString& html, const PageWalk& walk) {
    static const QRegularExpression tag(
        QStringLiteral(
            "<!--.*?-->|<(script|style)\\b[^>]*>.*?</\\1\\s*>|<(/?)([a-zA-Z][a-zA-Z0-9]*)([^>]*)>"),
        QRegularExpression::DotMatchesEverythingOption | QRegularExpression::CaseInsensitiveOption);
    std::vector<Element> stack;
    qsizetype at = 0;
    for (auto it = tag.globalMatch(html); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        if (match.capturedStart() > at)
            walk.text(QStringView(html).mid(at, match.capturedStart() - at), stack);
        at = match.capturedEnd();
        if (match.capturedLength(3) == 0)
            continue; // a comment, a script or a style
        Element element;
        element.Name = match.captured(3).toLower();
        if (match.capturedLength(2) > 0) {
            const auto open = std::find_if(stack.rbegin(), stack.rend(),
                                           [&](const Element& e) { return e.Name == element.Name; });
            if (open == stack.rend())
                continue;
            const std::size_t keep = std::size_t(stack.rend() - open) - 1;
            while (stack.size() > keep) {
                walk.close(stack.back(), stack.size() - 1);
                stack.pop_back();
            }
            continue;
        }
        const QString attributes = match.captured(4);
        element.Classes = attribute(attributes, QLatin1String("class")).split(u' ', Qt::SkipEmptyParts);
        element.Href = attribute(attributes, QLatin1String("href"));
        element.Side = (!stack.empty() && stack.back().Side) || isSideBar(element);
        walk.open(element, stack);
        if (!isVoidElement(element.Name) && !attributes.trimmed().endsWith(u'/'))
            stack.push_back(std::move(element));
    }
    if (at < html.size())
        walk.text(QStringView(html).mid(at), stack);
}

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
