// SPDX-License-Identifier: GPL-3.0-or-later
// The whole kavro-cli process for each command that only reads, against a bare `kavro-cli status`, and
// `status` against a C program that only opens and reads the three archive files (and, to show what of
// that is Qt's, a program that only loads Qt Core against the same); on the real archives
// and on a folder holding a full "6/49" archive. Each benchmark runs its pair in turn (A B A B ...), and
// the figure is the child's processor time, user and system, the median of the pairs; output goes to
// /dev/null. Beside each command's time above `status` stands what its output costs to pass on: the same
// bytes, captured once, written in one `write` of the prepared buffer into a pipe that a reader drains,
// in each pair; and, for comparison, the same write to /dev/null.
#include "full_archive.h"
#include "ticket_file.h"

#include <benchmark/benchmark.h>

#include <QFileInfo>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

using namespace kavro;

namespace {

constexpr int Pairs = 15;

// Starts `all` with `actions` done on its files; posix_spawn's result.
int spawnChild(pid_t& child, std::vector<std::string>& all, const posix_spawn_file_actions_t& actions) {
    std::vector<char*> argv;
    for (std::string& argument : all)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    return posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environ);
}

[[noreturn]] void stopAsFailed(const std::vector<std::string>& all) {
    std::fprintf(stderr, "%s %s failed\n", all[0].c_str(), all.size() > 3 ? all[3].c_str() : "");
    std::exit(1);
}

// Runs `argv` to its end and returns the processor time it took, in milliseconds; stops the run when it
// fails. On a busy machine the wall time also holds the waits for a processor; this does not.
double runChild(std::vector<std::string> all) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t child = 0;
    const int spawned = spawnChild(child, all, actions);
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    rusage usage{};
    if (spawned != 0 || wait4(child, &status, 0, &usage) != child || !WIFEXITED(status) ||
        WEXITSTATUS(status) != 0) {
        stopAsFailed(all);
    }
    const auto ms = [](const timeval& t) { return double(t.tv_sec) * 1e3 + double(t.tv_usec) / 1e3; };
    return ms(usage.ru_utime) + ms(usage.ru_stime);
}

std::vector<std::string> cli(const std::string& folder, const std::vector<std::string>& arguments) {
    std::vector<std::string> all{KAVRO_CLI_PATH, "--dir", folder};
    all.insert(all.end(), arguments.begin(), arguments.end());
    return all;
}

// The command's standard output, run once with it going to a file.
std::string captureOutput(std::vector<std::string> all) {
    char name[] = "/tmp/kavro-bench-output-XXXXXX";
    const int file = mkstemp(name);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, file, STDOUT_FILENO);
    pid_t child = 0;
    int status = 0;
    const bool ran = file >= 0 && spawnChild(child, all, actions) == 0 &&
                     waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    posix_spawn_file_actions_destroy(&actions);
    std::string output;
    if (ran) {
        lseek(file, 0, SEEK_SET);
        char chunk[65536];
        for (ssize_t got; (got = read(file, chunk, sizeof chunk)) > 0;)
            output.append(chunk, size_t(got));
    }
    if (file >= 0) {
        close(file);
        unlink(name);
    }
    if (!ran) {
        stopAsFailed(all);
    }
    return output;
}

double processCpuMs() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

[[noreturn]] void stopAsFailed(const char* what) {
    std::fprintf(stderr, "%s failed\n", what);
    std::exit(1);
}

// The processor time of one `write` of `bytes` to /dev/null, in milliseconds. /dev/null takes a write
// without touching its bytes, so this costs a system call's few microseconds whatever their number.
double devNullCost(int devNull, const std::string& bytes) {
    const double start = processCpuMs();
    if (write(devNull, bytes.data(), bytes.size()) != ssize_t(bytes.size()))
        stopAsFailed("write to /dev/null");
    return processCpuMs() - start;
}

