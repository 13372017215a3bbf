// Checks for paths that come from callers or data: a relative path must name something
// under its base folder, even after links and dots are resolved.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace Engine {

class PathCheck {
public:
    PathCheck() = delete;

    // Not empty, no NUL, not rooted ("/x", "\x"), no drive or scheme part ("C:x", "file:x")
    // and no ".." segment, with "\" counted as a separator too.
    static bool IsSafeRelative(std::string_view path);

    // `candidate`, with links, "." and ".." resolved, is `base` or lies inside it.
    // False when either cannot be resolved.
    static bool StaysUnder(const std::filesystem::path& base, const std::filesystem::path& candidate);

    // The path as a log line may show it: control characters and NUL as \xNN.
    static std::string Printable(std::string_view path);
};

}  // namespace Engine
