// SPDX-License-Identifier: GPL-3.0-or-later
// Writes the fuzz targets' hand-made seeds into a folder: sound and hostile Word documents, their
// bodies, short text files of each layout and of each fault, and the site's pages, sound and broken;
// the operator's sample files are handed to the file fuzzers beside these.
#include "exchange/zip_entry.h"
#include "support/zip_fixture.h"

#include <QDir>
#include <QFile>

#include <cstdio>

using namespace kavro;
using namespace kavro::test;

namespace {

// A fuzzer mutates short inputs best; a seed is cut to this.
constexpr qsizetype LongestSeed = 64 * 1024;

bool write(const QDir& folder, const QString& name, const QByteArray& bytes) {
    QFile file(folder.filePath(name));
    return file.open(QIODevice::WriteOnly) &&
           file.write(bytes.left(LongestSeed)) == bytes.left(LongestSeed).size();
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: fuzz_seeds FOLDER\n");
        return 2;
    }
    const QDir root(QString::fromLocal8Bit(argv[1]));
    for (const char* target : {"docx", "word_xml", "result_text", "result_pages", "side_files"}) {
        if (!root.mkpath(QLatin1String(target)))
            return 1;
    }
    const QDir docx(root.filePath(QStringLiteral("docx")));
    const QDir xml(root.filePath(QStringLiteral("word_xml")));
    const QDir text(root.filePath(QStringLiteral("result_text")));
    const QDir pages(root.filePath(QStringLiteral("result_pages")));

    QList<HostileFile> documents = hostileWordDocuments();
    const QByteArray body = wordXml(TwoResultParagraphs + paragraph("1\t2<w:tab/>3<w:br/>4"));
    documents.append({"stored", zipOf(storedPart(body)), {}});
    documents.append({"deflated", zipOf(deflatedPart(body)), {}});
    bool written = true;
    int number = 0;
    for (const HostileFile& document : documents) {
        const QString name = QStringLiteral("seed-%1").arg(++number);
        written = written && write(docx, name, document.Bytes);
        // The bodies that come out whole feed the parser's own target.
        const ZipEntry part = readZipEntry(document.Bytes, "word/document.xml", 64 * 1024 * 1024);
        if (!part.Bytes.isEmpty())
            written = written && write(xml, name, part.Bytes);
    }

    const QList<QByteArray> lines = {
        "Тираж   1/2018, Теглене 1: 5 10 11 35 40 41\r\nТираж   1/2018, Теглене 2: 3 8 15 23 25 31\r\n",
        "  1\t\t13, 18, 21, 30, 34, 37\t\t 2, 19, 20, 25, 31, 45\n",
        "  1-5, 6, 9,30,42,44\t\t2,17,20,25,32,36\n",
        "1,13,18,22,25,28,33     4,9,37,39,45,49\n417,18,20,24,27,33\n",
        "2005,1,1,1,2,3,4,5,6\n2005,1,2,7,8,9,10,11,12\n",
        "\xEF\xBB\xBF\xD2\xE8\xF0\xE0\xE6 1/2018",
    };
    for (const QByteArray& line : lines)
        written = written && write(text, QStringLiteral("seed-%1").arg(++number), line);
    for (const HostileFile& file : hostileTextFiles())
        written = written && write(text, QStringLiteral("seed-%1").arg(++number), file.Bytes.left(4096));

