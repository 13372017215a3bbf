// Relative-path checks shared by everything that joins a caller's path to a base folder.
#include "platform/engine/PathCheck.h"

#include <algorithm>
#include <cstdio>
#include <system_error>

namespace Engine {

namespace {

bool IsSeparator(char c) { return c == '/' || c == '\\'; }

// The folder with any trailing separator dropped, so that its parts compare as a prefix.
std::filesystem::path Trimmed(std::filesystem::path folder)
{
    while (folder.has_relative_path() && folder.filename().empty()) folder = folder.parent_path();
    return folder;
}

}  // namespace

bool PathCheck::IsSafeRelative(std::string_view path)
{
    if (path.empty() || IsSeparator(path.front())) return false;
    if (path.find('\0') != std::string_view::npos) return false;
    std::size_t start = 0;
    bool first = true;
    while (start <= path.size()) {
        std::size_t end = start;
        while (end < path.size() && !IsSeparator(path[end])) ++end;
        const std::string_view segment = path.substr(start, end - start);
        if (segment == "..") return false;
        // A colon in the first segment is a drive ("C:") or a scheme ("file:"): not relative.
        if (first && segment.find(':') != std::string_view::npos) return false;
        first = false;
        start = end + 1;
    }
    return true;
}

bool PathCheck::StaysUnder(const std::filesystem::path& base, const std::filesystem::path& candidate)
{
    std::error_code error;
    const std::filesystem::path root = Trimmed(std::filesystem::weakly_canonical(base, error));
    if (error || root.empty()) return false;
    const std::filesystem::path resolved = std::filesystem::weakly_canonical(candidate, error);
    if (error) return false;
    auto mismatch = std::mismatch(root.begin(), root.end(), resolved.begin(), resolved.end());
    return mismatch.first == root.end();
}

std::string PathCheck::Printable(std::string_view path)
{
    std::string out;
    out.reserve(path.size());
    for (char c : path) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7f) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\x%02X", static_cast<unsigned>(byte));
            out += escaped;
        } else {
            out += c;
        }
    }
    return out;
}

}  // namespace Engine
