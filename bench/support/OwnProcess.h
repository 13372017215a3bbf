// Running one benchmark again alone in a fresh process of this binary, for a benchmark whose
// once-per-process state another benchmark of the run already used up.
#pragma once

#include <benchmark/benchmark.h>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace QuillBench {

// Whether this process is such a fresh one, started with `variable` set.
bool InOwnProcess(const char* variable);

// Runs this binary with `variable`=1 and --benchmark_filter=`filter` (its errors dropped) and
// returns the lines of its output that start with `prefix`, each printed here as it came.
std::vector<std::string> RunInOwnProcess(const char* variable, const std::string& filter, std::string_view prefix);

// Runs the benchmark `name` alone in a fresh process with `variable` set and reads its two
// figures (ours, the baseline) from the line that starts with `prefix` and matches the scanf
// `format`; `figures` gets them and `label` says why the run went elsewhere. The state is
// skipped with an error when no line gave both.
void ReportFromOwnProcess(benchmark::State& state, const char* variable, const std::string& name, std::string_view prefix,
                          const char* format, const std::string& label, const std::function<void(double, double)>& figures);

}  // namespace QuillBench
