// SPDX-License-Identifier: GPL-3.0-or-later
// Every character is looked at a bounded number of times: a search that finds no end ends the page, an
// end tag of an element that is not open costs one look-up, and the stack never grows past its limit.
#include "update/page_walk.h"

#include <QHash>

#include <algorithm>

namespace kavro {

QString decodeEntities(QString text) {
    text.replace(QLatin1String("&nbsp;"), QLatin1String(" "));
    text.replace(QLatin1String("&lt;"), QLatin1String("<"));
    text.replace(QLatin1String("&gt;"), QLatin1String(">"));
    text.replace(QLatin1String("&quot;"), QLatin1String("\""));
    text.replace(QLatin1String("&amp;"), QLatin1String("&"));
    return text;
}

namespace {

// Tag names kept to be shared between the tags that bear them; a page of more names allocates the rest.
constexpr qsizetype MaxKeptNames = 256;

QString decoded(QStringView text) {
    return text.contains(u'&') ? decodeEntities(text.toString()) : text.toString();
}

bool isAsciiLetter(QChar c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'); }

bool isSpace(QChar c) { return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\f'; }

bool isVoidElement(const QString& name) {
    static const QStringList names = {
        QStringLiteral("br"),   QStringLiteral("img"), QStringLiteral("input"),  QStringLiteral("meta"),
        QStringLiteral("link"), QStringLiteral("hr"),  QStringLiteral("source"), QStringLiteral("wbr")};
    return names.contains(name);
}

// Elements whose body is not markup; it is passed over whole.
bool isRawTextElement(const QString& name) {
    return name == QLatin1String("script") || name == QLatin1String("style");
}

bool isSideBarName(const QString& name) {
    return name == QLatin1String("aside") || name == QLatin1String("nav") || name == QLatin1String("footer");
}

bool namesSideBar(const QStringList& classes) {
    return std::any_of(classes.begin(), classes.end(), [](const QString& name) {
        return name.contains(QLatin1String("side"), Qt::CaseInsensitive);
    });
}

// What a tag's name says of it, found once per name.
struct NameRole {
    QString Name;
    bool Void = false;
    bool RawText = false;
    bool SideBar = false;
};

NameRole roleOf(QString name) {
    NameRole role;
    role.Void = isVoidElement(name);
    role.RawText = isRawTextElement(name);
    role.SideBar = isSideBarName(name);
    role.Name = std::move(name);
    return role;
}

class Scanner {
public:
    Scanner(const QString& html, const PageWalk& walk) : page_(html), walk_(walk) {
        stack_.reserve(MaxPageNesting);
    }

    void run() {
        const qsizetype end = page_.size();
        while (at_ < end) {
            const qsizetype lt = page_.indexOf(u'<', at_);
            if (lt < 0)
                break;
            const QChar next = lt + 1 < end ? page_[lt + 1] : QChar();
            if (isAsciiLetter(next))
                startTag(lt);
            else if (next == u'/' && lt + 2 < end && isAsciiLetter(page_[lt + 2]))
                endTag(lt);
            else if (next == u'!' || next == u'?' || next == u'/')
                markup(lt);
            else {
                at_ = lt + 1; // a '<' that starts no tag is text
                continue;
            }
            if (walk_.done && walk_.done())
                return;
        }
        emitText(end);
    }

private:
    // Text from the last tag's end up to `to`.
    void emitText(qsizetype to) {
        if (to > textFrom_ && walk_.text)
            walk_.text(page_.mid(textFrom_, to - textFrom_), stack_);
    }

    // The tag, comment or script ended at `next` (the page's end where it never ends).
    void resumeAt(qsizetype next) {
        at_ = next < 0 ? page_.size() : next;
        textFrom_ = at_;
    }

    qsizetype endOfName(qsizetype from) const {
        while (from < page_.size() && !isSpace(page_[from]) && page_[from] != u'/' && page_[from] != u'>')
            ++from;
        return from;
    }

    // The name at [from, to) in lower case, into `name_`, which is never shared: no allocation.
    void readName(qsizetype from, qsizetype to) {
        name_.resize(to - from);
        QChar* out = name_.data();
        for (qsizetype at = from; at < to; ++at) {
            const QChar c = page_[at];
            *out++ = c >= u'A' && c <= u'Z' ? QChar(c.unicode() + (u'a' - u'A')) : c;
        }
    }

    // `name_` as a string of its own and its role, kept for the later tags of that name where there
    // were few names before it.
    NameRole role() {
        if (const auto found = roles_.constFind(name_); found != roles_.cend())
            return *found;
        NameRole role = roleOf(QString(name_.constData(), name_.size()));
        if (roles_.size() < MaxKeptNames)
            roles_.insert(role.Name, role);
        return role;
    }

    // The classes of a class attribute; the last list is reused for the same text.
    void setClasses(Element& element, QStringView text) {
        if (text != lastClassText_) {
            lastClassText_ = text.toString();
            lastClasses_ = decoded(text).split(u' ', Qt::SkipEmptyParts);
            lastClassesSide_ = namesSideBar(lastClasses_);
        }
        element.Classes = lastClasses_;
    }

    // A comment, a doctype, a processing instruction or "</>": passed over.
    void markup(qsizetype lt) {
        emitText(lt);
        const QStringView rest = page_.mid(lt);
        if (rest.startsWith(QLatin1String("<!--"))) {
            const qsizetype close = page_.indexOf(QLatin1String("-->"), lt + 4);
            resumeAt(close < 0 ? close : close + 3);
        } else {
            const qsizetype close = page_.indexOf(u'>', lt + 2);
            resumeAt(close < 0 ? close : close + 1);
        }
    }

    void endTag(qsizetype lt) {
        emitText(lt);
        const qsizetype nameEnd = endOfName(lt + 2);
        readName(lt + 2, nameEnd);
        const qsizetype close = page_.indexOf(u'>', nameEnd);
        resumeAt(close < 0 ? close : close + 1);
        if (close < 0 || !openCount_.contains(name_))
            return; // a tag cut off by the page's end is no tag; a stray end tag closes nothing
        while (!stack_.empty()) {
            const bool found = stack_.back().Name == name_;
            pop();
            if (found)
                break;
        }
    }

    void startTag(qsizetype lt) {
        emitText(lt);
        const qsizetype nameEnd = endOfName(lt + 1);
        Element element;
        readName(lt + 1, nameEnd);
        const NameRole name = role();
        element.Name = name.Name;
        QStringView classes;
        bool hasClass = false;
        bool hasHref = false;
        bool selfClosing = false;
        const qsizetype end = page_.size();
        qsizetype at = nameEnd;
        // Attributes: name, name=value, name="value" or name='value', up to the '>' outside quotes.
        for (;;) {
            while (at < end && (isSpace(page_[at]) || page_[at] == u'/')) {
                selfClosing = page_[at] == u'/';
                ++at;
            }
            if (at >= end) {
                resumeAt(-1); // a tag cut off by the page's end is no tag
                return;
            }
            if (page_[at] == u'>')
                break;
            selfClosing = false;
            const qsizetype nameFrom = at;
            ++at; // a name may start with '='
            while (at < end && !isSpace(page_[at]) && page_[at] != u'/' && page_[at] != u'>' &&
                   page_[at] != u'=')
                ++at;
            const QStringView attribute = page_.mid(nameFrom, at - nameFrom);
            while (at < end && isSpace(page_[at]))
                ++at;
            QStringView value;
            if (at < end && page_[at] == u'=') {
                ++at;
                while (at < end && isSpace(page_[at]))
                    ++at;
                if (at < end && (page_[at] == u'"' || page_[at] == u'\'')) {
                    const qsizetype close = page_.indexOf(page_[at], at + 1);
                    if (close < 0) {
                        resumeAt(-1);
                        return;
                    }
                    value = page_.mid(at + 1, close - at - 1);
                    at = close + 1;
                } else {
                    const qsizetype from = at;
                    while (at < end && !isSpace(page_[at]) && page_[at] != u'>')
                        ++at;
                    value = page_.mid(from, at - from);
                    selfClosing = value.endsWith(u'/');
                }
            }
            // The first of a name counts, as in browsers.
            if (!hasClass && attribute.compare(QLatin1String("class"), Qt::CaseInsensitive) == 0) {
                hasClass = true;
                classes = value;
            } else if (!hasHref && attribute.compare(QLatin1String("href"), Qt::CaseInsensitive) == 0) {
                hasHref = true;
                element.Href = decoded(value);
            }
        }
        resumeAt(at + 1);
        if (name.RawText) {
            skipRawText(element.Name);
            return;
        }
        if (!classes.isEmpty())
            setClasses(element, classes);
        const bool kept = !selfClosing && !name.Void;
        if (kept && stack_.size() >= MaxPageNesting)
            pop();
        element.Side = (!stack_.empty() && stack_.back().Side) || name.SideBar ||
                       (!classes.isEmpty() && lastClassesSide_);
        if (walk_.open)
            walk_.open(element, stack_);
        if (kept) {
            ++openCount_[element.Name];
            stack_.push_back(std::move(element));
        }
    }

    // Up to the first "</name" followed by a space, '/' or '>', and past its '>'.
    void skipRawText(const QString& name) {
        const QString closing = QStringLiteral("</") + name;
        for (qsizetype from = at_;;) {
            const qsizetype found = page_.indexOf(closing, from, Qt::CaseInsensitive);
            if (found < 0) {
                resumeAt(-1);
                return;
            }
            const qsizetype after = found + closing.size();
            if (after >= page_.size() || isSpace(page_[after]) || page_[after] == u'/' ||
                page_[after] == u'>') {
                const qsizetype close = page_.indexOf(u'>', after);
                resumeAt(close < 0 ? close : close + 1);
                return;
            }
            from = after;
        }
    }

    void pop() {
        if (walk_.close)
            walk_.close(stack_.back(), stack_.size() - 1);
        const auto open = openCount_.find(stack_.back().Name);
        if (--*open == 0)
            openCount_.erase(open);
        stack_.pop_back();
    }

    const QStringView page_;
    const PageWalk& walk_;
    qsizetype at_ = 0;       // where the scan goes on
    qsizetype textFrom_ = 0; // where the text not yet given starts
    std::vector<Element> stack_;
    QHash<QString, int> openCount_;  // the open elements by name, so that a stray end tag costs one look-up
    QString name_;                   // the name of the tag being read
    QHash<QString, NameRole> roles_; // of the first names seen
    QString lastClassText_;
    QStringList lastClasses_;
    bool lastClassesSide_ = false;
};

} // namespace

void walkPage(const QString& html, const PageWalk& walk) { Scanner(html, walk).run(); }

} // namespace kavro