// The processor time of passing `bytes` on, in milliseconds: one `write` of the prepared buffer into a
// pipe, and a reader that drains it, as whatever reads kavro-cli's output does (a terminal, `less`, a
// script). The kernel copies each byte into the pipe and out of it again, so this grows with the output
// as the work of making it does, where a write to /dev/null costs the same for one byte or a million:
// what any program pays to hand those bytes to a reader, and so the measure of a command whose work is
// its lines. The reader is a thread of this process, started before the clock, so the process's
// processor time holds both sides of the pipe and nothing else.
double pipeCost(const std::string& bytes) {
    int ends[2];
    if (pipe2(ends, O_CLOEXEC) != 0)
        stopAsFailed("pipe");
    std::thread reader([from = ends[0]] {
        static char chunk[65536];
        while (read(from, chunk, sizeof chunk) > 0) {
        }
    });
    const double start = processCpuMs();
    const bool written = write(ends[1], bytes.data(), bytes.size()) == ssize_t(bytes.size());
    close(ends[1]);
    reader.join();
    const double cost = processCpuMs() - start;
    close(ends[0]);
    if (!written)
        stopAsFailed("write to a pipe");
    return cost;
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// The goals on the real archives: `status` within 2.5 times the C floor; a command whose work is its
// output (many lines) within 2 times the cost of passing that output through a pipe, in what it takes
// above `status`; every other command within 1.5 times `status`. On the full archive the figures are
// shown without goals.
constexpr double StatusGoal = 2.5;
constexpr double OutputGoal = 2;
constexpr double CommandGoal = 1.5;

struct Ratio {
    std::string name;
    double measured;
    double reference;
    double goal;             // of measured / reference; 0 for none
    bool withOutput = false; // a command against `status`, with the cost of passing on its output
    double outputGoal = 0;   // of (measured - reference) / pipe; 0 for none
    double pipe = 0;
    double devNull = 0;
    size_t bytes = 0;
};
std::vector<Ratio> ratios;

// Runs the two commands in turn, Pairs times; the benchmark's time is the measured one's median. With
// `withOutput`, the measured command's output is captured first and, in each pair, passed through a pipe
// and written to /dev/null.
void registerPair(const std::string& name, std::vector<std::string> measured,
                  std::vector<std::string> reference, double goal, bool withOutput = false,
                  double outputGoal = 0) {
    benchmark::RegisterBenchmark(
        name.c_str(),
        [name, measured, reference, goal, withOutput, outputGoal](benchmark::State& state) {
            const std::string output = withOutput ? captureOutput(measured) : std::string();
            const int devNull = open("/dev/null", O_WRONLY);
            std::vector<double> a;
            std::vector<double> b;
            std::vector<double> p;
            std::vector<double> n;
            for (auto _ : state) {
                a.push_back(runChild(measured));
                b.push_back(runChild(reference));
                if (withOutput) {
                    p.push_back(pipeCost(output));
                    n.push_back(devNullCost(devNull, output));
                }
                state.SetIterationTime(a.back() / 1e3);
            }
            close(devNull);
            state.counters["child_cpu_ms"] = median(a);
            state.counters["reference_ms"] = median(b);
            state.counters["ratio"] = median(a) / median(b);
            Ratio ratio{name, median(a), median(b), goal};
            if (withOutput) {
                ratio.withOutput = true;
                ratio.outputGoal = outputGoal;
                ratio.pipe = median(p);
                ratio.devNull = median(n);
                ratio.bytes = output.size();
                state.counters["pipe_ms"] = ratio.pipe;
            }
            ratios.push_back(ratio);
        })
        ->Unit(benchmark::kMillisecond)
        ->Iterations(Pairs)
        ->UseManualTime();
}

// The commands whose work is mostly the lines they print.
bool outputHeavy(const std::string& name) {
    return name.starts_with("check 1000 tickets") || name.starts_with("shared 4");
}

} // namespace

