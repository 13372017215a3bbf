// The preference-store backend: each operation is the store's own.
#include "services/records/DefaultDataRecordHelper.h"

#include "platform/engine/PlayerPrefs.h"

namespace Quillborne::Framework::DataRecord {

using Engine::PlayerPrefs;

// Maps the settings operations onto the engine's preference store, which holds ints, floats and
// texts. Numbers and strings pass straight through, while booleans travel as ints and objects as
// JSON texts. No state is kept here, so there is nothing to load and Load reports success at once.
// Save passes on the store's own result.
bool DefaultDataRecordHelper::Load() { return true; }
bool DefaultDataRecordHelper::Save() { return PlayerPrefs::Save(); }
bool DefaultDataRecordHelper::HasKey(std::string_view settingName) { return PlayerPrefs::HasKey(settingName); }
void DefaultDataRecordHelper::DeleteKey(std::string_view settingName) { PlayerPrefs::DeleteKey(settingName); }
void DefaultDataRecordHelper::DeleteAll() { PlayerPrefs::DeleteAll(); }

// Any non-zero int counts as true, so a value of 5 written through SetInt reads as true.
bool DefaultDataRecordHelper::GetBool(std::string_view settingName) { return PlayerPrefs::GetInt(settingName, 0) != 0; }

bool DefaultDataRecordHelper::GetBool(std::string_view settingName, bool defaultValue)
{
    // The default makes the same round trip as a stored value: true goes in as 1, comes back as 1
    // when the name is absent, and 1 != 0 gives true.
    return PlayerPrefs::GetInt(settingName, defaultValue ? 1 : 0) != 0;
}

// Must stay in step with GetBool; GetInt on the same name sees the 1 or 0.
void DefaultDataRecordHelper::SetBool(std::string_view settingName, bool value) { PlayerPrefs::SetInt(settingName, value ? 1 : 0); }

int DefaultDataRecordHelper::GetInt(std::string_view settingName) { return PlayerPrefs::GetInt(settingName, 0); }
int DefaultDataRecordHelper::GetInt(std::string_view settingName, int defaultValue) { return PlayerPrefs::GetInt(settingName, defaultValue); }
void DefaultDataRecordHelper::SetInt(std::string_view settingName, int value) { PlayerPrefs::SetInt(settingName, value); }

float DefaultDataRecordHelper::GetFloat(std::string_view settingName) { return PlayerPrefs::GetFloat(settingName, 0.0f); }

float DefaultDataRecordHelper::GetFloat(std::string_view settingName, float defaultValue)
{
    return PlayerPrefs::GetFloat(settingName, defaultValue);
}

void DefaultDataRecordHelper::SetFloat(std::string_view settingName, float value) { PlayerPrefs::SetFloat(settingName, value); }

std::string DefaultDataRecordHelper::GetString(std::string_view settingName) { return PlayerPrefs::GetString(settingName, {}); }

std::string DefaultDataRecordHelper::GetString(std::string_view settingName, std::string_view defaultValue)
{
    return PlayerPrefs::GetString(settingName, defaultValue);
}

void DefaultDataRecordHelper::SetString(std::string_view settingName, std::string_view value)
{
    PlayerPrefs::SetString(settingName, value);
}

std::optional<std::string> DefaultDataRecordHelper::GetObjectText(std::string_view settingName)
{
    // Uses the optional lookup rather than GetString with a default, so an absent object stays
    // distinct from a stored text.
    return PlayerPrefs::TryGetString(settingName);
}

void DefaultDataRecordHelper::SetObjectText(std::string_view settingName, std::string json)
{
    // Shares the text kind with SetString: writing a string and an object under one name
    // overwrites the same entry.
    PlayerPrefs::SetString(settingName, json);
}

}  // namespace Quillborne::Framework::DataRecord
