// SPDX-License-Identifier: GPL-3.0-or-later
// Word documents built in the tests, their paragraphs split into runs as word processors split them.
#pragma once

#include "support/zip_fixture.h"

#include <QByteArray>
#include <QStringList>

namespace kavro::test {

// A Word document whose paragraphs are `paragraphs`, each split into runs where it holds a '|'.
inline QByteArray docxOf(const QStringList& paragraphs) {
    QString body = QStringLiteral(
        "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>"
        "<w:document xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\"><w:body>");
    for (const QString& paragraph : paragraphs) {
        body += QStringLiteral("<w:p>");
        for (const QString& run : paragraph.split(u'|'))
            body +=
                QStringLiteral("<w:r><w:t xml:space=\"preserve\">%1</w:t></w:r>").arg(run.toHtmlEscaped());
        body += QStringLiteral("</w:p>");
    }
    body += QStringLiteral("</w:body></w:document>");

    return zipOf(deflatedPart(body.toUtf8()));
}

} // namespace kavro::test
