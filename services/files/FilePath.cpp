// Folder texts of the application, stored after their first request.
#include "services/files/FilePath.h"

#include "kernel/base/QuillborneFrameworkException.h"
#include "kernel/log/Log.h"
#include "platform/engine/Application.h"
#include "platform/engine/PathCheck.h"
#include "services/files/FileError.h"
#include "services/files/PathGuard.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace Quillborne::Framework {

// Works out the application's folders on request and keeps each text in a static optional; a field
// that holds a text is not worked out again until Reset. PlatformFolder fills the two fields that
// come from the platform, and MadeFolder builds the other five on top of PersistentDataPath and
// creates them on disk. GetPersistentPath and GetResPathInPersistentOrStream join caller paths to
// these folders and pass the result through PathGuard. The two searches walk a folder tree
// recursively through SortedEntries and use none of the stored fields.
std::optional<std::string> FilePath::m_persistentDataPath;
std::optional<std::string> FilePath::m_streamingAssetsPath;
std::optional<std::string> FilePath::m_persistentDataPath4Res;
std::optional<std::string> FilePath::m_persistentDataPath4Photo;
std::optional<std::string> FilePath::m_persistentDataPath4Log;
std::optional<std::string> FilePath::m_persistentDownloadCachePath;
std::optional<std::string> FilePath::m_persistentDataPath4Recorder;

namespace {

const std::string g_none;

const std::string& PlatformFolder(std::optional<std::string>& field, std::string folder)
{
    if (field) return *field;
    // An empty answer leaves the field unset, so the next call asks again; storing it would keep
    // it until Reset. It must not get a separator either, as "/" would name the root.
    if (folder.empty()) return g_none;
    if (folder.back() != '/') folder += '/';
    return field.emplace(std::move(folder));
}

void MakeFolders(const std::filesystem::path& folder)
{
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error) ThrowFileError("cannot make the folder", folder, error);
}

const std::string& MadeFolder(std::optional<std::string>& field, std::string_view name)
{
    if (field) return *field;
    const std::string& base = FilePath::PersistentDataPath();
    if (base.empty()) throw QuillborneFrameworkException("The persistent data folder is unknown.");
    std::string folder = base + std::string(name);
    MakeFolders(folder);
    // Stored only after the folder was made, so a failed attempt is repeated at the next request.
    // Once stored, the disk is not looked at again, even if the folder is deleted meanwhile.
    return field.emplace(std::move(folder));
}

std::vector<std::filesystem::directory_entry> SortedEntries(const std::filesystem::path& folder)
{
    std::vector<std::filesystem::directory_entry> entries;
    std::error_code error;
    std::filesystem::directory_iterator it(folder, error);
    if (error) ThrowFileError("cannot list the folder", folder, error);
    // A failed increment turns the iterator into the end iterator, so the loop stops and the error
    // is picked up by the test after it.
    for (; it != std::filesystem::directory_iterator(); it.increment(error)) entries.push_back(*it);
    if (error) ThrowFileError("cannot list the folder", folder, error);
    std::sort(entries.begin(), entries.end(),
              [](const auto& a, const auto& b) { return a.path().filename() < b.path().filename(); });
    return entries;
}

// A real folder, not a link to one.
bool IsFolder(const std::filesystem::directory_entry& entry)
{
    // is_directory follows links, so without the first test a linked folder would count as a real
    // one.
    return !entry.is_symlink() && entry.is_directory();
}

void CollectFiles(const std::filesystem::path& folder, const std::string& name, std::vector<std::string>& out)
{
    const auto entries = SortedEntries(folder);
    // Matches here come before those from sub-folders, hence two passes over one listing. A link
    // to a folder is dropped by both: is_directory rejects it here and IsFolder below.
    for (const auto& entry : entries)
        if (!entry.is_directory() && entry.path().filename() == name) out.push_back(entry.path().string());
    for (const auto& entry : entries)
        if (IsFolder(entry)) CollectFiles(entry.path(), name, out);
}

void CollectFolders(const std::filesystem::path& folder, const std::string& name, std::vector<std::string>& out)
{
    for (const auto& entry : SortedEntries(folder)) {
        if (!IsFolder(entry)) continue;
        // A match is appended and then searched as well, so "x/x" yields both folders, the outer
        // one first.
        if (entry.path().filename() == name) out.push_back(entry.path().string());
        CollectFolders(entry.path(), name, out);
    }
}

void CheckFolder(std::string_view dirName)
{
    // The system calls end a path at its first NUL, so the search would run in a different folder
    // than the one named.
    if (dirName.find('\0') != std::string_view::npos)
        throw QuillborneFrameworkException("The folder name contains a NUL character.");
}

}  // namespace

