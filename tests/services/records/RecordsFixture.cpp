// The settings-store fixture.
#include "tests/services/records/RecordsFixture.h"

#include "kernel/module/FrameworkBoot.h"
#include "platform/engine/PlayerPrefs.h"
#include "services/ServiceModules.h"
#include "services/config/BuildSettings.h"
#include "services/crypto/Encrypt.h"
#include "services/files/FilePath.h"
#include "services/records/AppDataHelper.h"
#include "services/records/AttributeManager.h"
#include "services/records/DataRecordConfig.h"
#include "services/records/FileBasedDataRecordHelper.h"
#include "services/records/FileBasedPrefs.h"

#include <sys/stat.h>

#include <memory>

namespace Quillborne::Framework::Testing {

// Builds on the world and folders of FilesTest, so the base runs first. The shared stores are
// emptied before the service modules are registered, so the modules start against cleared state.
// The log recorder is made ahead of both, which keeps what the resets and the registration log.
void RecordsTest::SetUp()
{
    FilesTest::SetUp();
    m_log = std::make_unique<Quillborne::Testing::LogRecorder>();
    BuildSettings::Load(BuildSettings::DefaultPath());
    FileBasedPrefs::Reset();
    Engine::PlayerPrefs::Reload();
    DataRecord::DataRecordConfig::Unload();
    AttributeManager::ResetInstance();
    AppDataHelper::ResetInstance();
    RegisterServiceModules();
}

// Shuts the modules down before resetting the stores, and drops the recorder just before the base,
// so that lines logged on the way down can still be recorded. Clearing here as well as in SetUp
// keeps one test's settings from reaching a later test that does not use this fixture.
void RecordsTest::TearDown()
{
    FrameworkBoot::Shutdown();
    AppDataHelper::ResetInstance();
    AttributeManager::ResetInstance();
    DataRecord::DataRecordConfig::Unload();
    FileBasedPrefs::Reset();
    Engine::PlayerPrefs::Reload();
    BuildSettings::Load(BuildSettings::DefaultPath());
    m_log.reset();
    FilesTest::TearDown();
}

// The encryption flag is set before Load, so that the first read already goes by it. The manager
// takes ownership of the helper, and an unregistered module throws instead of being dereferenced.
IDataRecordManager& RecordsTest::UseFileBackend(bool encrypt)
{
    FileBasedPrefs::SetIsEncrypt(encrypt);
    IDataRecordManager* manager = FrameworkBoot::DataRecord();
    if (manager == nullptr) throw std::runtime_error("the settings module is not registered");
    manager->SetDataRecordHelper(std::make_unique<DataRecord::FileBasedDataRecordHelper>());
    manager->Load();
    return *manager;
}

void RecordsTest::Restart()
{
    // Read before Reset and put back after it, so the flag outlives the wipe.
    const bool encrypt = FileBasedPrefs::IsEncrypt();
    FileBasedPrefs::Reset();
    FileBasedPrefs::SetIsEncrypt(encrypt);
}

std::filesystem::path RecordsTest::SaveFolder() const { return dataRoot() / "persistent" / "Cache"; }
std::filesystem::path RecordsTest::EncryptedSaveFile() const { return SaveFolder() / "-1029025493"; }
std::filesystem::path RecordsTest::PlainSaveFile() const { return SaveFolder() / "QUILLBORNE_FileBasedPrefs"; }

std::string RecordsTest::SaveFileKey() { return BuildSettings::Instance().Get("SaveFileKey"); }
std::string RecordsTest::SaveFileIV() { return BuildSettings::Instance().Get("SaveFileIV"); }

std::string RecordsTest::Encrypted(std::string_view json) { return Encrypt::AesStr(json, SaveFileKey(), SaveFileIV()); }
std::string RecordsTest::Decrypted(std::string_view cipher) { return Encrypt::UnAesStr(cipher, SaveFileKey(), SaveFileIV()); }

// Gives 0 when stat fails, so a missing file reads the same as one without permission bits. The
// mask drops the file type: 0100600 becomes 0600.
unsigned RecordsTest::Mode(const std::filesystem::path& path)
{
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) return 0;
    return info.st_mode & 07777;
}

// Framework lines come first and engine lines after them, so the order is not by time across the
// two logs.
std::string RecordsTest::AllLogged() const
{
    std::string all;
    for (const auto& line : m_log->Lines()) all += line.text + "\n";
    for (const auto& line : Logged()) all += line.text + "\n";
    return all;
}

// Looks at the engine log alone; an empty prefix counts every line in it.
int RecordsTest::CountEngineLogged(std::string_view prefix) const
{
    int count = 0;
    for (const auto& line : Logged())
        if (line.text.starts_with(prefix)) ++count;
    return count;
}

}  // namespace Quillborne::Framework::Testing
