/*
 * Starts this binary again through a shell with an environment variable set, filters the child's
 * standard output by prefix and scans two figures from it into the parent's benchmark state. The
 * variable is how the child knows not to start another child, so a benchmark should ask
 * InOwnProcess before it calls ReportFromOwnProcess.
 */
#include "bench/support/OwnProcess.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace QuillBench {

bool InOwnProcess(const char* variable)
{
    return std::getenv(variable) != nullptr;
}

std::vector<std::string> RunInOwnProcess(const char* variable, const std::string& filter, std::string_view prefix)
{
    std::error_code failed;
    const std::string self = std::filesystem::read_symlink("/proc/self/exe", failed).string();
    const std::string command =
        std::string(variable) + "=1 '" + self + "' --benchmark_filter='" + filter + "' 2>/dev/null";
    std::vector<std::string> lines;
    if (FILE* child = popen(command.c_str(), "r")) {
        char line[512];
        while (std::fgets(line, sizeof line, child) != nullptr) {
            // A line of over 511 characters arrives in pieces, and each piece is tested for the
            // prefix by itself.
            if (std::string_view(line).substr(0, prefix.size()) != prefix) continue;
            std::fputs(line, stdout);
            lines.emplace_back(line);
        }
        pclose(child);
    }
    return lines;
}

void ReportFromOwnProcess(benchmark::State& state, const char* variable, const std::string& name, std::string_view prefix,
                          const char* format, const std::string& label, const std::function<void(double, double)>& figures)
{
    // A negative value means no figures; the last prefixed line decides, and one that does not
    // scan resets it.
    double ours = -1, baseline = -1;
    for (const std::string& line : RunInOwnProcess(variable, "^" + name + "/", prefix))
        if (std::sscanf(line.c_str(), format, &ours, &baseline) != 2) ours = -1;
    for (auto _ : state) {
    }
    if (ours < 0) return state.SkipWithError("the run in a process of its own gave no figures");
    figures(ours, baseline);
    state.SetLabel(label);
}

}  // namespace QuillBench
