// The table loader's preferences: the name of the table bundle asset and whether the table
// texts are encrypted, read from a built-in resource.
#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace Quillborne::Framework::TableConfig {

class TablePathConfig {
public:
    TablePathConfig() = default;
    TablePathConfig(std::string exportTableConfigFile, bool isEncryptConfigJson)
        : m_exportTableConfigFile(std::move(exportTableConfigFile)), m_isEncryptConfigJson(isEncryptConfigJson)
    {
    }

    // Loaded on first use. Without either resource the defaults of a new config hold; the
    // absence is logged once, not at every read.
    static std::shared_ptr<const TablePathConfig> Instance();
    static std::shared_ptr<const TablePathConfig> LoadInstance();
    static void Unload();
    // Tests and tools: use this config instead of the resource (none goes back to loading).
    static void SetInstance(std::shared_ptr<const TablePathConfig> config);

    // Drops the 17 characters of "Assets/Resources/" (a shorter path gives the empty text).
    static std::string AssetsResourcesPath2Path(std::string_view path);

    static std::string S_ExportTableConfigFile();
    static bool S_IsEncryptConfigJson();

    const std::string& ExportTableConfigFile() const { return m_exportTableConfigFile; }
    bool IsEncryptConfigJson() const { return m_isEncryptConfigJson; }

    static constexpr std::string_view ConfigPath = "Assets/Resources/Preferences/Preferences_TableConfig";
    static constexpr std::string_view DefaultConfigPath = "Assets/Resources/Preferences/Preferences_TableConfig_Default";

private:
    static std::shared_ptr<TablePathConfig> FromJson(std::string_view text);

    static std::shared_ptr<const TablePathConfig> m_instance;
    static bool s_missingLogged;

    std::string m_exportTableConfigFile = "table_json_config";
    bool m_isEncryptConfigJson = true;
};

}  // namespace Quillborne::Framework::TableConfig
