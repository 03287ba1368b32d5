// SPDX-License-Identifier: GPL-3.0-or-later
// Runs the registered benchmarks and then prints how many times faster each measured routine is than
// its straightforward reference, from the same run.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <unistd.h>
#include <utility>
#include <vector>

namespace kavro::bench {

class RatioReporter : public benchmark::ConsoleReporter {
public:
    RatioReporter() : ConsoleReporter(isatty(fileno(stdout)) ? OO_Color : OO_None) {}

    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            if (run.run_type == Run::RT_Iteration) {
                realTimes_[run.benchmark_name()] = run.GetAdjustedRealTime();
                cpuTimes_[run.benchmark_name()] = run.GetAdjustedCPUTime();
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }

    // Each pair is (reference, measured); prints reference time / measured time.
    void printRatios(const std::vector<std::pair<std::string, std::string>>& pairs) const {
        for (const auto& [reference, measured] : pairs) {
            const auto slow = realTimes_.find(reference);
            const auto fast = realTimes_.find(measured);
            if (slow == realTimes_.end() || fast == realTimes_.end() || fast->second <= 0)
                continue;
            std::printf("ratio %s / %s = %.1f\n", reference.c_str(), measured.c_str(),
                        slow->second / fast->second);
        }
    }

    // The real and the CPU time of one run in its own unit, 0 where it did not run.
    double realTime(const std::string& name) const { return timeOf(realTimes_, name); }
    double cpuTime(const std::string& name) const { return timeOf(cpuTimes_, name); }

private:
    static double timeOf(const std::map<std::string, double>& times, const std::string& name) {
        const auto found = times.find(name);
        return found == times.end() ? 0 : found->second;
    }

    std::map<std::string, double> realTimes_;
    std::map<std::string, double> cpuTimes_;
};

inline int runWithRatios(int argc, char** argv,
                         const std::vector<std::pair<std::string, std::string>>& pairs) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.printRatios(pairs);
    benchmark::Shutdown();
    return 0;
}

} // namespace kavro::bench
