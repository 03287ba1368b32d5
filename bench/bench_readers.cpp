// SPDX-License-Identifier: GPL-3.0-or-later
// Each reader of result files at 1, 4 and 16 MB of one layout: the time per byte should not grow with
// the size. Prints, per reader, the time per byte at 4 and 16 MB over that at 1 MB (1.0 is linear).
#include "exchange/csv_export.h"
#include "exchange/docx_text.h"
#include "exchange/result_file.h"
#include "support/zip_fixture.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <functional>
#include <malloc.h>
#include <map>
#include <random>
#include <string>
#include <unistd.h>

using namespace kavro;

namespace {

constexpr qsizetype MB = 1024 * 1024;

// Six distinct numbers of 1..49, different from line to line so that a Word document does not pack
// beyond what a real one does.
QByteArray numbers(std::mt19937& random, const char* separator) {
    QByteArray text;
    quint64 taken = 0;
    for (int count = 0; count < 6;) {
        const int number = int(random() % 49) + 1;
        if (taken & (quint64(1) << number))
            continue;
        taken |= quint64(1) << number;
        if (count++ > 0)
            text += separator;
        text += QByteArray::number(number);
    }
    return text;
}

// Lines made by `line(random, draw)` up to `size` bytes.
QByteArray linesOf(qsizetype size, const std::function<QByteArray(std::mt19937&, int)>& line,
                   const QByteArray& first = {}) {
    std::mt19937 random(2005);
    QByteArray text = first;
    text.reserve(size + 256);
    for (int draw = 1; text.size() < size; draw = draw % 999 + 1)
        text += line(random, draw);
    return text;
}

QByteArray operatorLines(qsizetype size) {
    return linesOf(size, [](std::mt19937& random, int draw) {
        return QByteArray::number(draw).rightJustified(3) + "-" + numbers(random, ",") + "\t\t" +
               numbers(random, ",") + "\n";
    });
}

QByteArray csvRows(qsizetype size) {
    return linesOf(
        size,
        [](std::mt19937& random, int draw) {
            return "2005," + QByteArray::number(draw) + ",1," + numbers(random, ",") + "\n";
        },
        csvHeader(GameKind::Game649).toLatin1() + "\n");
}

// The body's size is the measure: the zip around it is smaller.
QByteArray wordBody(qsizetype size) {
    return test::wordXml(linesOf(size, [](std::mt19937& random, int draw) {
        return "<w:p><w:r><w:t xml:space=\"preserve\">Тираж " + QByteArray::number(draw) +
               "/2018, </w:t></w:r><w:r><w:t>Теглене 1: " + numbers(random, " ") + "</w:t></w:r></w:p>";
    }));
}

// The worst markup the limits let through: every element as crowded with attributes as allowed.
QByteArray crowdedBody(qsizetype size) {
    QByteArray element = "<w:p";
    for (int i = 0; i < 128; ++i)
        element += " a" + QByteArray::number(i) + "=\"\"";
    element += "/>";
    return test::wordXml(element.repeated(size / element.size()));
}

template <typename Make, typename Read> void readSized(benchmark::State& state, Make make, Read read) {
    static std::map<qsizetype, QByteArray> made; // one per size, per reader
    const qsizetype size = state.range(0) * MB;
    const QByteArray& bytes = made.try_emplace(size, make(size)).first->second;
    for (auto _ : state)
        benchmark::DoNotOptimize(read(bytes));
    state.SetBytesProcessed(state.iterations() * size); // a Word document counts its body, not its zip
}

void BM_OperatorLines(benchmark::State& state) {
    readSized(state, operatorLines, [](const QByteArray& bytes) {
        return readResultFile(GameKind::Game649, QStringLiteral("649_2005.txt"), bytes).Drawings.size();
    });
}

void BM_CsvRows(benchmark::State& state) {
    readSized(state, csvRows, [](const QByteArray& bytes) {
        return readResultFile(GameKind::Game649, QStringLiteral("649.csv"), bytes).Drawings.size();
    });
}

void BM_WordDocument(benchmark::State& state) {
    readSized(
        state, [](qsizetype size) { return test::zipOf(test::deflatedPart(wordBody(size))); },
        [](const QByteArray& bytes) {
            const DocxText document = readDocxParagraphs(bytes);
            if (!document.Error.isEmpty())
                std::abort();
            return document.Paragraphs.size();
        });
}

void BM_CrowdedWordBody(benchmark::State& state) {
    readSized(state, crowdedBody,
              [](const QByteArray& bytes) { return readDocumentXml(bytes).Error.size(); });
}

// 1, 4 and 16 MB of each.
BENCHMARK(BM_OperatorLines)->RangeMultiplier(4)->Range(1, 16)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CsvRows)->RangeMultiplier(4)->Range(1, 16)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WordDocument)->RangeMultiplier(4)->Range(1, 16)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CrowdedWordBody)->RangeMultiplier(4)->Range(1, 16)->Unit(benchmark::kMillisecond);

// Keeps the time per byte of each run, by reader and size.
class PerByteReporter : public benchmark::ConsoleReporter {
public:
    PerByteReporter() : ConsoleReporter(isatty(fileno(stdout)) ? OO_Color : OO_None) {}

    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            const auto bytes = run.counters.find("bytes_per_second");
            if (run.run_type == Run::RT_Iteration && bytes != run.counters.end() && bytes->second.value > 0) {
                const std::string name = run.benchmark_name();
                const std::size_t slash = name.find('/');
                perByte_[name.substr(0, slash)][std::stoi(name.substr(slash + 1))] =
                    1.0 / bytes->second.value;
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }

    void printRatios() const {
        for (const auto& [reader, sizes] : perByte_) {
            const auto base = sizes.find(1);
            if (base == sizes.end())
                continue;
            for (const auto& [size, time] : sizes) {
                if (size != 1)
                    std::printf("per-byte ratio %s %d MB / 1 MB = %.2f\n", reader.c_str(), size,
                                time / base->second);
            }
        }
    }

private:
    std::map<std::string, std::map<int, double>> perByte_;
};

} // namespace

int main(int argc, char** argv) {
    // glibc maps blocks above 32 MB afresh at every allocation, so only the 16 MB runs (whose text
    // takes 32 MB) would pay for new pages at every iteration; one heap, never trimmed, lets every size
    // reuse its memory alike.
    mallopt(M_MMAP_MAX, 0);
    mallopt(M_TRIM_THRESHOLD, 1 << 30);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    PerByteReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.printRatios();
    benchmark::Shutdown();
    return 0;
}
