// The settings-component fixture.
#include "tests/app/component/SettingsFixture.h"

#include "app/component/DataRecordComponent.h"
#include "kernel/module/FrameworkBoot.h"
#include "platform/engine/PlayerPrefs.h"
#include "services/config/BuildSettings.h"
#include "services/crypto/Encrypt.h"
#include "services/records/AppDataHelper.h"
#include "services/records/AttributeManager.h"
#include "services/records/DataRecordConfig.h"
#include "services/records/FileBasedDataRecordHelper.h"
#include "services/records/FileBasedPrefs.h"

#include <fstream>
#include <sstream>

namespace Quillborne::AppComponent::Testing {

namespace fs = std::filesystem;
using Framework::FileBasedPrefs;

// The real save-file helper is owned here, while the journal is only referenced and must outlive
// the backend. The fixture keeps the journal as a member and shuts the framework down in TearDown,
// before that member is destroyed.
JournalBackend::JournalBackend(std::vector<std::string>& journal)
    : m_inner(std::make_unique<Framework::DataRecord::FileBasedDataRecordHelper>()), m_journal(journal)
{
}
JournalBackend::~JournalBackend() = default;

// Calls other than Save and SetObjectText pass straight through and leave no journal entry.
bool JournalBackend::Load() { return m_inner->Load(); }
bool JournalBackend::Save()
{
    // Noted before the real save runs, so the entry stands for the attempt even when the save
    // returns false.
    m_journal.push_back("save");
    return m_inner->Save();
}
bool JournalBackend::HasKey(std::string_view n) { return m_inner->HasKey(n); }
void JournalBackend::DeleteKey(std::string_view n) { m_inner->DeleteKey(n); }
void JournalBackend::DeleteAll() { m_inner->DeleteAll(); }
bool JournalBackend::GetBool(std::string_view n) { return m_inner->GetBool(n); }
bool JournalBackend::GetBool(std::string_view n, bool d) { return m_inner->GetBool(n, d); }
void JournalBackend::SetBool(std::string_view n, bool v) { m_inner->SetBool(n, v); }
int JournalBackend::GetInt(std::string_view n) { return m_inner->GetInt(n); }
int JournalBackend::GetInt(std::string_view n, int d) { return m_inner->GetInt(n, d); }
void JournalBackend::SetInt(std::string_view n, int v) { m_inner->SetInt(n, v); }
float JournalBackend::GetFloat(std::string_view n) { return m_inner->GetFloat(n); }
float JournalBackend::GetFloat(std::string_view n, float d) { return m_inner->GetFloat(n, d); }
void JournalBackend::SetFloat(std::string_view n, float v) { m_inner->SetFloat(n, v); }
std::string JournalBackend::GetString(std::string_view n) { return m_inner->GetString(n); }
std::string JournalBackend::GetString(std::string_view n, std::string_view d) { return m_inner->GetString(n, d); }
void JournalBackend::SetString(std::string_view n, std::string_view v) { m_inner->SetString(n, v); }
std::optional<std::string> JournalBackend::GetObjectText(std::string_view n) { return m_inner->GetObjectText(n); }
void JournalBackend::SetObjectText(std::string_view n, std::string json)
{
    // Only the key is journalled; the text itself moves on into the real store, where SavedJson
    // can read it back.
    m_journal.push_back("record " + std::string(n));
    m_inner->SetObjectText(n, std::move(json));
}

// The stores and registries here are static and outlive a test, so each is put back to its start
// after the base set-up has provided the new data root. SavedJson depends on the build settings
// loaded here.
void SettingsTest::SetUp()
{
    EngineTest::SetUp();
    m_log = std::make_unique<Quillborne::Testing::LogRecorder>();
    Framework::BuildSettings::Load(Framework::BuildSettings::DefaultPath());
    FileBasedPrefs::Reset();
    Engine::PlayerPrefs::Reload();
    Framework::DataRecord::DataRecordConfig::Unload();
    Framework::AttributeManager::ResetInstance();
    Framework::AppDataHelper::ResetInstance();
}

void SettingsTest::TearDown()
{
    // The modules end first, while the stores and the journal they may still use exist; only then
    // is the static state reset.
    Framework::FrameworkBoot::Shutdown();
    Framework::AppDataHelper::ResetInstance();
    Framework::AttributeManager::ResetInstance();
    Framework::DataRecord::DataRecordConfig::Unload();
    FileBasedPrefs::Reset();
    Engine::PlayerPrefs::Reload();
    // Dropped late, so that messages from the shutdown and the resets are still recorded.
    m_log.reset();
    EngineTest::TearDown();
}

void SettingsTest::WriteConfig(const SettingsFlags& flags)
{
    const fs::path folder = dataRoot() / "resources" / "Preferences";
    fs::create_directories(folder);
    // A stream prints a bool as 1 or 0 by default, so the JSON words are chosen by hand. The
    // default flags give true, true, false.
    auto text = [](bool b) { return b ? "true" : "false"; };
    // The stream is a temporary that closes at the end of the statement, so the file is complete
    // when the method returns.
    std::ofstream(folder / "Preferences_DataRecord.json")
        << "{\"m_isEncryptRecord\": " << text(flags.encrypt) << ", \"m_isAutoSave\": " << text(flags.autoSave)
        << ", \"m_isSaveEachTime\": " << text(flags.saveEachTime) << "}";
}

fs::path SettingsTest::SaveFile() const
{
    return fs::path(FileBasedPrefs::GetSaveFilePath());
}

std::string SettingsTest::ReadText(const fs::path& path)
{
    // Binary mode keeps encrypted content and line ends byte for byte. A file that cannot be
    // opened yields an empty string.
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string SettingsTest::SavedJson() const
{
    std::error_code error;
    // With the error code overload a failed look-up counts as absent instead of throwing.
    if (!fs::exists(SaveFile(), error)) return {};
    const std::string stored = ReadText(SaveFile());
    // The content decides, not the encryption flag: text starting with '{' is taken as plain JSON
    // and returned as it is, and anything else is decrypted.
    if (stored.empty() || stored.front() == '{') return stored;
    const auto& settings = Framework::BuildSettings::Instance();
    return Framework::Encrypt::UnAesStr(stored, settings.Get("SaveFileKey"), settings.Get("SaveFileIV"));
}

void SettingsTest::UseJournal(DataRecordComponent& settings)
{
    // The settings component needs its module here, as the manager is used without a check.
    settings.GetDataRecordManager()->SetDataRecordHelper(std::make_unique<JournalBackend>(m_journal));
}

// Hands out the entries since the last call and leaves the journal empty, so each check sees only
// its own step.
std::vector<std::string> SettingsTest::TakeJournal() { return std::exchange(m_journal, {}); }

void SettingsTest::RestartStore()
{
    // Read before the reset and put back after it, because the save file's name and form depend on
    // this flag.
    const bool encrypt = FileBasedPrefs::IsEncrypt();
    FileBasedPrefs::Reset();
    FileBasedPrefs::SetIsEncrypt(encrypt);
}

}  // namespace Quillborne::AppComponent::Testing
