// The whole kavro-cli process for each command that only reads, against a bare `kavro-cli status`, and
// `status` against a C program that only opens and reads the three archive files (and, to show what of
// that is Qt's, a program that only loads Qt Core against the same); on the real archives
// and on a folder holding a full "6/49" archive. Each benchmark runs its pair in turn (A B A B ...), and
// the figure is the child's processor time, user and system, the median of the pairs; output goes to
// /dev/null.
#include "full_archive.h"
#include "ticket_file.h"

#include <benchmark/benchmark.h>

#include <QFileInfo>

#include <algorithm>
#include <cstdio>
#include <fcntl.h>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <vector>

extern char** environ;

using namespace kavro;

namespace {

constexpr int Pairs = 15;

// Runs `argv` to its end and returns the processor time it took, in milliseconds; stops the run when it
// fails. On a busy machine the wall time also holds the waits for a processor; this does not.
double runChild(std::vector<std::string> all) {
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
        std::fprintf(stderr, "%s %s failed\n", all[0].c_str(), all.size() > 3 ? all[3].c_str() : "");
        std::exit(1);
    }
    const auto ms = [](const timeval& t) { return double(t.tv_sec) * 1e3 + double(t.tv_usec) / 1e3; };
    return ms(usage.ru_utime) + ms(usage.ru_stime);
}

std::vector<std::string> cli(const std::string& folder, const std::vector<std::string>& arguments) {
    std::vector<std::string> all{KAVRO_CLI_PATH, "--dir", folder};
    all.insert(all.end(), arguments.begin(), arguments.end());
    return all;
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// The goals: `status` within 2.5 times the C floor, every other command within 1.5 times `status`.
constexpr double StatusGoal = 2.5;
constexpr double CommandGoal = 1.5;

struct Ratio {
    std::string name;
    double measured;
    double reference;
    double goal;
};
std::vector<Ratio> ratios;

// Runs the two commands in turn, Pairs times; the benchmark's time is the measured one's median.
void registerPair(const std::string& name, std::vector<std::string> measured,
                  std::vector<std::string> reference, double goal) {
    benchmark::RegisterBenchmark(name.c_str(),
                                 [name, measured, reference, goal](benchmark::State& state) {
                                     std::vector<double> a;
                                     std::vector<double> b;
                                     for (auto _ : state) {
                                         a.push_back(runChild(measured));
                                         b.push_back(runChild(reference));
                                         state.SetIterationTime(a.back() / 1e3);
                                     }
                                     state.counters["child_cpu_ms"] = median(a);
                                     state.counters["reference_ms"] = median(b);
                                     state.counters["ratio"] = median(a) / median(b);
                                     ratios.push_back({name, median(a), median(b), goal});
                                 })
        ->Unit(benchmark::kMillisecond)
        ->Iterations(Pairs)
        ->UseManualTime();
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
        registerPair("Process/" + place + "/status vs C floor", cli(folder, {"status"}),
                     {KAVRO_READ_FLOOR_PATH, folder}, StatusGoal);
        // What loading Qt Core alone costs against the same floor: no goal, the least kavro-cli can be.
        registerPair("Process/" + place + "/bare Qt Core program vs C floor", {KAVRO_BARE_QT_CORE_PATH},
                     {KAVRO_READ_FLOOR_PATH, folder}, 0);
        for (const auto& [name, arguments] : commands)
            registerPair("Process/" + place + "/" + name + " vs status", cli(folder, arguments),
                         cli(folder, {"status"}), CommandGoal);
    }

    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::printf("\nchild CPU, medians of %d interleaved pairs:\n", Pairs);
    int missed = 0;
    int goals = 0;
    for (const Ratio& ratio : ratios) {
        const double value = ratio.measured / ratio.reference;
        if (ratio.goal <= 0) {
            std::printf("ratio %-50s %7.2f ms / %7.2f ms = %.2f  (the floor of any program on Qt Core)\n",
                        ratio.name.c_str(), ratio.measured, ratio.reference, value);
            continue;
        }
        ++goals;
        missed += value > ratio.goal;
        std::printf("ratio %-50s %7.2f ms / %7.2f ms = %.2f  (goal <= %.1f%s)\n", ratio.name.c_str(),
                    ratio.measured, ratio.reference, value, ratio.goal, value > ratio.goal ? ", missed" : "");
    }
    std::printf("%d of %d ratios within their goals\n", goals - missed, goals);
    return 0;
}
