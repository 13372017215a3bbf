// The settings backend over the engine's preference store: one entry per name, of kind int,
// float or text; booleans are ints 0 and 1, objects are JSON texts.
#pragma once

#include "platform/engine/PlayerPrefs.h"
#include "services/records/StoreDataRecordHelper.h"

namespace Quillborne::Framework::DataRecord {

namespace Detail {

// The preference store as the backend sees it: nothing to read ahead (the store reads itself
// on first use), Save writes it to disk, and booleans are ints.
struct PreferenceStore : Engine::PlayerPrefs {
    static bool Load() { return true; }
    static bool GetBool(std::string_view name, bool defaultValue) { return GetInt(name, defaultValue ? 1 : 0) != 0; }
    static void SetBool(std::string_view name, bool value) { SetInt(name, value ? 1 : 0); }
};

}  // namespace Detail

class DefaultDataRecordHelper final : public StoreDataRecordHelper<Detail::PreferenceStore> {};

}  // namespace Quillborne::Framework::DataRecord
