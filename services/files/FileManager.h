// Finds and reads the application's files by relative path: first in the search folders
// (the downloaded update first), then inside the installed package, read as a zip archive.
#pragma once

#include "kernel/singleton/Singleton.h"

#include <cstdint>
#include <filesystem>
#include <istream>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct zip;

namespace Quillborne::Framework {

// Relative paths from callers must be safe relative paths that stay under the folder they
// are looked up in (see Engine::PathCheck); any other is logged once and finds nothing.
// Main thread only: the archive is one shared reader.
class FileManager : public Singleton<FileManager> {
public:
    using Bytes = std::vector<std::uint8_t>;

    ~FileManager() override;

    // Adds FilePath::PersistentDataPath4Res to the search folders, takes the streaming-assets
    // folder and opens the installed package when no archive is open yet.
    void OnSingletonInit() override;

    void InitStreamingAssetPath();
    // An empty folder is refused (logged): it would turn every lookup into one at the root.
    void AddSearchPath(std::string_view dir);
    const std::vector<std::string>& SearchDirList() const { return m_SearchDirList; }
    bool HasPackage() const { return m_ZipFile != nullptr; }

    // "{folder}/{file}" of the first search folder that holds the file, else the empty text.
    std::string FindFilePathInExteral(std::string_view file) const;
    // The streaming-assets path of the file when it exists there.
    std::optional<std::string> FindFilePathInternal(std::string_view file) const;
    std::optional<std::string> FindFilePath(std::string_view file) const;

    // In a search folder, else the package holds "assets/{path}" (case ignored).
    bool FileExists(std::string_view fileRelativePath) const;
    // The package holds "assets/{path}" (exact case).
    bool FindResInAppInternal(std::string_view fileRelativePath) const;

    // Reads throw QuillborneFrameworkException (carrying the file-system error) on read failures
    // of files that exist; missing files give none.
    std::optional<Bytes> ReadSync(std::string_view fileRelativePath) const;
    std::optional<Bytes> ReadSyncExtenal(std::string_view fileRelativePath) const;
    std::optional<Bytes> ReadSyncInternal(std::string_view fileRelativePath) const;
    std::optional<Bytes> ReadSyncByAbsoluteFilePath(std::string_view path) const;
    // The whole file; one of 2^31 bytes or more throws QuillborneFrameworkException.
    static Bytes ReadFile(const std::filesystem::path& fileInfo);
    // The whole content of "assets/{path}" in the package. Logs "can't open apk" without a
    // package and "Can't Find File {0}" for a missing entry, and gives none.
    std::optional<Bytes> ReadDataInAndriodApk(std::string_view fileRelativePath) const;

    // None for an empty path; a path containing ".apk/" is read inside the package,
    // otherwise the file opened for reading (none when it does not exist).
    std::unique_ptr<std::istream> OpenReadStream(std::string_view absFilePath) const;
    // The entry "assets/" + the part of absPath after its first "!/assets/".
    std::unique_ptr<std::istream> OpenStreamInZip(std::string_view absPath) const;

    // For each file entry under "assets/" whose name ends with fileName, appends
    // "{package}/!/{entry}" to *outResult. Nothing without outResult or package.
    void GetFileInInner(std::string_view fileName, std::vector<std::string>* outResult) const;
    void GetFileInZip(std::string_view fileName, std::vector<std::string>* outResult) const;

protected:
    FileManager() = default;
    friend class Singleton<FileManager>;

private:
    struct ZipCloser {
        void operator()(zip* archive) const;
    };

    std::optional<std::string> External(std::string_view file) const;
    std::optional<std::string> Internal(std::string_view file) const;
    std::optional<std::int64_t> Entry(std::string_view relativePath, bool ignoreCase) const;
    std::optional<Bytes> ReadEntry(std::string_view relativePath, std::string_view shownPath) const;

    std::vector<std::string> m_SearchDirList;
    std::string m_StreamingAssetsPath;
    std::string m_packagePath;
    std::unique_ptr<zip, ZipCloser> m_ZipFile;
};

}  // namespace Quillborne::Framework
