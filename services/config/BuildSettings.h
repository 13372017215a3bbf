// The settings of the build: keys and secrets whose form the system fixes but whose values
// each build supplies. Read once from the build-settings file; values are never logged.
#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace Quillborne::Framework {

class BuildSettings {
public:
    // The file named by QUILLBORNE_BUILD_SETTINGS, else the one that came with the build.
    static std::filesystem::path DefaultPath();

    // Loaded from DefaultPath() on first use.
    static const BuildSettings& Instance();
    // Replaces the process's settings (start-up, tests). False, with the old settings kept,
    // when the file cannot be read or is not a JSON object of texts.
    static bool Load(const std::filesystem::path& path);
    static void SetForTesting(std::map<std::string, std::string, std::less<>> values);

    // The value of a setting, or empty when the build has none.
    std::optional<std::string> Find(std::string_view key) const;
    // The value, or the empty text (callers check the form they need).
    std::string Get(std::string_view key) const;

private:
    std::map<std::string, std::string, std::less<>> m_values;
};

}  // namespace Quillborne::Framework
