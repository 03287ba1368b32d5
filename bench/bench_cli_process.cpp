// The whole kavro-cli process for each analysis command against a bare `kavro-cli status`, on the
// same folder holding a full archive of 15001 random "6/49" drawings; output goes to /dev/null.
#include "bench_ratio.h"
#include "full_archive.h"

#include <benchmark/benchmark.h>

#include <QFile>

#include <cstdio>
#include <fcntl.h>
#include <numeric>
#include <random>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>

extern char** environ;

using namespace kavro;

namespace {

// Runs kavro-cli with `arguments` to its end and returns the processor time it took, user and system,
// in milliseconds; stops the run when it fails. On a busy machine the wall time also holds the waits
// for a processor; this does not.
double runCli(const std::vector<std::string>& arguments) {
    std::vector<std::string> all{KAVRO_CLI_PATH, "--dir", bench::fullArchiveFolder().path().toStdString()};
    all.insert(all.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& argument : all)
        argv.push_back(argument.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t child = 0;
    const int spawned = posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    rusage usage{};
    if (spawned != 0 || wait4(child, &status, 0, &usage) != child || !WIFEXITED(status) ||
        WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "kavro-cli %s failed\n", arguments.empty() ? "" : arguments.front().c_str());
        std::exit(1);
    }
    const auto ms = [](const timeval& t) { return double(t.tv_sec) * 1e3 + double(t.tv_usec) / 1e3; };
    return ms(usage.ru_utime) + ms(usage.ru_stime);
}

// 1000 tickets of six random numbers, one a line, beside the archive.
std::string ticketFile() {
    const QString path = bench::fullArchiveFolder().filePath(QStringLiteral("tickets.txt"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        std::abort();
    std::mt19937 random(11);
    std::array<int, 49> pool;
    std::iota(pool.begin(), pool.end(), 1);
    for (int t = 0; t < 1000; ++t) {
        std::shuffle(pool.begin(), pool.end(), random);
        file.write(QStringLiteral("%1 %2 %3 %4 %5 %6\n")
                       .arg(pool[0])
                       .arg(pool[1])
                       .arg(pool[2])
                       .arg(pool[3])
                       .arg(pool[4])
                       .arg(pool[5])
                       .toUtf8());
    }
    return path.toStdString();
}

} // namespace

int main(int argc, char** argv) {
    const std::string tickets = ticketFile();
    // Each analysis command as lines and as CSV.
    std::vector<std::pair<std::string, std::vector<std::string>>> commands = {{"status", {"status"}}};
    for (const auto& [name, arguments] : std::vector<std::pair<std::string, std::vector<std::string>>>{
             {"check one ticket", {"check", "6/49", "3", "11", "17", "25", "38", "44"}},
             {"check 1000 tickets", {"check", "6/49", "--tickets", tickets}},
             {"recent 100", {"recent", "6/49", "100"}},
             {"overdue", {"overdue", "6/49"}},
             {"pairs", {"pairs", "6/49"}},
             {"triplets", {"triplets", "6/49"}},
             {"shared 4", {"shared", "6/49", "4"}},
             {"shared 5", {"shared", "6/49", "5"}},
             {"odds", {"odds", "6/49"}},
             {"fairness", {"fairness", "6/49"}},
             {"patterns", {"patterns", "6/49"}},
             {"backtest hot:100", {"backtest", "6/49", "hot:100"}},
             {"backtest cold:100", {"backtest", "6/49", "cold:100"}},
             {"backtest overdue", {"backtest", "6/49", "overdue"}},
             {"backtest repeat", {"backtest", "6/49", "repeat"}},
         }) {
        commands.push_back({name, arguments});
        std::vector<std::string> csv = arguments;
        csv.push_back("--csv");
        commands.push_back({name + " --csv", csv});
    }
    std::vector<std::pair<std::string, std::string>> ratios;
    for (const auto& [name, arguments] : commands) {
        // Timed by the wall clock: the work is in the child, not in this process.
        const std::string benchName = "Process/" + name;
        benchmark::RegisterBenchmark(benchName.c_str(),
                                     [arguments](benchmark::State& state) {
                                         double processorMs = 0;
                                         for (auto _ : state)
                                             processorMs += runCli(arguments);
                                         state.counters["child_cpu_ms"] =
                                             processorMs / double(state.iterations());
                                     })
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
        if (name != "status")
            ratios.push_back({benchName + "/real_time", "Process/status/real_time"});
    }
    return bench::runWithRatios(argc, argv, ratios);
}
