// The settings backend over a static store of typed entries: the two backends differ only in
// their store, so every operation is written once here.
#pragma once

#include "services/records/DataRecordHelperBase.h"

#include <optional>
#include <string>
#include <string_view>

namespace Quillborne::Framework::DataRecord {

// Store gives, as static operations: bool Load(), bool Save(), HasKey, DeleteKey, DeleteAll,
// Get<Kind>(name, default) and Set<Kind>(name, value) for Bool, Int, Float and String, and
// std::optional<std::string> TryGetString(name) (none when the name holds no text).
template <typename Store>
class StoreDataRecordHelper : public DataRecordHelperBase {
public:
    bool Load() override { return Store::Load(); }
    bool Save() override { return Store::Save(); }
    bool HasKey(std::string_view settingName) override { return Store::HasKey(settingName); }
    void DeleteKey(std::string_view settingName) override { Store::DeleteKey(settingName); }
    void DeleteAll() override { Store::DeleteAll(); }
    bool GetBool(std::string_view settingName) override { return Store::GetBool(settingName, false); }
    bool GetBool(std::string_view settingName, bool defaultValue) override { return Store::GetBool(settingName, defaultValue); }
    void SetBool(std::string_view settingName, bool value) override { Store::SetBool(settingName, value); }
    int GetInt(std::string_view settingName) override { return Store::GetInt(settingName, 0); }
    int GetInt(std::string_view settingName, int defaultValue) override { return Store::GetInt(settingName, defaultValue); }
    void SetInt(std::string_view settingName, int value) override { Store::SetInt(settingName, value); }
    float GetFloat(std::string_view settingName) override { return Store::GetFloat(settingName, 0.0f); }
    float GetFloat(std::string_view settingName, float defaultValue) override { return Store::GetFloat(settingName, defaultValue); }
    void SetFloat(std::string_view settingName, float value) override { Store::SetFloat(settingName, value); }
    std::string GetString(std::string_view settingName) override { return Store::GetString(settingName, std::string_view()); }
    std::string GetString(std::string_view settingName, std::string_view defaultValue) override
    {
        return Store::GetString(settingName, defaultValue);
    }
    void SetString(std::string_view settingName, std::string_view value) override { Store::SetString(settingName, value); }
    std::optional<std::string> GetObjectText(std::string_view settingName) override { return Store::TryGetString(settingName); }
    void SetObjectText(std::string_view settingName, std::string json) override { Store::SetString(settingName, json); }

protected:
    StoreDataRecordHelper() = default;
};

}  // namespace Quillborne::Framework::DataRecord
