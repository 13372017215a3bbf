// Fixture of the file-service tests: a fresh engine World, the folder cache and the file
// manager reset, the framework log recorded, and helpers that write loose files and the
// installed package (a zip archive made with libzip).
#pragma once

#include "tests/support/EngineFixture.h"
#include "tests/support/LogRecorder.h"

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Quillborne::Framework::Testing {

class FilesTest : public EngineTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Writes `content` to `path`, making its folders.
    static void WriteFile(const std::filesystem::path& path, std::string_view content);
    static std::string ReadText(const std::filesystem::path& path);
    static std::string Text(const std::vector<std::uint8_t>& bytes) { return {bytes.begin(), bytes.end()}; }

    // The package at Application::packagePath() with these entries (a name ending in "/"
    // is a folder entry), stored uncompressed when asked; then a fresh FileManager.
    void MakePackage(const std::map<std::string, std::string>& entries, bool stored = false);
    static void WriteZip(const std::filesystem::path& path, const std::map<std::string, std::string>& entries,
                         bool stored);
    // A fresh FileManager that opens whatever package exists now.
    void ResetManager();

    std::filesystem::path Bundles() const;
    std::filesystem::path Streaming() const;
    std::filesystem::path Package() const;

    std::vector<std::string> Errors() const { return m_log->Errors(); }
    void ClearLog() { m_log->Clear(); }

private:
    std::unique_ptr<Quillborne::Testing::LogRecorder> m_log;
};

}  // namespace Quillborne::Framework::Testing
