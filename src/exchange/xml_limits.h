// SPDX-License-Identifier: GPL-3.0-or-later
// Limits that keep the parse of an XML document linear in its size: a quick scan of the markup before
// the real parser sees it, refusing a document type declaration, deep nesting and crowded elements.
#pragma once

#include <QString>
#include <QStringView>

namespace kavro {

inline constexpr int DeepestXmlNesting = 256;
// The parser compares each attribute of an element with every other one and looks each prefix up
// among the namespaces in scope, so both counts are held small; a Word document needs a few dozen.
inline constexpr int MostXmlAttributes = 128;
inline constexpr int MostXmlNamespaces = 128;

// Why the markup of `xml` passes the limits, or an empty text when it keeps within them. Markup that is
// not well formed is left to the parser to refuse.
QString checkXmlLimits(QStringView xml);

} // namespace kavro
