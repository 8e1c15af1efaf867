#pragma once
// What every benchmark here shares: a console reporter that keeps the
// median time of each benchmark's repetitions (one full run each) and
// prints the ratio of one benchmark to its baseline measured in the same
// run, and the run itself, with the repetitions of all benchmarks
// interleaved so that none gains from running while the machine is quieter.

#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

class ZQRatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override;

    /// The median seconds per iteration of a benchmark ("BM_Name", or
    /// "BM_Name/arg" for one with arguments); 0 when it was not measured.
    double Median(const std::string& name) const;
    /// Prints "<what>: ratio 0.93 (412.0 ms vs 443.0 ms; aim: at most
    /// 1.00)", the aim only when one is given, or "<what>: not measured".
    void PrintRatio(const std::string& what, const std::string& ours, const std::string& baseline,
                    const std::string& aim = {}) const;

private:
    std::map<std::string, std::vector<double>> m_seconds;
};

/// Initialises Google Benchmark with the command line (repetitions
/// interleaved) and runs every registered benchmark into `reporter`.
void RunInterleaved(int argc, char** argv, ZQRatioReporter& reporter);