const std::string& FilePath::PersistentDataPath()
{
    // Arguments are evaluated before the call, so the test inside PlatformFolder would come only
    // after the platform was asked.
    if (m_persistentDataPath) return *m_persistentDataPath;
    return PlatformFolder(m_persistentDataPath, Engine::Application::persistentDataPath());
}

const std::string& FilePath::StreamingAssetsPath()
{
    if (m_streamingAssetsPath) return *m_streamingAssetsPath;
    return PlatformFolder(m_streamingAssetsPath, Engine::Application::streamingAssetsPath());
}

const std::string& FilePath::PersistentDataPath4Res() { return MadeFolder(m_persistentDataPath4Res, "Bundles"); }
const std::string& FilePath::PersistentDataPath4Photo() { return MadeFolder(m_persistentDataPath4Photo, "Photos/"); }
const std::string& FilePath::PersistentDataPath4Log() { return MadeFolder(m_persistentDataPath4Log, "Log/"); }
const std::string& FilePath::PersistentDownloadCachePath() { return MadeFolder(m_persistentDownloadCachePath, "Download/"); }
const std::string& FilePath::PersistentDataPath4Recorder() { return MadeFolder(m_persistentDataPath4Recorder, "Cache/"); }

void FilePath::Reset()
{
    // All fields go together, since five of them are built from the first. References handed out
    // earlier refer to the strings destroyed here and must not be used afterwards. A new field has
    // to be added to this list.
    for (auto* field : {&m_persistentDataPath, &m_streamingAssetsPath, &m_persistentDataPath4Res,
                        &m_persistentDataPath4Photo, &m_persistentDataPath4Log, &m_persistentDownloadCachePath,
                        &m_persistentDataPath4Recorder})
        field->reset();
}

std::string FilePath::GetPersistentPath(std::string_view subFolder)
{
    if (!subFolder.empty() && !PathGuard::Accepts(subFolder)) return {};
    const std::string& base = PersistentDataPath();
    if (base.empty()) throw QuillborneFrameworkException("The persistent data folder is unknown.");
    std::string folder = base + std::string(subFolder);
    // Checked before MakeFolders, so a refused path leaves no folder behind.
    if (!PathGuard::Contains(base, folder, subFolder)) return {};
    MakeFolders(folder);
    return folder;
}

std::string FilePath::GetResPathInPersistentOrStream(std::string_view relativePath)
{
    // The callers' form is "/name.ab"; a path without the leading "/" means the same file.
    const std::string_view relative = relativePath.starts_with('/') ? relativePath.substr(1) : relativePath;
    if (!Engine::PathCheck::IsSafeRelative(relative)) {
        PathGuard::LogRefused(relativePath);
        return {};
    }
    // Makes the folder as a side effect and throws without a persistent folder, so in that case
    // the shipped file is not reached either.
    const std::string& bundles = PersistentDataPath4Res();
    std::string updated = bundles + "/" + std::string(relative);
    std::error_code error;
    if (std::filesystem::is_regular_file(updated, error)) {
        return PathGuard::Contains(bundles, updated, relativePath) ? updated : std::string();
    }
    const std::string& streaming = StreamingAssetsPath();
    std::string shipped = streaming + std::string(relative);
    // Nothing tests whether the shipped file exists; the caller gets its path either way.
    if (!streaming.empty() && !PathGuard::Contains(streaming, shipped, relativePath)) return {};
    return shipped;
}

std::string FilePath::GetParentDir(std::string_view dir, int floor)
{
    if (floor < 0) throw QuillborneFrameworkException("The number of levels must not be negative.");
    std::string_view cut = dir;
    for (int level = 0; level < floor; ++level) {
        // "a/b/c" with floor 2 becomes "a/b" and then "a"; floor 0 returns dir unchanged. A final
        // "/" uses up one step, so "a/b/" needs two to reach "a".
        const std::size_t slash = cut.rfind('/');
        if (slash == std::string_view::npos)
            throw QuillborneFrameworkException(
                Log::Format("The folder \"{0}\" has fewer parent folders than asked for.", std::string(dir)));
        cut = cut.substr(0, slash);
    }
    return std::string(cut);
}

void FilePath::GetFileInFolder(std::string_view dirName, std::string_view fileName, std::vector<std::string>* outResult)
{
    if (outResult == nullptr) return;
    CheckFolder(dirName);
    CollectFiles(std::filesystem::path(dirName), std::string(fileName), *outResult);
}

void FilePath::GetFolderInFolder(std::string_view dirName, std::string_view fileName, std::vector<std::string>* outResult)
{
    if (outResult == nullptr) return;
    CheckFolder(dirName);
    CollectFolders(std::filesystem::path(dirName), std::string(fileName), *outResult);
}

}  // namespace Quillborne::Framework
