// The settings backend over the engine's preference store: one entry per name, of kind int,
// float or text; booleans are ints 0 and 1, objects are JSON texts.
#pragma once

#include "services/records/DataRecordHelperBase.h"

namespace Quillborne::Framework::DataRecord {

class DefaultDataRecordHelper final : public DataRecordHelperBase {
public:
    // Nothing to read ahead: the store reads itself on first use.
    bool Load() override;
    // Writes the store to disk; false when that failed.
    bool Save() override;
    bool HasKey(std::string_view settingName) override;
    void DeleteKey(std::string_view settingName) override;
    void DeleteAll() override;
    bool GetBool(std::string_view settingName) override;
    bool GetBool(std::string_view settingName, bool defaultValue) override;
    void SetBool(std::string_view settingName, bool value) override;
    int GetInt(std::string_view settingName) override;
    int GetInt(std::string_view settingName, int defaultValue) override;
    void SetInt(std::string_view settingName, int value) override;
    float GetFloat(std::string_view settingName) override;
    float GetFloat(std::string_view settingName, float defaultValue) override;
    void SetFloat(std::string_view settingName, float value) override;
    std::string GetString(std::string_view settingName) override;
    std::string GetString(std::string_view settingName, std::string_view defaultValue) override;
    void SetString(std::string_view settingName, std::string_view value) override;
    std::optional<std::string> GetObjectText(std::string_view settingName) override;
    void SetObjectText(std::string_view settingName, std::string json) override;
};

}  // namespace Quillborne::Framework::DataRecord
