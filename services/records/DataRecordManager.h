// The settings module: holds one backend helper and passes every operation to it, checking
// the setting name on the way.
#pragma once

#include "kernel/module/QuillborneFrameworkModule.h"
#include "services/records/IDataRecordManager.h"

#include <memory>

namespace Quillborne::Framework {

// Main thread only. Without a helper every call logs "Setting helper is invalid."; getters
// then give their defaults, Load and Save false, and the rest do nothing.
class DataRecordManager final : public QuillborneFrameworkModule, public IDataRecordManager {
public:
    int Priority() const override { return 70; }
    void Update(float elapseSeconds, float realElapseSeconds) override;
    void Shutdown() override;

    void SetDataRecordHelper(std::unique_ptr<DataRecord::IDataRecordHelper> settingHelper) override;

    bool Load() override;
    bool Save() override;
    bool HasKey(NullableText settingName) override;
    void DeleteKey(NullableText settingName) override;
    void DeleteAll() override;
    bool GetBool(NullableText settingName) override;
    bool GetBool(NullableText settingName, bool defaultValue) override;
    void SetBool(NullableText settingName, bool value) override;
    int GetInt(NullableText settingName) override;
    int GetInt(NullableText settingName, int defaultValue) override;
    void SetInt(NullableText settingName, int value) override;
    float GetFloat(NullableText settingName) override;
    float GetFloat(NullableText settingName, float defaultValue) override;
    void SetFloat(NullableText settingName, float value) override;
    std::string GetString(NullableText settingName) override;
    std::string GetString(NullableText settingName, std::string_view defaultValue) override;
    void SetString(NullableText settingName, std::string_view value) override;
    std::optional<std::string> GetObjectText(NullableText settingName) override;
    void SetObjectText(NullableText settingName, std::string json) override;

    // The helper in use, for diagnostics and tests; null when none is held.
    DataRecord::IDataRecordHelper* Helper() const { return m_SettingHelper.get(); }

private:
    // The helper when there is one (else logged), for calls that take no name.
    DataRecord::IDataRecordHelper* Checked();
    // The helper when there is one and the name is not missing; an empty name is logged and
    // passed on.
    DataRecord::IDataRecordHelper* Checked(NullableText settingName);

    std::unique_ptr<DataRecord::IDataRecordHelper> m_SettingHelper;
};

}  // namespace Quillborne::Framework
