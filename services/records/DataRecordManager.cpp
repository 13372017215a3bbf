// The settings module's forwarding and its checks of names and helper.
#include "services/records/DataRecordManager.h"

#include "kernel/log/Log.h"

namespace Quillborne::Framework {

using DataRecord::IDataRecordHelper;

namespace {

// Stands between callers and one owned settings backend, and turns a missing name or backend into
// a logged error and a neutral result. Each operation first asks one of the two Checked overloads
// for the helper, then forwards only when it gets one. SetDataRecordHelper has to run before
// settings can be read or written. The manager stores no values itself, so changing the helper
// changes where every later call goes.
constexpr const char* kNameInvalid = "Setting name is invalid.";
constexpr const char* kHelperInvalid = "Setting helper is invalid.";

}  // namespace

void DataRecordManager::Update(float, float) {}
// The helper is kept here; it goes when it is replaced or the manager is destroyed.
void DataRecordManager::Shutdown() {}

void DataRecordManager::SetDataRecordHelper(std::unique_ptr<IDataRecordHelper> settingHelper)
{
    if (!settingHelper) Log::Error(kHelperInvalid);
    // Stored even when null: passing null logs the error, destroys the previous helper and leaves
    // the manager without one. Pointers obtained earlier from Helper dangle after this.
    m_SettingHelper = std::move(settingHelper);
}

IDataRecordHelper* DataRecordManager::Checked()
{
    if (!m_SettingHelper) Log::Error(kHelperInvalid);
    return m_SettingHelper.get();
}

IDataRecordHelper* DataRecordManager::Checked(NullableText settingName)
{
    // HasValue is tested first because Get is dereferenced right after it. An empty name logs but
    // does not stop the call.
    if (!settingName.HasValue() || settingName.Get()->empty()) Log::Error(kNameInvalid);
    // Runs for a missing name as well, so a call lacking both name and helper logs both errors.
    IDataRecordHelper* helper = Checked();
    // A non-null result therefore guarantees a name, which is what lets the callers dereference
    // Get without a test of their own.
    return settingName.HasValue() ? helper : nullptr;
}

bool DataRecordManager::Load()
{
    IDataRecordHelper* helper = Checked();
    // False means either no helper or a failed load; the log tells the two apart.
    return helper != nullptr && helper->Load();
}

bool DataRecordManager::Save()
{
    IDataRecordHelper* helper = Checked();
    return helper != nullptr && helper->Save();
}

bool DataRecordManager::HasKey(NullableText settingName)
{
    IDataRecordHelper* helper = Checked(settingName);
    // The order matters: the name is dereferenced only once the helper is known to be non-null.
    return helper != nullptr && helper->HasKey(*settingName.Get());
}

void DataRecordManager::DeleteKey(NullableText settingName)
{
    if (IDataRecordHelper* helper = Checked(settingName)) helper->DeleteKey(*settingName.Get());
}

void DataRecordManager::DeleteAll()
{
    if (IDataRecordHelper* helper = Checked()) helper->DeleteAll();
}

bool DataRecordManager::GetBool(NullableText settingName)
{
    IDataRecordHelper* helper = Checked(settingName);
    return helper != nullptr && helper->GetBool(*settingName.Get());
}

bool DataRecordManager::GetBool(NullableText settingName, bool defaultValue)
{
    IDataRecordHelper* helper = Checked(settingName);
    // The caller's default serves both failures: with no helper, a default of true comes back as
    // true, while the overload without a default gives false.
    return helper != nullptr ? helper->GetBool(*settingName.Get(), defaultValue) : defaultValue;
}

void DataRecordManager::SetBool(NullableText settingName, bool value)
{
    if (IDataRecordHelper* helper = Checked(settingName)) helper->SetBool(*settingName.Get(), value);
}

int DataRecordManager::GetInt(NullableText settingName)
{
    IDataRecordHelper* helper = Checked(settingName);
    return helper != nullptr ? helper->GetInt(*settingName.Get()) : 0;
}

int DataRecordManager::GetInt(NullableText settingName, int defaultValue)
{
    IDataRecordHelper* helper = Checked(settingName);
    return helper != nullptr ? helper->GetInt(*settingName.Get(), defaultValue) : defaultValue;
}

void DataRecordManager::SetInt(NullableText settingName, int value)
{
    if (IDataRecordHelper* helper = Checked(settingName)) helper->SetInt(*settingName.Get(), value);
}

float DataRecordManager::GetFloat(NullableText settingName)
{
    IDataRecordHelper* helper = Checked(settingName);
    return helper != nullptr ? helper->GetFloat(*settingName.Get()) : 0.0f;
}

float DataRecordManager::GetFloat(NullableText settingName, float defaultValue)
{
    IDataRecordHelper* helper = Checked(settingName);
    return helper != nullptr ? helper->GetFloat(*settingName.Get(), defaultValue) : defaultValue;
}

void DataRecordManager::SetFloat(NullableText settingName, float value)
{
    if (IDataRecordHelper* helper = Checked(settingName)) helper->SetFloat(*settingName.Get(), value);
}

std::string DataRecordManager::GetString(NullableText settingName)
{
    IDataRecordHelper* helper = Checked(settingName);
    return helper != nullptr ? helper->GetString(*settingName.Get()) : std::string();
}

std::string DataRecordManager::GetString(NullableText settingName, std::string_view defaultValue)
{
    IDataRecordHelper* helper = Checked(settingName);
    // Copies the default into a new string, so the result does not depend on the caller's buffer.
    return helper != nullptr ? helper->GetString(*settingName.Get(), defaultValue) : std::string(defaultValue);
}

void DataRecordManager::SetString(NullableText settingName, std::string_view value)
{
    if (IDataRecordHelper* helper = Checked(settingName)) helper->SetString(*settingName.Get(), value);
}

std::optional<std::string> DataRecordManager::GetObjectText(NullableText settingName)
{
    IDataRecordHelper* helper = Checked(settingName);
    // Nothing returned can mean a missing name, a missing helper or no object stored.
    return helper != nullptr ? helper->GetObjectText(*settingName.Get()) : std::nullopt;
}

void DataRecordManager::SetObjectText(NullableText settingName, std::string json)
{
    // The text is moved into the helper; when the check fails it is simply dropped with the
    // parameter.
    if (IDataRecordHelper* helper = Checked(settingName)) helper->SetObjectText(*settingName.Get(), std::move(json));
}

}  // namespace Quillborne::Framework
