// The one gate for relative paths that the file services take from callers: a refused
// path is logged once and then finds nothing.
#pragma once

#include <filesystem>
#include <string_view>

namespace Quillborne::Framework {

class PathGuard {
public:
    PathGuard() = delete;

    // A safe relative path (Engine::PathCheck::IsSafeRelative); otherwise logs the refusal.
    static bool Accepts(std::string_view relativePath);
    // `candidate` resolves inside `base`; otherwise logs `relativePath` as refused.
    static bool Contains(const std::filesystem::path& base, const std::filesystem::path& candidate,
                         std::string_view relativePath);
    static void LogRefused(std::string_view relativePath);
};

}  // namespace Quillborne::Framework
