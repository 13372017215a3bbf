// The settings facade: named settings over the settings module, with the backend chosen and
// installed here, automatic saves at pause, focus loss and quit, an optional save after every
// change, and every save writing the app's typed data records before the settings themselves.
#pragma once

#include "app/component/ModuleComponent.h"
#include "kernel/event/KernelEventArgs.h"
#include "services/crypto/NullableText.h"
#include "services/records/IDataRecordManager.h"

#include <any>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace Quillborne::AppComponent {

// Main thread only. Without the module every operation answers false, 0, 0, "" or none and
// stores nothing (the loss is logged once).
class DataRecordComponent final : public ModuleComponent<DataRecordComponent, Framework::IDataRecordManager> {
public:
    static constexpr std::string_view ModuleMissingMessage = "DataRecord manager is invalid.";
    static constexpr bool ModuleMissingIsFatal = false;

    enum class DataRecordHelper : std::int32_t {
        DefaultDataRecordHelper = 0,  // the engine's preference store
        FileBasedDataRecordHelper = 1,  // the save file
    };

    using NullableText = Framework::NullableText;

    bool HasKey(NullableText settingName);
    void DeleteKey(NullableText settingName);
    void DeleteAll();
    bool GetBool(NullableText settingName);
    bool GetBool(NullableText settingName, bool defaultValue);
    void SetBool(NullableText settingName, bool value);
    int GetInt(NullableText settingName);
    int GetInt(NullableText settingName, int defaultValue);
    void SetInt(NullableText settingName, int value);
    float GetFloat(NullableText settingName);
    float GetFloat(NullableText settingName, float defaultValue);
    void SetFloat(NullableText settingName, float value);
    std::string GetString(NullableText settingName);
    std::string GetString(NullableText settingName, std::string_view defaultValue);
    void SetString(NullableText settingName, std::string_view value);

    // The stored object; none when the name holds none (or no T).
    template <typename T>
    std::optional<T> GetObject(NullableText settingName)
    {
        return Forward(std::optional<T>(), [&](Framework::IDataRecordManager& m) { return m.GetObject<T>(settingName); });
    }
    template <typename T>
    T GetObject(NullableText settingName, T defaultObj)
    {
        std::optional<T> stored = GetObject<T>(settingName);
        return stored ? std::move(*stored) : std::move(defaultObj);
    }
    template <typename T>
    void SetObject(NullableText settingName, const T& obj)
    {
        Forward([&](Framework::IDataRecordManager& m) { m.SetObject(settingName, obj); });
        SavedAfterChange();
    }

    // The module itself; null when it is missing or gone.
    Framework::IDataRecordManager* GetDataRecordManager();

    // Writes the typed data records into the store, then saves the store. The module's result
    // is dropped; a failed write is logged by the save file and keeps the previous file.
    void Save();

    // What the configuration asset said at creation, and whether the pause, focus and quit
    // handlers are subscribed now.
    DataRecordHelper CustomDataRecordHelper() const { return m_customDataRecordHelper; }
    bool IsEncryptRecord() const { return m_isEncryptRecord; }
    bool IsAutoSave() const { return m_isAutoSave; }
    bool IsSaveEachTime() const { return m_isSaveEachTime; }
    bool IsAutoSaveHooked() const { return m_hooked; }

protected:
    // Registers, reads the three flags, fetches the module, installs the backend and, with
    // automatic saving on, subscribes the three application handlers.
    void OnCreate() override;

private:
    void HookAutoSave();
    void UnhookAutoSave();
    void OnAppPauseEvent(const std::any& sender, Framework::BoolEventArgs& pauseStatus);
    void OnAppFocusEvent(const std::any& sender, Framework::BoolEventArgs& focusStatus);
    void OnAppQuitEvent(const std::any& sender, Framework::EventArgs& e);
    // Save() when every change saves.
    void SavedAfterChange();

    DataRecordHelper m_customDataRecordHelper = DataRecordHelper::FileBasedDataRecordHelper;
    bool m_isEncryptRecord = true;
    bool m_isAutoSave = true;
    bool m_isSaveEachTime = false;
    bool m_hooked = false;
    bool m_setUp = false;
    bool m_saving = false;
};

}  // namespace Quillborne::AppComponent
