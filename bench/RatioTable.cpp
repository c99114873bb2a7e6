/*
 * Gathers benchmark results during a run and prints them at the end as one table of times and
 * ratios. The benchmark library calls ReportContext first, ReportRuns as results arrive and
 * Finalize last. ReportRuns files medians and repetition counts under the benchmark's name, and
 * Finalize looks up the names in the rows there, so a row's names must equal the registered ones
 * exactly.
 */
#include "RatioTable.h"

#include <algorithm>
#include <cstdio>
#include <ctime>

bool RatioTableReporter::ReportContext(const Context &context)
{
    char date[32] = "";
    const std::time_t now = std::time(nullptr);
    std::strftime(date, sizeof date, "%Y-%m-%d %H:%M", std::localtime(&now));
    std::printf("userlog-bench %s: %d CPUs at %.0f MHz, %s build of the library\n", date,
                context.cpu_info.num_cpus, context.cpu_info.cycles_per_second / 1e6,
#ifdef NDEBUG
                "release"
#else
                "debug"
#endif
    );
    std::fflush(stdout);
    // Returning false would keep the benchmarks from running.
    return true;
}

void RatioTableReporter::ReportRuns(const std::vector<Run> &runs)
{
    for (const Run &run : runs) {
        // A run that ended in an error adds neither a time nor a repetition.
        if (run.error_occurred)
            continue;
        // Repetitions and their aggregates share this name, which has no "_median" suffix, so both
        // land under one key.
        const std::string name = run.run_name.str();
        if (run.run_type == Run::RT_Aggregate) {
            if (run.aggregate_name == "median")
                m_medians[name] = run.GetAdjustedCPUTime();
        } else {
            ++m_repetitions[name];
            // A single repetition has no aggregates: its own time is the median.
            if (m_medians.find(name) == m_medians.end() && run.repetitions <= 1)
                m_medians[name] = run.GetAdjustedCPUTime();
        }
    }
}

void RatioTableReporter::Finalize()
{
    // Ends as the smallest count of any benchmark: 25, 25 and 24 give 24. Zero stands for "none
    // seen yet".
    int repetitions = 0;
    for (const auto &entry : m_repetitions)
        repetitions = repetitions == 0 ? entry.second : std::min(repetitions, entry.second);

    std::printf("\nMedians of %d interleaved repetitions (CPU time per operation), all from this run.\n\n",
                repetitions);
    std::printf("%-58s %9s %9s %8s %7s %5s\n", "row", "ns", "base ns", "ratio", "target", "met");
    // The column widths 58, 9, 9, 8, 7 and 5 add up to 96, and five spaces between them make 101.
    std::printf("%s\n", std::string(101, '-').c_str());
    m_allMet = true;
    for (const RatioRow &row : m_rows) {
        if (row.numerator.empty()) {
            // A heading.
            std::printf("%s\n", row.label.c_str());
            continue;
        }
        const auto numerator = m_medians.find(row.numerator);
        // end() here can mean "no denominator wanted" or "not found"; the tests below tell them
        // apart by row.denominator.
        const auto denominator = row.denominator.empty() ? m_medians.end()
                                                         : m_medians.find(row.denominator);
        if (numerator == m_medians.end()
            || (!row.denominator.empty() && denominator == m_medians.end())) {
            std::printf("%-58s %9s\n", row.label.c_str(), "not run");
            continue;
        }
        if (row.denominator.empty()) {
            std::printf("%-58s %9.1f %9s %8s %7s %5s\n", row.label.c_str(), numerator->second, "", "",
                        "", "");
            continue;
        }
        const double ratio = numerator->second / denominator->second;
        char target[16] = "";
        const char *met = "";
        // The unrounded ratio is compared: with a target of 1.30, 12 ns over 10 ns passes at
        // 1.200, while 1.3004 prints as 1.300 and still gets "NO". A target of 0 leaves both
        // columns blank and m_allMet untouched.
        if (row.target > 0) {
            std::snprintf(target, sizeof target, "<=%.2f", row.target);
            const bool ok = ratio <= row.target;
            met = ok ? "yes" : "NO";
            m_allMet = m_allMet && ok;
        }
        std::printf("%-58s %9.1f %9.1f %8.3f %7s %5s\n", row.label.c_str(), numerator->second,
                    denominator->second, ratio, target, met);
    }
    std::printf("\n%s\n", m_allMet ? "Every target met." : "Some targets were missed.");
    std::fflush(stdout);
}
