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

    // A body in UTF-16 or UTF-32 is decoded here, so that the limits scan sees its markup; any other is
    // left to the parser, which follows its declaration.
    QString why;
    QString decoded;
    const std::optional<QStringConverter::Encoding> encoding =
        QStringConverter::encodingForData(part.Bytes, u'<');
    const bool wide = encoding && *encoding != QStringConverter::Utf8;
    if (wide) {
        QStringDecoder decoder(*encoding);
        decoded = decoder(part.Bytes);
        why = checkXmlLimits(QStringView(decoded));
    } else {
        why = checkXmlLimits(QByteArrayView(part.Bytes));
    }
    if (!why.isEmpty()) {
        result.Error = QStringLiteral("word/document.xml: ") + why;
        return result;
    }
    QXmlStreamReader xml;
    if (wide)
        xml.addData(decoded);
    else
        xml.addData(part.Bytes);
    readBody(xml, result);
    return result;
}

} // namespace kavro
