// The application's folders under the persistent data folder and the streaming-assets
// folder, each computed (and made on disk where needed) at its first request.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Quillborne::Framework {

class FilePath {
public:
    FilePath() = delete;

    // The platform folders with "/" appended; empty (and not stored) while the platform
    // reports none, so that a World made later is still picked up.
    static const std::string& PersistentDataPath();
    static const std::string& StreamingAssetsPath();

    // Made when missing. Without a persistent folder they throw QuillborneFrameworkException
    // rather than name folders at the file-system root; a folder that cannot be made throws
    // QuillborneFrameworkException carrying the file-system error.
    static const std::string& PersistentDataPath4Res();  // "Bundles", no separator at the end
    static const std::string& PersistentDataPath4Photo();  // "Photos/"
    static const std::string& PersistentDataPath4Log();  // "Log/"
    static const std::string& PersistentDownloadCachePath();  // "Download/"
    static const std::string& PersistentDataPath4Recorder();  // "Cache/"

    // Forgets every stored folder text: for hosts that move the data root, and tests.
    static void Reset();

    // PersistentDataPath + subFolder, made when missing and not stored. A sub-folder that is
    // not a safe relative path is logged and gives the empty text.
    static std::string GetPersistentPath(std::string_view subFolder);

    // PersistentDataPath4Res + "/" + relativePath when that file exists (a leading "/" of
    // relativePath serves as the separator), else StreamingAssetsPath + relativePath.
    // A bad relative path is logged and gives the empty text.
    static std::string GetResPathInPersistentOrStream(std::string_view relativePath);

    // `dir` cut at its last "/" `floor` times. A step without "/" or a negative floor throws
    // QuillborneFrameworkException.
    static std::string GetParentDir(std::string_view dir, int floor);

    // Every file (or folder) named exactly `fileName` in `dirName` and all its sub-folders,
    // appended to *outResult in order: a folder's own entries by name, then its sub-folders.
    // Nothing without outResult. Linked folders are not entered (a link back up would never
    // end); this platform marks no folder as a system folder, so none other is skipped.
    // A missing or unreadable folder throws QuillborneFrameworkException carrying the
    // file-system error.
    static void GetFileInFolder(std::string_view dirName, std::string_view fileName, std::vector<std::string>* outResult);
    static void GetFolderInFolder(std::string_view dirName, std::string_view fileName, std::vector<std::string>* outResult);

private:
    static std::optional<std::string> m_persistentDataPath;
    static std::optional<std::string> m_streamingAssetsPath;
    static std::optional<std::string> m_persistentDataPath4Res;
    static std::optional<std::string> m_persistentDataPath4Photo;
    static std::optional<std::string> m_persistentDataPath4Log;
    static std::optional<std::string> m_persistentDownloadCachePath;
    static std::optional<std::string> m_persistentDataPath4Recorder;
};

}  // namespace Quillborne::Framework