    const QByteArray balls = "<span class=\"ball-white\">5</span><span class='ball-white'>12</span>"
                             "<span class=ball-white>19</span><span class=\"ball-white\">23</span>"
                             "<span class=\"ball-white\">31</span><span class=\"ball-white\">40</span>";
    const QByteArray block = "<div class=\"tir_result\"><h3>Тираж 55 - 16.07.2026</h3>" + balls + "</div>";
    const QList<QByteArray> pageSeeds = {
        "<!DOCTYPE html><html><body><aside class=\"sidebar\">" + block + "</aside><main>" + block +
            "<table><tr><td><span class=\"ball-white\">6</span></td></tr></table></main></body></html>",
        "<div class=\"tir_result\">Тираж 7 - 01.02.2026<div class=\"teglene_title\">1</div>" + balls +
            "<div class=\"teglene_title\">2</div>" + balls + "</div>",
        "<html><body><ul><li><a href=\"/f/649_2024.txt\">2024</a><li><a href='649_2025.docx'> 2025 "
        "</a><li><a href=/content/files/2026/01/05/0123456789abcdef0123456789abcdef.txt>2026</a></ul>"
        "<nav><a href=\"https://elsewhere.test/649_2023.txt\">2023</a></nav></body></html>",
        "<script>var s = '" + block + "';</script><!-- " + block + " -->" + block,
        "<div class=\"tir_result\" data-x=\"a>b\">Тираж&nbsp;5&nbsp;-&nbsp;01.02.2026</span></p><b>" + balls,
        QByteArray("<div>").repeated(600) + block + QByteArray("</span>").repeated(600),
        "<div" + QByteArray(" a=1").repeated(2000) + " class=\"tir_result\">" + balls,
        block + "<script>" + block,
        block + "<!--" + block,
        block + "<a href=\"" + block,
    };
    for (const QByteArray& page : pageSeeds)
        written = written && write(pages, QStringLiteral("seed-%1").arg(++number), page);
    // The real pages, each cut to its draw block, which the fuzzer then mutates.
    const QDir samplePages(
        QDir(QString::fromLocal8Bit(qgetenv("KAVRO_SAMPLE_DATA"))).filePath(QStringLiteral("pages")));
    for (const QString& name : samplePages.entryList({QStringLiteral("*.html")}, QDir::Files)) {
        QFile file(samplePages.filePath(name));
        const QByteArray page = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
        const qsizetype block = page.indexOf("<div class=\"tir_result\">");
        if (block >= 0)
            written = written && write(pages, QStringLiteral("seed-%1").arg(++number), page.mid(block, 8192));
    }

    // The side files, after the byte that picks one: 0 the dates, 1 the prizes, 2 the ticket book.
    const QDir side(root.filePath(QStringLiteral("side_files")));
    const QList<QByteArray> sideSeeds = {
        QByteArray(1, '\0') + "year,draw,date\n2026,0,2026-01-01\n2026,84,2026-10-25\n",
        QByteArray(1, '\0') + "year,draw,date\r\n2026,85,2026-02-30\r\n",
        QByteArray(1, '\1') + "game,year,draw,drawing,tier,winners,amount,total,currency\n"
                              "6/49,2026,50,1,4 числа,597,47.30,28238.10,euro\n"
                              "6/49,2026,50,1,jackpot,0,2287643.62,,euro\n"
                              "5/35,2026,50,2,4 числа,12,45.2,542.4,euro\n",
        QByteArray(1, '\1') + "game,year,draw,tier,winners,amount,total,currency\n"
                              "6/49,2025,7,6 числа,1,999999999999.99,999999999999.99,лева\n",
        QByteArray(1, '\2') + "id,game,numbers,from,draws,name\n1,6/49,1 2 3 4 5 6,85/2026,10,Пул 5%1\n"
                              "2,5/35,1 2 3 4 5 6 7,,,\n",
        QByteArray(1, '\2') + "id,game,numbers,from,draws,name\n"
                              "3,6/49,wheel 1 2 3 4 5 6 7 8 guarantee 3 if 4,0/2026,5,Система 1\n"
                              "3.1,6/49,1 2 3 4 5 6,,,\n3.2,6/49,3 4 5 6 7 8 1,,,\n"
                              "told,6/49,84/2026 drawing 1,,,\n",
    };
    for (const QByteArray& seed : sideSeeds)
        written = written && write(side, QStringLiteral("seed-%1").arg(++number), seed);
    return written ? 0 : 1;
}
