// Word documents: the zip is opened with QuaZip, the body read with QXmlStreamReader.
#include "exchange/docx_text.h"

#include <QBuffer>
#include <QXmlStreamReader>

#include <quazip.h>
#include <quazipfile.h>

namespace kavro {

namespace {

// A year's results take a few hundred kilobytes of XML; this much more is not a results document.
constexpr qint64 LargestBody = 64 * 1024 * 1024;

const QLatin1String WordNamespace("http://schemas.openxmlformats.org/wordprocessingml/2006/main");

} // namespace

bool looksLikeZip(const QByteArray& bytes) { return bytes.startsWith("PK\x03\x04"); }

DocxText readDocxParagraphs(const QByteArray& bytes) {
    DocxText result;
    QByteArray zipBytes = bytes;
    QBuffer buffer(&zipBytes);
    QuaZip zip(&buffer);
    if (!zip.open(QuaZip::mdUnzip)) {
        result.Error = QStringLiteral("повреден zip архив");
        return result;
    }
    if (!zip.setCurrentFile(QStringLiteral("word/document.xml"))) {
        result.Error = QStringLiteral("не е документ на Word (няма word/document.xml)");
        return result;
    }
    QuaZipFile part(&zip);
    if (!part.open(QIODevice::ReadOnly)) {
        result.Error = QStringLiteral("word/document.xml не може да бъде прочетен");
        return result;
    }
    if (part.usize() > LargestBody) {
        result.Error = QStringLiteral("документът е твърде голям");
        return result;
    }
    const QByteArray body = part.read(part.usize() + 1);
    if (part.getZipError() != UNZ_OK || body.size() > LargestBody) {
        result.Error = QStringLiteral("word/document.xml не може да бъде прочетен");
        return result;
    }

    QXmlStreamReader xml(body);
    QString line;
    bool inParagraph = false;
    while (!xml.atEnd()) {
        const QXmlStreamReader::TokenType token = xml.readNext();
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
    return result;
}

} // namespace kavro
