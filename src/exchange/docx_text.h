// SPDX-License-Identifier: GPL-3.0-or-later
// The paragraphs of a Word document (.docx), as lines of text.
#pragma once

#include <QByteArray>
#include <QStringList>

namespace kavro {

// True when the bytes start like a zip archive, as every .docx does.
bool looksLikeZip(const QByteArray& bytes);

struct DocxText {
    QStringList Paragraphs; // one line per paragraph; a line break inside one starts a new line
    QString Error;          // why the document could not be read; empty when it was
};

// Reads word/document.xml out of the document and keeps its paragraphs' text, tabs as tab characters.
// A damaged or hostile document is refused with the reason; the work is bounded by the bytes' size.
DocxText readDocxParagraphs(const QByteArray& bytes);

// The same for word/document.xml already taken out of its zip.
DocxText readDocumentXml(const QByteArray& body);

} // namespace kavro
