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

    /// Keeps one full run measured outside Google Benchmark (a run in a
    /// fresh process) under `name`, as a repetition of it.
    void Add(const std::string& name, double seconds);

    /// The median seconds per iteration of a benchmark ("BM_Name", or
    /// "BM_Name/arg" for one with arguments); 0 when it was not measured.
    double Median(const std::string& name) const;
    /// Prints "<what>: ratio 0.93 (412.0 ms vs 443.0 ms, medians of 7;
    /// aim: at most 1.00)", the aim only when one is given, or "<what>:
    /// not measured".
    void PrintRatio(const std::string& what, const std::string& ours, const std::string& baseline,
                    const std::string& aim = {}) const;

private:
    std::map<std::string, std::vector<double>> m_seconds;
};

/// Initialises Google Benchmark with the command line, repetitions
/// interleaved. Call it before making any data: "--help" ends the process here.
void InitializeInterleaved(int argc, char** argv);
/// Runs every registered benchmark into `reporter`.
void RunInterleaved(ZQRatioReporter& reporter);

/// Runs this benchmark's program again, as a new process with `flag` as its
/// only argument and the same environment, and answers the seconds it
/// printed (0 when it printed none).
double RunFreshProcess(const std::string& flag);
/// In that process: whether it was started with `flag`.
bool IsFreshProcess(int argc, char** argv, const std::string& flag);

/// Runs a program found on PATH with `arguments`, its output thrown away,
/// and answers the seconds from its start to its end (0 when it failed).
double SecondsToRun(const std::vector<std::string>& arguments);
