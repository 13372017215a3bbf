// The settings backend over the save file (FileBasedPrefs), the application's default: the
// typed settings live in the save file's arrays of their kind, objects as texts.
#pragma once

#include "services/records/DataRecordHelperBase.h"

namespace Quillborne::Framework::DataRecord {

class FileBasedDataRecordHelper final : public DataRecordHelperBase {
public:
    bool Load() override;
    // Writes the save file; false when the write failed (the previous file stays).
    bool Save() override;
    // All four arrays.
    bool HasKey(std::string_view settingName) override;
    void DeleteKey(std::string_view settingName) override;
    // Empties the save file at once.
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
    // The name's entry in the text array.
    std::optional<std::string> GetObjectText(std::string_view settingName) override;
    void SetObjectText(std::string_view settingName, std::string json) override;
};

}  // namespace Quillborne::Framework::DataRecord
