// SPDX-License-Identifier: GPL-3.0-or-later
// A small tag scanner over the operator's pages: elements opened and closed, their classes, and the
// text between them, in one pass whose time grows with the page's length alone, whatever the page holds.
#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

#include <cstddef>
#include <functional>
#include <vector>

namespace kavro {

// Elements open at once, at most; one opened deeper closes the deepest first, as browsers do.
inline constexpr std::size_t MaxPageNesting = 512;

struct Element {
    QString Name; // in lower case
    QStringList Classes;
    QString Href;
    bool Side = false; // a side bar or within one
};

// Calls `open(element, stack)`, `close(element)` and `text(text, stack)` in page order; `stack` holds
// the open elements around, outermost first. `done`, where set, is asked after each tag: once it says
// so the walk ends there.
struct PageWalk {
    std::function<void(const Element&, const std::vector<Element>&)> open;
    std::function<void(const Element&, std::size_t depth)> close; // depth: its place on the stack
    std::function<void(QStringView, const std::vector<Element>&)> text;
    std::function<bool()> done;
};

// Tolerates what browsers tolerate: unclosed elements, stray end tags, a tag, comment or script that
// runs to the end of the page (the rest is then that tag, comment or script). Script and style bodies
// and comments give no events; elements left open at the end are not closed.
void walkPage(const QString& html, const PageWalk& walk);

// The text with the few entities the operator's pages use replaced by their characters.
QString decodeEntities(QString text);

} // namespace kavro
