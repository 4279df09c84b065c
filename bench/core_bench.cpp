// Speed of the design core: seeding plus the data sheet in memory, and the complete sheet write next to
// writing a constant buffer of the same size the same way (temporary file, then replace).
// Goal: the sheet write takes at most 1.5 times the constant-buffer write (ratio of medians).
#include "core/data_sheet.h"
#include "core/weapon_classes.h"
#include "core/weapon_design.h"
#include "platform/files.h"

#include <benchmark/benchmark.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

// The sheet of a sniper rifle, the class with the longest texts, as the constant to write.
std::string constantSheet()
{
    seedDesign(int(WeaponClass::SniperRifle));
    return formatDataSheet(weaponDesign);
}

void SeedAndFormatSheet(benchmark::State &state)
{
    int weaponClass = 1;
    for (auto _ : state) {
        seedDesign(weaponClass);
        std::string sheet = formatDataSheet(weaponDesign);
        benchmark::DoNotOptimize(sheet);
        weaponClass = weaponClass % weaponClassCount + 1;
    }
}
BENCHMARK(SeedAndFormatSheet);

void WriteSheet(benchmark::State &state)
{
    for (auto _ : state) {
        seedDesign(int(WeaponClass::SniperRifle));
        const SheetResult result = finishDesign();
        if (!result.ok()) {
            state.SkipWithError(result.reason.c_str());
            break;
        }
    }
}
BENCHMARK(WriteSheet)->UseRealTime();

void WriteConstantBuffer(benchmark::State &state)
{
    const std::string bytes = constantSheet();
    for (auto _ : state) {
        const SheetResult result = writeFileAtomically(dataSheetName, bytes);
        if (!result.ok()) {
            state.SkipWithError(result.reason.c_str());
            break;
        }
    }
}
BENCHMARK(WriteConstantBuffer)->UseRealTime();

// Keeps the console output and notes the median real time of every benchmark.
class MedianReporter : public benchmark::ConsoleReporter {
public:
    explicit MedianReporter(OutputOptions options) : ConsoleReporter(options) {}
    void ReportRuns(const std::vector<Run> &runs) override
    {
        for (const Run &run : runs)
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median" && !run.error_occurred)
                medians[run.run_name.function_name] = run.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> medians;
};

void printGoal(const MedianReporter &reporter, const char *what, const char *measured, const char *base,
               double limit)
{
    const auto m = reporter.medians.find(measured);
    const auto b = reporter.medians.find(base);
    if (m == reporter.medians.end() || b == reporter.medians.end() || b->second <= 0) {
        std::printf("goal: %s ratio n/a (goal <= %.2f) MISSED\n", what, limit);
        return;
    }
    const double ratio = m->second / b->second;
    std::printf("goal: %s ratio %.2f (goal <= %.2f) %s\n", what, ratio, limit, ratio <= limit ? "ok" : "MISSED");
}

} // namespace

int main(int argc, char **argv)
{
    // Nine repetitions unless the caller asks for others; the goal compares medians.
    std::vector<char *> args(argv, argv + argc);
    std::string repetitions = "--benchmark_repetitions=9";
    bool given = false;
    for (int i = 1; i < argc; ++i)
        given = given || std::strncmp(argv[i], "--benchmark_repetitions", 23) == 0;
    if (!given)
        args.push_back(repetitions.data());
    int count = static_cast<int>(args.size());
    benchmark::Initialize(&count, args.data());

    // The sheet is written into a folder of its own, where the temporary file lies beside it.
    std::string folder = (std::filesystem::temp_directory_path() / "varnholt-bench-XXXXXX").string();
    char previous[PATH_MAX];
    if (::getcwd(previous, sizeof previous) == nullptr || ::mkdtemp(folder.data()) == nullptr ||
        ::chdir(folder.c_str()) != 0) {
        std::fprintf(stderr, "core_bench: no folder to write in: %s\n", std::strerror(errno));
        return 1;
    }

    // Colours only on a terminal, so that a log or a pipe gets plain lines.
    MedianReporter reporter(::isatty(STDOUT_FILENO) ? benchmark::ConsoleReporter::OO_ColorTabular
                                                    : benchmark::ConsoleReporter::OO_Tabular);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    if (::chdir(previous) != 0)
        std::fprintf(stderr, "core_bench: cannot return to %s\n", previous);
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);

    printGoal(reporter, "data sheet write vs constant-buffer write", "WriteSheet", "WriteConstantBuffer", 1.5);
    return 0;
}
