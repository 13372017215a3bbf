// The settings facade: start-up, forwarding, automatic saving and the save of records and
// settings together.
#include "app/component/DataRecordComponent.h"

#include "kernel/updater/FrameUpdater.h"
#include "services/records/AppDataHelper.h"
#include "services/records/DataRecordConfig.h"
#include "services/records/DefaultDataRecordHelper.h"
#include "services/records/FileBasedDataRecordHelper.h"
#include "services/records/FileBasedPrefs.h"

#include <memory>

namespace Quillborne::AppComponent {

using Framework::BoolEventArgs;
using Framework::EventArgs;
using Framework::FrameUpdater;
using Framework::IDataRecordManager;
using Framework::DataRecord::DataRecordConfig;

namespace {

using PauseHandler = FrameUpdater::Event<BoolEventArgs>::Handler;
using QuitHandler = FrameUpdater::Event<EventArgs>::Handler;

}  // namespace

void DataRecordComponent::OnCreate()
{
    FrameworkComponent::OnCreate();
    // A missing or unreadable asset is logged by its loader; its flags then read as the asset
    // type's defaults (encrypt on, automatic saving on, save each time off), so the save file
    // is never written in the clear by accident.
    m_isEncryptRecord = DataRecordConfig::S_IsEncryptRecord();
    m_isAutoSave = DataRecordConfig::S_IsAutoSave();
    m_isSaveEachTime = DataRecordConfig::S_IsSaveEachTime();
    if (!FetchModule()) return;
    // The creation hook run again (OnSingletonInit) fetches the module again and keeps the
    // backend and the handlers of the first run: settings not yet saved stay where they are.
    if (m_setUp) return;
    m_setUp = true;

    std::unique_ptr<Framework::DataRecord::IDataRecordHelper> backend;
    if (m_customDataRecordHelper == DataRecordHelper::FileBasedDataRecordHelper) {
        Framework::FileBasedPrefs::SetIsEncrypt(m_isEncryptRecord);
        backend = std::make_unique<Framework::DataRecord::FileBasedDataRecordHelper>();
    } else {
        backend = std::make_unique<Framework::DataRecord::DefaultDataRecordHelper>();
    }
    Module()->SetDataRecordHelper(std::move(backend));
    HookAutoSave();
}

void DataRecordComponent::HookAutoSave()
{
    if (!m_isAutoSave || m_hooked) return;
    FrameUpdater& updater = FrameUpdater::Instance();
    updater.OnAppPause += PauseHandler(this, &DataRecordComponent::OnAppPauseEvent);
    updater.OnAppFocus += PauseHandler(this, &DataRecordComponent::OnAppFocusEvent);
    updater.OnAppQuit += QuitHandler(this, &DataRecordComponent::OnAppQuitEvent);
    m_hooked = true;
}

void DataRecordComponent::UnhookAutoSave()
{
    if (!m_hooked) return;
    // The quit notification runs over a copy of its handler list, so leaving it from inside
    // the quit handler is safe.
    FrameUpdater& updater = FrameUpdater::Instance();
    updater.OnAppPause -= PauseHandler(this, &DataRecordComponent::OnAppPauseEvent);
    updater.OnAppFocus -= PauseHandler(this, &DataRecordComponent::OnAppFocusEvent);
    updater.OnAppQuit -= QuitHandler(this, &DataRecordComponent::OnAppQuitEvent);
    m_hooked = false;
}

void DataRecordComponent::OnAppPauseEvent(const std::any&, BoolEventArgs& pauseStatus)
{
    if (pauseStatus.IsTrue) Save();
}

void DataRecordComponent::OnAppFocusEvent(const std::any&, BoolEventArgs& focusStatus)
{
    if (!focusStatus.IsTrue) Save();
}

void DataRecordComponent::OnAppQuitEvent(const std::any&, EventArgs&)
{
    Save();
    if (m_isAutoSave) UnhookAutoSave();
}

void DataRecordComponent::Save()
{
    // The records write through the module, never through this facade, so save each time
    // cannot bring a save back here; a record hook that sets a setting through the facade
    // during the save is caught here too, and its change reaches the file with this save.
    if (m_saving) return;
    // Once the framework has shut down (or the module never came), the records would reach
    // the registry for a settings module, which would make a new one without a backend: the
    // save stops here instead, its loss logged once.
    IDataRecordManager* module = Module();
    if (module == nullptr) return;
    m_saving = true;
    struct Done {
        bool& flag;
        ~Done() { flag = false; }
    } done{m_saving};
    Framework::AppDataHelper::Instance().SaveDatas();
    (void)module->Save();
}

void DataRecordComponent::SavedAfterChange()
{
    if (m_isSaveEachTime) Save();
}

IDataRecordManager* DataRecordComponent::GetDataRecordManager() { return Module(); }

bool DataRecordComponent::HasKey(NullableText settingName)
{
    return Forward(false, [&](IDataRecordManager& m) { return m.HasKey(settingName); });
}

void DataRecordComponent::DeleteKey(NullableText settingName)
{
    Forward([&](IDataRecordManager& m) { m.DeleteKey(settingName); });
    SavedAfterChange();
}

void DataRecordComponent::DeleteAll()
{
    Forward([](IDataRecordManager& m) { m.DeleteAll(); });
    SavedAfterChange();
}

bool DataRecordComponent::GetBool(NullableText settingName)
{
    return Forward(false, [&](IDataRecordManager& m) { return m.GetBool(settingName); });
}

bool DataRecordComponent::GetBool(NullableText settingName, bool defaultValue)
{
    return Forward(defaultValue, [&](IDataRecordManager& m) { return m.GetBool(settingName, defaultValue); });
}

void DataRecordComponent::SetBool(NullableText settingName, bool value)
{
    Forward([&](IDataRecordManager& m) { m.SetBool(settingName, value); });
    SavedAfterChange();
}

int DataRecordComponent::GetInt(NullableText settingName)
{
    return Forward(0, [&](IDataRecordManager& m) { return m.GetInt(settingName); });
}

int DataRecordComponent::GetInt(NullableText settingName, int defaultValue)
{
    return Forward(defaultValue, [&](IDataRecordManager& m) { return m.GetInt(settingName, defaultValue); });
}

void DataRecordComponent::SetInt(NullableText settingName, int value)
{
    Forward([&](IDataRecordManager& m) { m.SetInt(settingName, value); });
    SavedAfterChange();
}

float DataRecordComponent::GetFloat(NullableText settingName)
{
    return Forward(0.0f, [&](IDataRecordManager& m) { return m.GetFloat(settingName); });
}

float DataRecordComponent::GetFloat(NullableText settingName, float defaultValue)
{
    return Forward(defaultValue, [&](IDataRecordManager& m) { return m.GetFloat(settingName, defaultValue); });
}

void DataRecordComponent::SetFloat(NullableText settingName, float value)
{
    Forward([&](IDataRecordManager& m) { m.SetFloat(settingName, value); });
    SavedAfterChange();
}

std::string DataRecordComponent::GetString(NullableText settingName)
{
    return Forward(std::string(), [&](IDataRecordManager& m) { return m.GetString(settingName); });
}

std::string DataRecordComponent::GetString(NullableText settingName, std::string_view defaultValue)
{
    return Forward(std::string(defaultValue), [&](IDataRecordManager& m) { return m.GetString(settingName, defaultValue); });
}

void DataRecordComponent::SetString(NullableText settingName, std::string_view value)
{
    Forward([&](IDataRecordManager& m) { m.SetString(settingName, value); });
    SavedAfterChange();
}

}  // namespace Quillborne::AppComponent
