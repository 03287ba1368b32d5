// The walk over an operator's page that every reader of its pages shares: elements opened and closed,
// their classes, and the text between them, in page order.
#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

#include <functional>
#include <vector>

namespace kavro {

struct Element {
    QString Name;
    QStringList Classes;
    QString Href;
    bool Side = false; // a side bar or within one
};

// Calls `open(element, stack)`, `close(element)` and `text(text, stack)` in page order.
struct PageWalk {
    std::function<void(const Element&, const std::vector<Element>&)> open;
    std::function<void(const Element&, std::size_t depth)> close; // depth: its place on the stack
    std::function<void(QStringView, const std::vector<Element>&)> text;
};

void walkPage(const QString& html, const PageWalk& walk);

// The text with the page's few named entities (&nbsp; &lt; &gt; &quot; &amp;) decoded.
QString decodeEntities(QString text);

} // namespace kavro
