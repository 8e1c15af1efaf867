/*
 * Collects per-run seconds keyed by benchmark name, both from Google Benchmark's reports and from
 * runs timed outside it, and compares the medians of two names. It also holds the run helpers:
 * initialising with random interleaving forced on, and re-running this program through popen to
 * read the seconds it prints. Another helper times an external program spawned with its output
 * sent to /dev/null.
 */
#include "bench/ZQRatioReporter.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

void ZQRatioReporter::ReportRuns(const std::vector<Run>& runs)
{
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
        // Only iteration runs count; aggregate rows, errored runs and runs without iterations are
        // skipped, so each repetition adds one sample.
        if (run.run_type != Run::RT_Iteration || run.iterations <= 0 || run.error_occurred)
            continue;
        std::string name = run.run_name.function_name;
        if (!run.run_name.args.empty())
            name += "/" + run.run_name.args;
        Add(name, run.real_accumulated_time / static_cast<double>(run.iterations));
    }
}

void ZQRatioReporter::Add(const std::string& name, double seconds)
{
    // Zero or negative seconds, which the run helpers answer for a failure, are not kept, so a
    // failed run never pulls the median down.
    if (seconds > 0)
        m_seconds[name].push_back(seconds);
}

double ZQRatioReporter::Median(const std::string& name) const
{
    const auto found = m_seconds.find(name);
    if (found == m_seconds.end() || found->second.empty())
        return 0;
    std::vector<double> times = found->second;
    std::sort(times.begin(), times.end());
    const std::size_t middle = times.size() / 2;
    // With an even count, the two middle values are averaged: samples 5, 1, 3, 2 sort to 1, 2, 3,
    // 5 and give (2 + 3) / 2 = 2.5.
    return times.size() % 2 == 1 ? times[middle] : (times[middle - 1] + times[middle]) / 2;
}

void ZQRatioReporter::PrintRatio(const std::string& what, const std::string& ours, const std::string& baseline,
                                 const std::string& aim) const
{
    const double mine = Median(ours);
    const double base = Median(baseline);
    if (mine <= 0 || base <= 0) {
        std::printf("%s: not measured\n", what.c_str());
        return;
    }
    // The count shown is the smaller of the two sample counts; at() finds both names, since both
    // medians were positive.
    const std::size_t runs = std::min(m_seconds.at(ours).size(), m_seconds.at(baseline).size());
    const std::string aimText = aim.empty() ? std::string() : "; aim: " + aim;
    std::printf("%s: ratio %.2f (%.1f ms vs %.1f ms, medians of %zu%s)\n", what.c_str(), mine / base, mine * 1e3,
                base * 1e3, runs, aimText.c_str());
    std::fflush(stdout);
}

void InitializeInterleaved(int argc, char** argv)
{
    // Static, so the pointer array and the flag string outlive this call.
    static std::vector<char*> args;
    args.assign(argv, argv + argc);
    static char interleave[] = "--benchmark_enable_random_interleaving=true";
    // Inserted right after the program name, which stays first.
    args.insert(args.begin() + 1, interleave);
    int count = static_cast<int>(args.size());
    benchmark::Initialize(&count, args.data());
}

void RunInterleaved(ZQRatioReporter& reporter)
{
    benchmark::RunSpecifiedBenchmarks(&reporter);
}

double RunFreshProcess(const std::string& flag)
{
    // /proc/<pid>/exe starts the very binary that is running; the single quotes keep the path one
    // shell word, while flag is passed to the shell as it is.
    const std::string command = "'/proc/" + std::to_string(::getpid()) + "/exe' " + flag;
    FILE* child = ::popen(command.c_str(), "r");
    double seconds = 0;
    // Anything other than one number read from the child's output counts as not measured.
    if (child == nullptr || std::fscanf(child, "%lf", &seconds) != 1)
        seconds = 0;
    if (child != nullptr)
        ::pclose(child);
    return seconds;
}

bool IsFreshProcess(int argc, char** argv, const std::string& flag)
{
    return argc == 2 && argv[1] == flag;
}

double SecondsToRun(const std::vector<std::string>& arguments)
{
    std::vector<char*> argv;
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    const auto start = std::chrono::steady_clock::now();
    pid_t child = 0;
    int status = -1;
    if (::posix_spawnp(&child, argv[0], &actions, nullptr, argv.data(), environ) == 0)
        ::waitpid(child, &status, 0);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    posix_spawn_file_actions_destroy(&actions);
    // A failed spawn leaves status at -1, and a non-zero exit also fails the test; both answer 0,
    // which Add then drops.
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? seconds : 0;
}
