// SPDX-License-Identifier: GPL-3.0-or-later
// Word documents: word/document.xml taken out of the zip by the bounded reader, its markup checked
// against the limits, then its body read with QXmlStreamReader.
#include "exchange/docx_text.h"

#include "exchange/xml_limits.h"
#include "exchange/zip_entry.h"

#include <QStringDecoder>
#include <QXmlStreamReader>

namespace kavro {

namespace {

// A year's results take a few hundred kilobytes of XML; this much more is not a results document.
constexpr qint64 LargestBody = 64 * 1024 * 1024;

const QLatin1String WordNamespace("http://schemas.openxmlformats.org/wordprocessingml/2006/main");

void readBody(QXmlStreamReader& xml, DocxText& result) {
    QString line;
    bool inParagraph = false;
    while (!xml.atEnd()) {
        const QXmlStreamReader::TokenType token = xml.readNext();
        if (token == QXmlStreamReader::DTD) {
            result.Paragraphs.clear();
            result.Error = QStringLiteral("word/document.xml съдържа декларации (DTD), които не се четат");
            return;
        }
        if (token != QXmlStreamReader::StartElement && token != QXmlStreamReader::EndElement)
            continue;
        if (xml.namespaceUri() != WordNamespace)
            continue;
        const QStringView name = xml.name();
        if (token == QXmlStreamReader::EndElement) {
            if (name == u"p" && inParagraph) {
                result.Paragraphs << line;
                line.clear();
                inParagraph = false;
            }
            continue;
        }
        if (name == u"p") {
            inParagraph = true;
        } else if (name == u"t") {
            line += xml.readElementText();
        } else if (name == u"tab") {
            line += u'\t';
        } else if (name == u"br" || name == u"cr") {
            result.Paragraphs << line;
            line.clear();
        }
    }
    if (xml.hasError()) {
        result.Paragraphs.clear();
        result.Error = QStringLiteral("повреден word/document.xml: ") + xml.errorString();
    }
}

} // namespace

bool looksLikeZip(const QByteArray& bytes) { return bytes.startsWith("PK\x03\x04"); }

DocxText readDocxParagraphs(const QByteArray& bytes) {
    DocxText result;
    const ZipEntry part = readZipEntry(bytes, "word/document.xml", LargestBody);
    if (!part.Refusal.isEmpty()) {
        result.Error = part.Refusal;
        return result;
    }
    if (!part.Found) {
        result.Error = QStringLiteral("не е документ на Word (няма word/document.xml)");
        return result;
    }

    return readDocumentXml(part.Bytes);
}

DocxText readDocumentXml(const QByteArray& body) {
    DocxText result;
    // Decoded here rather than by the parser, so that the limits scan sees the same characters: UTF-8
    // unless a byte-order mark or the first '<' shows a wider encoding, as Word writes nothing else.
    const std::optional<QStringConverter::Encoding> encoding = QStringConverter::encodingForData(body, u'<');
    QStringDecoder decoder(encoding.value_or(QStringConverter::Utf8));
    const QString text = decoder(body);
    if (const QString why = checkXmlLimits(text); !why.isEmpty()) {
        result.Error = QStringLiteral("word/document.xml: ") + why;
        return result;
    }
    QXmlStreamReader xml(text);
    readBody(xml, result);
    return result;
}

} // namespace kavro