int main(int argc, char** argv) {
    const std::string tickets = bench::ticketFile().toStdString();
    std::vector<std::pair<std::string, std::string>> folders;
    const QString real = QStringLiteral(KAVRO_SAMPLE_DATA);
    if (QFileInfo::exists(real + QStringLiteral("/649.dat")))
        folders.push_back({"real", QFileInfo(real).absoluteFilePath().toStdString()});
    else
        std::fprintf(stderr, "no real archives in %s: only the full archive is measured\n", qPrintable(real));
    folders.push_back({"full", bench::fullArchiveFolder().path().toStdString()});

    std::vector<std::pair<std::string, std::vector<std::string>>> commands;
    for (const auto& [name, arguments] : std::vector<std::pair<std::string, std::vector<std::string>>>{
             {"frequencies", {"frequencies", "6/49"}},
             {"sorted-frequencies", {"sorted-frequencies", "6/49"}},
             {"general", {"general", "6/49"}},
             {"year-drawings", {"year-drawings", "6/49", "2000"}},
             {"year-frequencies", {"year-frequencies", "6/49", "2000"}},
             {"search", {"search", "6/49", "3", "11", "17", "25", "38", "44"}},
             {"repeated", {"repeated", "6/49"}},
             {"try", {"try", "6/49"}},
             {"show", {"show", "6/49", "5"}},
             {"export", {"export", "6/49"}},
         })
        commands.push_back({name, arguments});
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

    for (const auto& [place, folder] : folders) {
        const bool goals = place == "real";
        registerPair("Process/" + place + "/status vs C floor", cli(folder, {"status"}),
                     {KAVRO_READ_FLOOR_PATH, folder}, goals ? StatusGoal : 0);
        // What loading Qt Core alone costs against the same floor: no goal, the least kavro-cli can be.
        registerPair("Process/" + place + "/bare Qt Core program vs C floor", {KAVRO_BARE_QT_CORE_PATH},
                     {KAVRO_READ_FLOOR_PATH, folder}, 0);
        for (const auto& [name, arguments] : commands) {
            const bool heavy = outputHeavy(name);
            registerPair("Process/" + place + "/" + name + " vs status", cli(folder, arguments),
                         cli(folder, {"status"}), goals && !heavy ? CommandGoal : 0, true,
                         goals && heavy ? OutputGoal : 0);
        }
    }

    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::printf(
        "\nchild CPU, medians of %d interleaved pairs; \"above\" is the command's time above `status`,"
        " \"pipe\" its output written once into a pipe and read out, \"/dev/null\" the same write to"
        " /dev/null, both in this process:\n",
        Pairs);
    int missed = 0;
    int goals = 0;
    const auto verdict = [&](double value, double goal) {
        if (goal <= 0)
            return std::string("(no goal)");
        ++goals;
        missed += value > goal;
        char text[64];
        std::snprintf(text, sizeof text, "(goal <= %.1f%s)", goal, value > goal ? ", missed" : "");
        return std::string(text);
    };
    for (const Ratio& ratio : ratios) {
        const double value = ratio.measured / ratio.reference;
        if (!ratio.withOutput) {
            std::printf("ratio %-50s %7.2f ms / %7.2f ms = %.2f  %s\n", ratio.name.c_str(), ratio.measured,
                        ratio.reference, value,
                        ratio.name.find("bare Qt Core") != std::string::npos
                            ? "(the floor of any program on Qt Core)"
                            : verdict(value, ratio.goal).c_str());
            continue;
        }
        const double above = ratio.measured - ratio.reference;
        const double perPipe = above / std::max(ratio.pipe, 1e-6);
        std::printf("ratio %-50s %7.2f ms / %7.2f ms = %.2f  %s\n", ratio.name.c_str(), ratio.measured,
                    ratio.reference, value, verdict(value, ratio.goal).c_str());
        std::printf("      %-50s above %7.2f ms; %9zu bytes: pipe %8.3f ms, /dev/null %7.4f ms; above/pipe "
                    "%7.1f  %s\n",
                    "", above, ratio.bytes, ratio.pipe, ratio.devNull, perPipe,
                    verdict(perPipe, ratio.outputGoal).c_str());
    }
    std::printf("%d of %d ratios within their goals\n", goals - missed, goals);
    return 0;
}
