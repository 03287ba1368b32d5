// SPDX-License-Identifier: GPL-3.0-or-later
// Reports of over 100 000 lines shown in Memo1 against computing them: the repeated drawings search of a
// "5/35" archive whose first slots were deleted (each lists every later slot), and the check of 1000
// tickets against a full "6/49" archive. Before the timings, the window's peak memory after the ticket
// check, read from /proc/self/status.
#include "analysis/analysis_lines.h"
#include "archive/archive_files.h"
#include "bench_ratio.h"
#include "full_archive.h"
#include "platform/large_page_heap.h"
#include "search/repeated_search.h"
#include "ticket_file.h"
#include "ui/dialogs/file_dialog.h"
#include "ui/dialogs/message_box.h"
#include "ui/output/line_view.h"
#include "ui/shell/main_window.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QPushButton>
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

// A kilobyte figure of this process from /proc/self/status, in megabytes.
double statusMegabytes(const char* field) {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith(field))
            return line.mid(qstrlen(field)).trimmed().split(' ').first().toDouble() / 1024;
    }
    return -1;
}

struct RepeatedWindow {
    QTemporaryDir folder;
    std::unique_ptr<ui::TForm1> form;

    RepeatedWindow() {
        if (!SaveArchive(archiveWithDeletedSlots(), GameKind::Game535, QDir(folder.path())))
            std::abort();
        form = std::make_unique<ui::TForm1>(QDir(folder.path()));
        form->show(); // start-up loads the archives
        form->ToolButton3Click();
    }
};

// The window on the full "6/49" archive with the ticket panel open and the ticket file as the answer
// to its file dialog.
struct TicketWindow {
    std::unique_ptr<ui::TForm1> form;
    QPushButton* fileButton = nullptr;

    TicketWindow() {
        const QString tickets = bench::ticketFile();
        ui::FileDialog::setAnswerer(
            [tickets](ui::FileDialog::Kind, const QString&) { return QStringList{tickets}; });
        // A check this long asks first; the user wants it shown.
        ui::MessageBox::setAnswerer(
            [](QMessageBox::Icon, const QString&, const QString&) { return QMessageBox::Yes; });
        form = std::make_unique<ui::TForm1>(QDir(bench::fullArchiveFolder().path()));
        form->show();
        form->findChild<QAction*>(QStringLiteral("CheckTicketAction"))->trigger();
        fileButton = form->findChild<QPushButton*>(QStringLiteral("TicketFileButton"));
        QApplication::processEvents();
    }
    void check() {
        fileButton->click();
        QApplication::processEvents(); // painted
    }
};

// Made in main, after the application object, and gone before it.
RepeatedWindow* repeatedWindow = nullptr;
TicketWindow* ticketWindow = nullptr;

qsizetype memoLines(ui::TForm1& form) {
    return form.findChild<ui::LineView*>(QStringLiteral("Memo1"))->lineCount();
}

// The menu command as the user gives it: search, show, and let the window paint.
void BM_RepeatedReportInMemo1(benchmark::State& state) {
    RepeatedWindow& w = *repeatedWindow;
    for (auto _ : state) {
        w.form->N13Click();
        QApplication::processEvents();
    }
    state.counters["lines"] = double(memoLines(*w.form));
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
    RepeatedWindow& w = *repeatedWindow;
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

// The ticket file checked as the user does it: the file button, the check, the lines shown and painted.
void BM_TicketCheckInWindow(benchmark::State& state) {
    for (auto _ : state)
        ticketWindow->check();
    state.counters["lines"] = double(memoLines(*ticketWindow->form));
}
BENCHMARK(BM_TicketCheckInWindow)->Unit(benchmark::kMillisecond);

// Throws the written lines away, as a report computed for nobody.
class DiscardingWriter final : public LineWriter {
    void lineEnded() override {
        if (bytes().size() > 64 * 1024)
            clear();
    }
};

// The same check computed: the file read, the drawings collected, the tickets checked, the lines written.
void BM_TicketCheckComputed(benchmark::State& state) {
    const QString tickets = bench::ticketFile();
    const GameArchive& archive = bench::fullArchive();
    for (auto _ : state) {
        const TicketFileReading reading = ReadTicketFile(tickets, GameKind::Game649);
        const AnalysisDrawings drawings = collectDrawings(archive, GameKind::Game649);
        DiscardingWriter out;
        WriteTicketCheckLines(out, archive, drawings, CheckTickets(drawings, reading.tickets));
        benchmark::DoNotOptimize(out.bytes().data());
    }
}
BENCHMARK(BM_TicketCheckComputed)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    kavro::putHeapOnLargePages(); // as the program's main does, for its peak memory
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);

    // The peak before anything else runs in this process: the window idle, then after one check.
    TicketWindow tickets;
    ticketWindow = &tickets;
    const double idle = statusMegabytes("VmHWM:");
    tickets.check();
    const double peak = statusMegabytes("VmHWM:");
    std::printf("window peak RSS (VmHWM): idle %.1f MB, after the 1000-ticket check %.1f MB (%lld lines)\n",
                idle, peak, static_cast<long long>(memoLines(*tickets.form)));

    RepeatedWindow repeated;
    repeatedWindow = &repeated;
    return kavro::bench::runWithRatios(argc, argv,
                                       {{"BM_RepeatedReportInMemo1", "BM_RepeatedSearchAlone"},
                                        {"BM_TicketCheckInWindow", "BM_TicketCheckComputed"}});
}
