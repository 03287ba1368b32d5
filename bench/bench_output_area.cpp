// A report of over 100 000 lines shown in Memo1: the repeated drawings search of a "5/35" archive whose
// first slots were deleted, each of which lists every later slot. The window shows it in one update;
// the reference adds the lines one by one, as a line-by-line output area would.
#include "archive/archive_files.h"
#include "bench_ratio.h"
#include "search/repeated_search.h"
#include "ui/main_window.h"

#include <QApplication>
#include <QPlainTextEdit>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <numeric>

using namespace kavro;

namespace {

constexpr int DeletedSlots = 7; // 7 groups of about 15 000 lines

GameArchive archiveWithDeletedSlots() {
    QRandomGenerator random(35);
    GameArchive archive;
    std::array<quint16, 35> pool{};
    std::iota(pool.begin(), pool.end(), quint16(1));
    for (int slot = DeletedSlots; slot < SlotCapacity; ++slot) {
        DrawRecord& record = archive.Slots[slot];
        record = DrawRecord{quint16(1989 + slot / 250), quint16(slot % 250 + 1), 1, {}};
        std::shuffle(pool.begin(), pool.end(), random);
        std::copy_n(pool.begin(), 5, record.Numbers.begin());
    }
    archive.RecordCount = SlotCapacity;
    return archive;
}

struct Window {
    QTemporaryDir folder;
    std::unique_ptr<ui::TForm1> form;
    QPlainTextEdit* memo = nullptr;

    Window() {
        if (!SaveArchive(archiveWithDeletedSlots(), GameKind::Game535, QDir(folder.path())))
            std::abort();
        form = std::make_unique<ui::TForm1>(QDir(folder.path()));
        form->show(); // start-up loads the archives
        form->ToolButton3Click();
        memo = form->findChild<QPlainTextEdit*>(QStringLiteral("Memo1"));
    }
};

// Made in main, after the application object, and gone before it.
Window* shownWindow = nullptr;

Window& window() { return *shownWindow; }

// The menu command as the user gives it: search, show, and let the window paint.
void BM_RepeatedReportInMemo1(benchmark::State& state) {
    Window& w = window();
    for (auto _ : state) {
        w.form->N13Click();
        QApplication::processEvents();
    }
    state.counters["lines"] = double(w.memo->blockCount());
}
BENCHMARK(BM_RepeatedReportInMemo1)->Unit(benchmark::kMillisecond);

// The search alone, to tell how much of the command the display takes.
void BM_RepeatedSearchAlone(benchmark::State& state) {
    const GameArchive archive = archiveWithDeletedSlots();
    for (auto _ : state)
        benchmark::DoNotOptimize(SearchRepeatedDrawings(archive, GameKind::Game535));
}
BENCHMARK(BM_RepeatedSearchAlone)->Unit(benchmark::kMillisecond);

// The next command after the long report replaces it: the window is usable at once.
void BM_CommandAfterTheReport(benchmark::State& state) {
    Window& w = window();
    for (auto _ : state) {
        state.PauseTiming();
        w.form->N13Click();
        QApplication::processEvents();
        state.ResumeTiming();
        w.form->N7Click();
        QApplication::processEvents();
    }
}
BENCHMARK(BM_CommandAfterTheReport)->Unit(benchmark::kMillisecond)->Iterations(5);

// The reference: the same lines added to the text area one at a time.
void BM_RepeatedReportLineByLine(benchmark::State& state) {
    Window& w = window();
    const QStringList lines = SearchRepeatedDrawings(archiveWithDeletedSlots(), GameKind::Game535);
    for (auto _ : state) {
        w.memo->clear();
        for (const QString& line : lines)
            w.memo->appendPlainText(line);
        QApplication::processEvents();
    }
}
BENCHMARK(BM_RepeatedReportLineByLine)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    Window shown;
    shownWindow = &shown;
    return kavro::bench::runWithRatios(
        argc, argv, {{"BM_RepeatedReportLineByLine/iterations:1", "BM_RepeatedReportInMemo1"}});
}
