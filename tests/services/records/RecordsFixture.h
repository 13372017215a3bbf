// Fixture of the settings-store tests: a fresh World and folders (FilesTest), a fresh save
// file store, attribute registry and record table, and the settings module set up with the
// save-file backend as the application does it.
#pragma once

#include "services/records/IDataRecordManager.h"
#include "tests/services/files/FilesFixture.h"
#include "tests/support/LogRecorder.h"

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

namespace Quillborne::Framework::Testing {

class RecordsTest : public FilesTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // The settings module with a FileBasedDataRecordHelper, FileBasedPrefs::IsEncrypt set first.
    IDataRecordManager& UseFileBackend(bool encrypt = true);
    // The save-file store forgets everything, as a new process would; the flag stays.
    static void Restart();

    std::filesystem::path SaveFolder() const;
    std::filesystem::path EncryptedSaveFile() const;
    std::filesystem::path PlainSaveFile() const;

    // The save-file cipher of the build's key pair, and back.
    static std::string Encrypted(std::string_view json);
    static std::string Decrypted(std::string_view cipher);
    static std::string SaveFileKey();
    static std::string SaveFileIV();

    // The file's permission bits.
    static unsigned Mode(const std::filesystem::path& path);
    // The framework log of this test, every level.
    std::vector<std::string> Errors() const { return m_log->Errors(); }
    const Quillborne::Testing::LogRecorder& Recorder() const { return *m_log; }
    void ClearLog() { m_log->Clear(); }
    // Every line of both logs (framework and engine), for checks of what must never show.
    std::string AllLogged() const;
    int CountEngineLogged(std::string_view prefix) const;

    static constexpr std::string_view kEmptyModel = R"({"StringData":[],"IntData":[],"FloatData":[],"BoolData":[]})";

private:
    std::unique_ptr<Quillborne::Testing::LogRecorder> m_log;
};

}  // namespace Quillborne::Framework::Testing
