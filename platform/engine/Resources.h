// The built-in resources shipped inside the application: files under one folder, loaded by
// their path without extension ("Preferences/AppConfig" finds Preferences/AppConfig.json).
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace Engine {

class Resources {
public:
    Resources() = delete;

    // The folder set by the host or the World's option, else "resources" under the data
    // root; empty without a World.
    static std::filesystem::path Root();
    // An empty path restores the default.
    static void SetRoot(std::filesystem::path root);

    // The path of the file that `path` names: the alphabetically first file in its folder
    // whose name less extension is the last segment. None when absent or when `path` is not
    // a safe relative path (logged).
    static std::optional<std::filesystem::path> Find(std::string_view path);
    // The file's whole content, text or bytes; none when absent or unreadable (logged).
    static std::optional<std::string> Load(std::string_view path);
};

}  // namespace Engine
