// The settings backend over the save file (FileBasedPrefs), the application's default: the
// typed settings live in the save file's arrays of their kind, objects as texts.
#pragma once

#include "services/records/FileBasedPrefs.h"
#include "services/records/StoreDataRecordHelper.h"

namespace Quillborne::Framework::DataRecord {

namespace Detail {

// The save file as the backend sees it: Save writes the file (false when the write failed, the
// previous file staying), HasKey looks in all four arrays, DeleteAll empties the file at once,
// and an object is the name's entry in the text array.
struct SaveFileStore : FileBasedPrefs {
    static bool Save() { return ManualySave(); }
    static std::optional<std::string> TryGetString(std::string_view name)
    {
        if (!HasKeyForString(name)) return std::nullopt;
        return GetString(name, std::string_view());
    }
};

}  // namespace Detail

class FileBasedDataRecordHelper final : public StoreDataRecordHelper<Detail::SaveFileStore> {};

}  // namespace Quillborne::Framework::DataRecord
