// Fixture of the settings-component and app-record tests: a fresh World with its own data
// root, the settings configuration asset written as the test asks (or left out), the save
// file, registries and record table fresh, and a journal backend that records what reaches
// the store while the real save file keeps the data.
#pragma once

#include "services/records/IDataRecordHelper.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/LogRecorder.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace Quillborne::AppComponent {
class DataRecordComponent;
}

namespace Quillborne::AppComponent::Testing {

// The three flags of the settings configuration asset.
struct SettingsFlags {
    bool encrypt = true;
    bool autoSave = true;
    bool saveEachTime = false;
};

inline void PrintTo(const SettingsFlags& flags, std::ostream* out)
{
    *out << "encrypt " << flags.encrypt << ", auto-save " << flags.autoSave << ", save each time " << flags.saveEachTime;
}

// The save-file backend, noting each record text written into the store ("record <key>") and
// each save ("save") in order.
class JournalBackend final : public Framework::DataRecord::IDataRecordHelper {
public:
    explicit JournalBackend(std::vector<std::string>& journal);
    ~JournalBackend() override;

    bool Load() override;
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

private:
    std::unique_ptr<Framework::DataRecord::IDataRecordHelper> m_inner;
    std::vector<std::string>& m_journal;
};

class SettingsTest : public EngineTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Writes the settings configuration asset into the built-in resources.
    void WriteConfig(const SettingsFlags& flags);
    // The save file (plain or hashed name, by FileBasedPrefs' flag).
    std::filesystem::path SaveFile() const;
    static std::string ReadText(const std::filesystem::path& path);
    // The save file's JSON text, decrypted when the store is encrypted; empty when absent.
    std::string SavedJson() const;

    // Puts the journal backend in the module behind the settings component.
    void UseJournal(DataRecordComponent& settings);
    std::vector<std::string> TakeJournal();

    // The store forgets its cache, as the next start of the application would.
    static void RestartStore();

    Quillborne::Testing::LogRecorder& Log() { return *m_log; }

    std::vector<std::string> m_journal;

private:
    std::unique_ptr<Quillborne::Testing::LogRecorder> m_log;
};

}  // namespace Quillborne::AppComponent::Testing
