// The file-service fixture.
#include "tests/services/files/FilesFixture.h"

#include "platform/engine/Application.h"
#include "services/files/AppConfig.h"
#include "services/files/FileManager.h"
#include "services/files/FilePath.h"

#include <zip.h>

#include <fstream>
#include <iterator>
#include <stdexcept>

namespace Quillborne::Framework::Testing {

void FilesTest::SetUp()
{
    // The base set-up runs first and the base tear-down runs last, so the steps of this fixture
    // take place between the two.
    EngineTest::SetUp();
    m_log = std::make_unique<Quillborne::Testing::LogRecorder>();
    FilePath::Reset();
    AppConfig::Unload();
    ResetManager();
}

void FilesTest::TearDown()
{
    AppConfig::Unload();
    FilePath::Reset();
    // The recorder is made before the resets in SetUp and dropped after those here, so it is in
    // place while they run.
    m_log.reset();
    EngineTest::TearDown();
}

void FilesTest::WriteFile(const std::filesystem::path& path, std::string_view content)
{
    std::filesystem::create_directories(path.parent_path());
    // Binary mode keeps the bytes exactly as given, with no line-end translation, and truncation
    // replaces the content of an earlier file.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(content.data(), static_cast<std::streamsize>(content.size()));
    // A failed open also leaves the stream in a failed state, so this one check covers both
    // opening and writing.
    if (!out) throw std::runtime_error("cannot write " + path.string());
}

std::string FilesTest::ReadText(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    // A file that cannot be opened reads as an empty text, the same as an empty file.
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void FilesTest::WriteZip(const std::filesystem::path& path, const std::map<std::string, std::string>& entries,
                         bool stored)
{
    int code = 0;
    // ZIP_TRUNCATE drops the content of an archive already at this path, so the result holds only
    // the given entries.
    zip_t* archive = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    if (archive == nullptr) throw std::runtime_error("cannot create " + path.string());
    for (const auto& [name, content] : entries) {
        if (name.ends_with('/')) {
            // A folder entry has no data, so the content mapped to such a name is ignored.
            zip_dir_add(archive, name.c_str(), ZIP_FL_ENC_UTF_8);
            continue;
        }
        // The map outlives zip_close, which is when libzip reads the buffers.
        zip_source_t* source = zip_source_buffer(archive, content.data(), content.size(), 0);
        const zip_int64_t index = zip_file_add(archive, name.c_str(), source, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE);
        if (index < 0) {
            // libzip takes over the source only when the add succeeds, so here it must still be
            // freed by hand. Discarding then drops the archive without writing it.
            zip_source_free(source);
            zip_discard(archive);
            throw std::runtime_error("cannot add " + name);
        }
        if (stored) zip_set_file_compression(archive, static_cast<zip_uint64_t>(index), ZIP_CM_STORE, 0);
    }
    // libzip writes the file during the close. When that fails the archive is still open and has
    // to be discarded, or it would leak.
    if (zip_close(archive) != 0) {
        zip_discard(archive);
        throw std::runtime_error("cannot write " + path.string());
    }
}

void FilesTest::MakePackage(const std::map<std::string, std::string>& entries, bool stored)
{
    WriteZip(Package(), entries, stored);
    // The reset comes after the write, so that the fresh manager finds the new package.
    ResetManager();
}

void FilesTest::ResetManager() { FileManager::ResetInstance(); }

std::filesystem::path FilesTest::Bundles() const { return FilePath::PersistentDataPath4Res(); }
std::filesystem::path FilesTest::Streaming() const { return FilePath::StreamingAssetsPath(); }
std::filesystem::path FilesTest::Package() const { return Engine::Application::packagePath(); }

}  // namespace Quillborne::Framework::Testing
