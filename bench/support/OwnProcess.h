// Running one benchmark again alone in a fresh process of this binary, for a benchmark whose
// once-per-process state another benchmark of the run already used up.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace QuillBench {

// Whether this process is such a fresh one, started with `variable` set.
bool InOwnProcess(const char* variable);

// Runs this binary with `variable`=1 and --benchmark_filter=`filter` (its errors dropped) and
// returns the lines of its output that start with `prefix`, each printed here as it came.
std::vector<std::string> RunInOwnProcess(const char* variable, const std::string& filter, std::string_view prefix);

}  // namespace QuillBench
