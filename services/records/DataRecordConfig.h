// The settings preferences asset of the built-in resources: whether the save file is
// encrypted, whether the settings facade saves on pause, focus loss and quit, and whether it
// saves after every change.
#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace Quillborne::Framework::DataRecord {

class DataRecordConfig {
public:
    static constexpr std::string_view DATA_RECORD_CONFIG_DIR_PATH = "Assets/Resources/Preferences/";
    static constexpr std::string_view DATA_RECORD_CONFIG_FILE = "Preferences_DataRecord";

    // The loaded asset, loading it when none is; null while it cannot be loaded. Shared: a
    // caller's copy stays valid across Unload.
    static std::shared_ptr<DataRecordConfig> Instance();
    // Loads "Preferences/Preferences_DataRecord" and stores the result: null, with the error
    // "Not Find DataRecord Config File.", when it is missing or not a settings asset.
    static std::shared_ptr<DataRecordConfig> LoadInstance();
    static void Unload();

    // The three flags of Instance; without an asset, the asset's own defaults (encrypt on,
    // auto-save on, save-each-time off), so a missing asset never turns encryption off.
    static bool S_IsEncryptRecord();
    static bool S_IsAutoSave();
    static bool S_IsSaveEachTime();

    // `path` less its "Assets/Resources/" part; a path without that part is returned as it
    // is rather than cut at a fixed length.
    static std::string AssetsResourcesPath2Path(std::string_view path);

    // The asset from its JSON text: an object whose members are the fields by name, each
    // optional. Null for any other text (not JSON, not an object, a member that is no bool).
    static std::shared_ptr<DataRecordConfig> FromJson(std::string_view text);

    DataRecordConfig() = default;
    DataRecordConfig(bool isEncryptRecord, bool isAutoSave, bool isSaveEachTime);

    bool IsEncryptRecord() const { return m_isEncryptRecord; }
    bool IsAutoSave() const { return m_isAutoSave; }
    bool IsSaveEachTime() const { return m_isSaveEachTime; }

private:
    bool m_isEncryptRecord = true;
    bool m_isAutoSave = true;
    bool m_isSaveEachTime = false;

    static std::shared_ptr<DataRecordConfig> m_instance;
};

}  // namespace Quillborne::Framework::DataRecord
