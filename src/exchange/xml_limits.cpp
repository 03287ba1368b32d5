// SPDX-License-Identifier: GPL-3.0-or-later
// One pass over the markup: comments, CDATA sections and processing instructions are skipped whole,
// quoted attribute values too, so a '<' or '=' inside them counts for nothing.
#include "exchange/xml_limits.h"

#include <vector>

namespace kavro {

namespace {

// Moves a cursor, at_, from one '<' to the next and lets run() choose by what follows it. A start
// tag goes through startTag(), which counts attributes and pushes its number of namespace
// declarations on declared_; an end tag pops that entry. So the size of declared_ is the current
// depth, and inScope_ stays the sum of its entries. The result is a refusal for the user at the
// first limit passed, or an empty text when the markup ends or breaks off.
char16_t unitAt(QStringView xml, qsizetype at) { return xml[at].unicode(); }

class MarkupScan {
public:
    explicit MarkupScan(QStringView xml) : xml_(xml) {}

    QString run() {
        for (;;) {
            at_ = find(u"<", at_);
            if (at_ < 0)
                return {};
            if (startsWith(u"<!--")) {
                // The search starts after the four units of the opener, so the dashes of "<!-->"
                // can't serve as the end of the comment too.
                at_ = skipPast(u"-->", at_ + 4);
            } else if (startsWith(u"<![CDATA[")) {
                at_ = skipPast(u"]]>", at_ + 9);
            } else if (startsWith(u"<!")) {
                // Must come after the comment and CDATA tests, since both of those also begin with
                // "<!".
                return QStringLiteral("съдържа декларации (DTD), които не се четат");
            } else if (startsWith(u"<?")) {
                at_ = skipPast(u"?>", at_ + 2);
            } else if (startsWith(u"</")) {
                // End tags are not matched by name. One with nothing open is passed over, because
                // back() and pop_back() on an empty vector are undefined.
                if (!declared_.empty()) {
                    inScope_ -= declared_.back();
                    declared_.pop_back();
                }
                at_ = skipPast(u">", at_ + 2);
            } else if (QString why = startTag(); !why.isEmpty()) {
                return why;
            }
            if (at_ < 0)
                return {}; // unterminated: the parser says so
        }
    }

private:
    bool isSpace(char16_t unit) const {
        return unit == u' ' || unit == u'\t' || unit == u'\r' || unit == u'\n';
    }

    bool startsWith(std::u16string_view text) const {
        if (at_ + qsizetype(text.size()) > xml_.size())
            return false;
        for (std::size_t i = 0; i < text.size(); ++i) {
            if (unitAt(xml_, at_ + qsizetype(i)) != text[i])
                return false;
        }
        return true;
    }

    // Where `text` next starts at or after `from`, or -1. The texts looked for are a few units long,
    // so the plain search stays linear.
    qsizetype find(std::u16string_view text, qsizetype from) const {
        // Negative when the text is longer than the markup; the loop then doesn't run and the
        // answer is -1.
        const qsizetype last = xml_.size() - qsizetype(text.size());
        for (qsizetype at = from; at <= last; ++at) {
            std::size_t i = 0;
            while (i < text.size() && unitAt(xml_, at + qsizetype(i)) == text[i])
                ++i;
            if (i == text.size())
                return at;
        }
        return -1;
    }

    // The position just after the next `text`, or -1 when there is none, which run() takes as the
    // end of its scan.
    qsizetype skipPast(std::u16string_view text, qsizetype from) const {
        const qsizetype found = find(text, from);
        return found < 0 ? -1 : found + qsizetype(text.size());
    }

    // "<name attr="value" …>" or "…/>": counts the attributes and the namespaces they declare.
    QString startTag() {
        int attributes = 0;
        int namespaces = 0;
        // Start of the latest word that followed a blank, or -1. The element's own name follows no
        // blank, so it is never taken for an attribute.
        qsizetype nameStart = -1;
        bool afterSpace = false;
        for (qsizetype at = at_ + 1; at < xml_.size(); ++at) {
            const char16_t unit = unitAt(xml_, at);
            if (unit == u'"' || unit == u'\'') {
                // Looks for the same kind of quote that opened the value, so the apostrophe in
                // "it's" does not close it.
                const qsizetype close = find(std::u16string_view(&unit, 1), at + 1);
                if (close < 0)
                    break;
                at = close;
                afterSpace = false;
            } else if (unit == u'>') {
                // `at` is at least at_ + 1, so the unit before it exists. An empty element opens
                // nothing: it has no end tag to pop an entry, so it must not push one.
                const bool empty = unitAt(xml_, at - 1) == u'/';
                at_ = at + 1;
                if (empty)
                    return {};
                // Tested before the push: the 256th open element is accepted and the 257th
                // refused.
                if (int(declared_.size()) >= DeepestXmlNesting)
                    return QStringLiteral("XML е вложен на повече от %1 нива").arg(DeepestXmlNesting);
                declared_.push_back(namespaces);
                inScope_ += namespaces;
                if (inScope_ > MostXmlNamespaces)
                    return QStringLiteral("XML обявява повече от %1 пространства от имена")
                        .arg(MostXmlNamespaces);
                return {};
            } else if (unit == u'=') {
                if (++attributes > MostXmlAttributes)
                    return QStringLiteral("елемент на XML има повече от %1 атрибута").arg(MostXmlAttributes);
                // In `<a xmlns:p="u">` the name starts at 3 and '=' is at 10; the unit at 8 is
                // ':', so this counts as a namespace.
                if (nameStart >= 0 && declaresNamespace(nameStart, at))
                    ++namespaces;
                nameStart = -1;
            } else if (isSpace(unit)) {
                // nameStart is kept, so in `xmlns = "u"` the name is still known when '=' comes.
                afterSpace = true;
            } else if (afterSpace) {
                nameStart = at;
                afterSpace = false;
            }
        }
        // The tag has no closing quote or no '>'. The -1 stops run(), which would otherwise go on
        // from the same '<' for ever.
        at_ = -1;
        return {};
    }

    // "xmlns" or "xmlns:prefix" from `from`, before the '=' at `equals` (blanks between allowed).
    bool declaresNamespace(qsizetype from, qsizetype equals) const {
        constexpr std::u16string_view Xmlns = u"xmlns";
        // With at least five units before '=', the unit read after "xmlns" is at `equals` at the
        // latest, so it lies within the markup.
        if (equals - from < qsizetype(Xmlns.size()))
            return false;
        for (std::size_t i = 0; i < Xmlns.size(); ++i) {
            if (unitAt(xml_, from + qsizetype(i)) != Xmlns[i])
                return false;
        }
        const char16_t next = unitAt(xml_, from + qsizetype(Xmlns.size()));
        return next == u':' || next == u'=' || isSpace(next);
    }

    QStringView xml_;
    qsizetype at_ = 0;
    std::vector<int> declared_; // namespaces declared by each open element
    // Sum of declared_; both change together, on a start tag that stays open and on an end tag.
    int inScope_ = 0;
};

} // namespace

QString checkXmlLimits(QStringView xml) { return MarkupScan(xml).run(); }

} // namespace kavro
