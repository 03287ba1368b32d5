// SPDX-License-Identifier: GPL-3.0-or-later
// The two page readers of the update (the results page's draw and the statistics page's yearly links)
// over hostile pages of 1 MB and of 16 MB, the largest answer the update takes: each case's time per
// byte at 16 MB against that at 1 MB shows that reading grows with the page's length alone.
#include "bench_ratio.h"
#include "update/result_pages.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

using namespace kavro;

namespace {

constexpr qsizetype Small = 1024 * 1024;
constexpr qsizetype Large = 16 * 1024 * 1024;

// `piece` repeated to `size` bytes, after `head` and before `tail` where they are given.
QByteArray repeated(qsizetype size, const QByteArray& piece, const QByteArray& head = {},
                    const QByteArray& tail = {}) {
    QByteArray page = head;
    page.reserve(size);
    while (page.size() + piece.size() + tail.size() <= size)
        page += piece;
    return page + tail;
}

struct HostileCase {
    const char* Name;
    QByteArray (*Make)(qsizetype size);
};

const HostileCase Cases[] = {
    {"unclosed_tags", [](qsizetype size) { return repeated(size, "<div class=\"a\"><span>x"); }},
    {"stray_end_tags",
     [](qsizetype size) { return repeated(size / 2, "<div>") + repeated(size - size / 2, "</span>"); }},
    {"unterminated_script", [](qsizetype size) { return repeated(size, "<script>x"); }},
    {"unterminated_comment", [](qsizetype size) { return repeated(size, "<!--x"); }},
    {"unterminated_tag", [](qsizetype size) { return repeated(size, "<a href=x"); }},
    {"deep_nesting",
     [](qsizetype size) {
         return repeated(size / 2, "<div><a href=\"/f/649_2020.txt\">") + repeated(size - size / 2, "</div>");
     }},
    {"million_attributes",
     [](qsizetype size) { return repeated(size, " a=1 class=x", "<div class=\"tir_result\"", ">"); }},
};

void BM_PageReaders(benchmark::State& state, const HostileCase& hostile, qsizetype size) {
    const QByteArray bytes = hostile.Make(size);
    const QUrl page(QStringLiteral("https://site.test/statistika/6x49"));
    for (auto _ : state) {
        const QString html = QString::fromUtf8(bytes);
        benchmark::DoNotOptimize(resultsPageDraw(GameKind::Game649, html));
        benchmark::DoNotOptimize(yearFileLinks(GameKind::Game649, html, page));
    }
    state.SetBytesProcessed(state.iterations() * bytes.size());
}

std::string nameOf(const HostileCase& hostile, qsizetype size) {
    return std::string("BM_PageReaders/") + hostile.Name + "/" + std::to_string(size / (1024 * 1024)) + "MB";
}

} // namespace

int main(int argc, char** argv) {
    for (const HostileCase& hostile : Cases) {
        for (qsizetype size : {Small, Large})
            benchmark::RegisterBenchmark(nameOf(hostile, size).c_str(), BM_PageReaders, hostile, size)
                ->Unit(benchmark::kMillisecond);
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    bench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // Time per byte at 16 MB over time per byte at 1 MB: 1 where reading is linear. On a busy machine
    // the CPU time is the one to go by.
    for (const HostileCase& hostile : Cases) {
        const std::string small = nameOf(hostile, Small);
        const std::string large = nameOf(hostile, Large);
        if (reporter.cpuTime(small) > 0 && reporter.realTime(small) > 0)
            std::printf(
                "per byte, 16 MB / 1 MB, %-21s CPU %.2f, real %.2f; 16 MB in %.0f ms CPU, %.0f ms real\n",
                hostile.Name,
                reporter.cpuTime(large) / reporter.cpuTime(small) * double(Small) / double(Large),
                reporter.realTime(large) / reporter.realTime(small) * double(Small) / double(Large),
                reporter.cpuTime(large), reporter.realTime(large));
    }
    benchmark::Shutdown();
    return 0;
}
