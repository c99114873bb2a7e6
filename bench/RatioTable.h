#pragma once

#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

// One line of the printed table: numerator ÷ denominator of two benchmarks'
// medians, or a single benchmark's median when there is no denominator.
struct RatioRow
{
    std::string label;
    std::string numerator;
    std::string denominator;   // empty: the row shows a time only
    double target = 0;         // 0: no target
};

// Collects the median of every benchmark's repetitions and prints nothing
// until the end, when it prints the one table of ratios.
class RatioTableReporter : public benchmark::BenchmarkReporter
{
public:
    explicit RatioTableReporter(std::vector<RatioRow> rows) : m_rows(std::move(rows)) {}

    bool ReportContext(const Context &context) override;
    void ReportRuns(const std::vector<Run> &runs) override;
    void Finalize() override;

    // Whether every row with a target met it (valid after Finalize).
    bool allTargetsMet() const { return m_allMet; }

private:
    std::vector<RatioRow> m_rows;
    std::map<std::string, double> m_medians;      // benchmark name -> ns per iteration
    std::map<std::string, int> m_repetitions;
    bool m_allMet = true;
};
