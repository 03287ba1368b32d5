// The whole kavro-cli process for each analysis command against a bare `kavro-cli status`, on the
// same folder holding a full archive of 15001 random "6/49" drawings; output goes to /dev/null.
#include "bench_ratio.h"
#include "full_archive.h"
#include "ticket_file.h"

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

} // namespace

int main(int argc, char** argv) {
    const std::string tickets = bench::ticketFile().toStdString();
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
