// The save-file backend: each operation is the store's typed read or write.
#include "services/records/FileBasedDataRecordHelper.h"

#include "services/records/FileBasedPrefs.h"

namespace Quillborne::Framework::DataRecord {

// Maps the settings operations onto the static save-file store, which has typed reads and writes
// for bools, ints, floats and strings. Each call goes to the store's function of the same kind,
// and the getters without a default supply false, zero or an empty text. Objects have no kind of
// their own and travel as strings. No state is held here, so all instances work on the same
// settings.
bool FileBasedDataRecordHelper::Load() { return FileBasedPrefs::Load(); }
// The explicit write of the file; its result tells the caller whether the write succeeded.
bool FileBasedDataRecordHelper::Save() { return FileBasedPrefs::ManualySave(); }
bool FileBasedDataRecordHelper::HasKey(std::string_view settingName) { return FileBasedPrefs::HasKey(settingName); }
void FileBasedDataRecordHelper::DeleteKey(std::string_view settingName) { FileBasedPrefs::DeleteKey(settingName); }
void FileBasedDataRecordHelper::DeleteAll() { FileBasedPrefs::DeleteAll(); }

// The store has a bool kind of its own, so no conversion through ints happens here.
bool FileBasedDataRecordHelper::GetBool(std::string_view settingName) { return FileBasedPrefs::GetBool(settingName, false); }

bool FileBasedDataRecordHelper::GetBool(std::string_view settingName, bool defaultValue)
{
    return FileBasedPrefs::GetBool(settingName, defaultValue);
}

void FileBasedDataRecordHelper::SetBool(std::string_view settingName, bool value) { FileBasedPrefs::SetBool(settingName, value); }

int FileBasedDataRecordHelper::GetInt(std::string_view settingName) { return FileBasedPrefs::GetInt(settingName, 0); }

int FileBasedDataRecordHelper::GetInt(std::string_view settingName, int defaultValue)
{
    return FileBasedPrefs::GetInt(settingName, defaultValue);
}

void FileBasedDataRecordHelper::SetInt(std::string_view settingName, int value) { FileBasedPrefs::SetInt(settingName, value); }

float FileBasedDataRecordHelper::GetFloat(std::string_view settingName) { return FileBasedPrefs::GetFloat(settingName, 0.0f); }

float FileBasedDataRecordHelper::GetFloat(std::string_view settingName, float defaultValue)
{
    return FileBasedPrefs::GetFloat(settingName, defaultValue);
}

void FileBasedDataRecordHelper::SetFloat(std::string_view settingName, float value) { FileBasedPrefs::SetFloat(settingName, value); }

std::string FileBasedDataRecordHelper::GetString(std::string_view settingName)
{
    return FileBasedPrefs::GetString(settingName, std::string_view());
}

std::string FileBasedDataRecordHelper::GetString(std::string_view settingName, std::string_view defaultValue)
{
    return FileBasedPrefs::GetString(settingName, defaultValue);
}

void FileBasedDataRecordHelper::SetString(std::string_view settingName, std::string_view value)
{
    FileBasedPrefs::SetString(settingName, value);
}

std::optional<std::string> FileBasedDataRecordHelper::GetObjectText(std::string_view settingName)
{
    // Asks for a string entry specifically: HasKey would also accept a name that holds only an
    // int, and the read below would then return the fallback as if it were an object.
    if (!FileBasedPrefs::HasKeyForString(settingName)) return std::nullopt;
    // The fallback argument is just a formality, since the entry was found above.
    return FileBasedPrefs::GetString(settingName, std::string_view());
}

void FileBasedDataRecordHelper::SetObjectText(std::string_view settingName, std::string json)
{
    // Lands in the same place as SetString, so GetString on this name returns the raw JSON, and a
    // later SetString replaces the object.
    FileBasedPrefs::SetString(settingName, json);
}

}  // namespace Quillborne::Framework::DataRecord
