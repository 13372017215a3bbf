// File lookup in the search folders, the streaming-assets folder and the package archive.
#include "services/files/FileManager.h"

#include "kernel/base/QuillborneFrameworkException.h"
#include "kernel/log/Log.h"
#include "platform/engine/Application.h"
#include "platform/engine/PathCheck.h"
#include "services/files/FilePath.h"
#include "services/files/FileError.h"
#include "services/files/PathGuard.h"

#include <zip.h>

#include <cerrno>
#include <fstream>
#include <sstream>
#include <system_error>

namespace Quillborne::Framework {

namespace {

// Resolves relative names to files on disk or to entries of a zip package, and gives back paths,
// bytes or streams. Lookups by relative name pass PathGuard::Accepts first; then External walks
// the search folders in order, Internal tries the streaming-assets folder and Entry asks the
// archive, depending on the method. External and Internal answer in three ways: none means not
// found and lets a caller try the next source, an empty text means refused and ends the search,
// and any other text is the path. OnSingletonInit has to run before the lookups, as it supplies
// the update folder, the streaming path and the archive they share.
constexpr std::uint64_t kLargestArray = 0x7fffffffu;  // 2^31 - 1: the most one array holds
constexpr std::string_view kAssets = "assets/";
constexpr std::string_view kInZip = "!/assets/";

// Lets a unique_ptr close the entry on every way out of ReadEntry, the throwing ones included. The
// result of zip_fclose is not needed, because read errors are taken from zip_fread.
struct ZipFileCloser {
    void operator()(zip_file_t* file) const { zip_fclose(file); }
};

// When zip_open fails there is no archive to ask for a message, only a code, so a temporary error
// object supplies the text. It is copied before zip_error_fini, which may release the memory
// behind it.
std::string ZipErrorText(int code)
{
    zip_error_t error;
    zip_error_init_with_code(&error, code);
    std::string text = zip_error_strerror(&error);
    zip_error_fini(&error);
    return text;
}

[[noreturn]] void ThrowEntryFault(std::string_view entry, std::string_view why)
{
    throw QuillborneFrameworkException(
        Utility::Text::Format("The package entry \"{0}\" cannot be read: {1}", std::string(entry), std::string(why)));
}

// The error_code overload does not throw, so a path that cannot be examined counts as no file.
// Links are followed, which is why External and Internal go on to PathGuard::Contains.
bool IsFile(const std::string& path)
{
    std::error_code error;
    return std::filesystem::is_regular_file(path, error);
}

// A string_view can carry a NUL, but system calls stop at the first one: "a.txt", a NUL and ".png"
// would pass as a .png name and open "a.txt".
bool HasNul(std::string_view path) { return path.find('\0') != std::string_view::npos; }

}  // namespace

// ---- Life ----

void FileManager::ZipCloser::operator()(zip* archive) const { zip_discard(archive); }

FileManager::~FileManager() = default;

void FileManager::OnSingletonInit()
{
    try {
        m_SearchDirList.push_back(FilePath::PersistentDataPath4Res());
    } catch (const std::exception& e) {
        // The manager still serves the package; the update folder is simply not searched.
        Log::Error(Log::Format("The update folder cannot be searched: {0}", std::string(e.what())));
    }
    InitStreamingAssetPath();
    // An archive that is already open is kept when this runs again.
    if (m_ZipFile) return;

    m_packagePath = Engine::Application::packagePath();
    std::error_code missing;
    // Having no package is a normal state and is not logged; m_ZipFile stays null and HasPackage
    // reports false.
    if (m_packagePath.empty() || !std::filesystem::exists(m_packagePath, missing)) return;
    int code = 0;
    // On failure zip_open returns null and fills `code`; the manager then goes on with the folders
    // alone.
    m_ZipFile.reset(zip_open(m_packagePath.c_str(), ZIP_RDONLY, &code));
    if (!m_ZipFile)
        Log::Error(Utility::Text::Format("The package \"{0}\" cannot be opened as a zip archive: {1}", m_packagePath,
                                         ZipErrorText(code)));
}

void FileManager::InitStreamingAssetPath() { m_StreamingAssetsPath = FilePath::StreamingAssetsPath(); }

void FileManager::AddSearchPath(std::string_view dir)
{
    if (dir.empty() || HasNul(dir)) {
        Log::Error(Log::Format("The search folder \"{0}\" is refused.", Engine::PathCheck::Printable(dir)));
        return;
    }
    // Folders are searched in the order they were added, so an earlier one wins when two hold the
    // same file.
    m_SearchDirList.emplace_back(dir);
}

// ---- Lookup ----

// Callers have checked `file` with PathGuard::Accepts. None when not found; the empty text
// when a link resolved outside its folder (refused and logged).
std::optional<std::string> FileManager::External(std::string_view file) const
{
    for (const std::string& dir : m_SearchDirList) {
        std::string candidate = Utility::Text::Format("{0}/{1}", dir, std::string(file));
        if (!IsFile(candidate)) continue;
        // The first folder that has the file decides. A refused one ends the search here instead
        // of moving on, so that no later folder or the package answers in its place.
        if (!PathGuard::Contains(dir, candidate, file)) return std::string();
        return candidate;
    }
    return std::nullopt;
}

std::optional<std::string> FileManager::Internal(std::string_view file) const
{
    // With an empty folder the candidate would be the bare name, looked up in the working
    // directory.
    if (m_StreamingAssetsPath.empty()) return std::nullopt;
    // Joined as it stands, without the slash that External puts in, so the folder text has to
    // bring its own.
    std::string candidate = m_StreamingAssetsPath + std::string(file);
    if (!IsFile(candidate)) return std::nullopt;
    if (!PathGuard::Contains(m_StreamingAssetsPath, candidate, file)) return std::string();
    return candidate;
}

std::string FileManager::FindFilePathInExteral(std::string_view file) const
{
    if (!PathGuard::Accepts(file)) return {};
    // Not found and refused look the same to the caller: both give the empty text.
    return External(file).value_or(std::string());
}

std::optional<std::string> FileManager::FindFilePathInternal(std::string_view file) const
{
    if (!PathGuard::Accepts(file)) return std::nullopt;
    std::optional<std::string> found = Internal(file);
    if (found && found->empty()) return std::nullopt;
    return found;
}

std::optional<std::string> FileManager::FindFilePath(std::string_view file) const
{
    if (!PathGuard::Accepts(file)) return std::nullopt;
    std::optional<std::string> found = External(file);
    // Tests for none, not for empty: a file refused by External skips Internal and becomes none on
    // the next line.
    if (!found) found = Internal(file);
    if (found && found->empty()) return std::nullopt;
    return found;
}

// Gives the entry's index in the open archive, which the calls that read it take instead of a
// name. The path is relative to "assets/": "ui/a.png" is looked up as "assets/ui/a.png".
std::optional<std::int64_t> FileManager::Entry(std::string_view relativePath, bool ignoreCase) const
{
    if (!m_ZipFile) return std::nullopt;
    const std::string name = std::string(kAssets) + std::string(relativePath);
    const zip_int64_t index = zip_name_locate(m_ZipFile.get(), name.c_str(), ignoreCase ? ZIP_FL_NOCASE : 0);
    if (index < 0) return std::nullopt;
    // A folder entry is no file.
    const char* found = zip_get_name(m_ZipFile.get(), static_cast<zip_uint64_t>(index), 0);
    if (found == nullptr || std::string_view(found).ends_with('/')) return std::nullopt;
    return index;
}

bool FileManager::FileExists(std::string_view fileRelativePath) const
{
    if (!PathGuard::Accepts(fileRelativePath)) return false;
    // A refused file counts as missing, and the package is not asked about it.
    if (std::optional<std::string> found = External(fileRelativePath)) return !found->empty();
    return Entry(fileRelativePath, true).has_value();
}

bool FileManager::FindResInAppInternal(std::string_view fileRelativePath) const
{
    if (!PathGuard::Accepts(fileRelativePath)) return false;
    return Entry(fileRelativePath, false).has_value();
}

// ---- Reading ----

std::optional<FileManager::Bytes> FileManager::ReadSync(std::string_view fileRelativePath) const
{
    if (!PathGuard::Accepts(fileRelativePath)) return std::nullopt;
    // A file in a search folder hides the package entry of the same name. If reading it fails, the
    // exception goes to the caller; there is no fallback to the package.
    if (std::optional<std::string> found = External(fileRelativePath)) {
        if (found->empty()) return std::nullopt;
        return ReadFile(*found);
    }
    return ReadEntry(fileRelativePath, fileRelativePath);
}

std::optional<FileManager::Bytes> FileManager::ReadSyncExtenal(std::string_view fileRelativePath) const
{
    if (!PathGuard::Accepts(fileRelativePath)) return std::nullopt;
    std::optional<std::string> found = External(fileRelativePath);
    if (!found || found->empty()) return std::nullopt;
    return ReadFile(*found);
}

std::optional<FileManager::Bytes> FileManager::ReadSyncInternal(std::string_view fileRelativePath) const
{
    return ReadDataInAndriodApk(fileRelativePath);
}

std::optional<FileManager::Bytes> FileManager::ReadSyncByAbsoluteFilePath(std::string_view path) const
{
    // PathGuard::Accepts is meant for relative names, so an absolute path gets only the NUL check.
    if (HasNul(path)) {
        PathGuard::LogRefused(path);
        return std::nullopt;
    }
    const std::string file(path);
    if (file.empty() || !IsFile(file)) return std::nullopt;
    return ReadFile(file);
}

FileManager::Bytes FileManager::ReadFile(const std::filesystem::path& fileInfo)
{
    std::ifstream in(fileInfo, std::ios::binary);
    // errno may still be 0 after a failed open; EIO then stands in, so the exception never carries
    // a code that means success.
    if (!in.is_open())
        ThrowFileError("cannot open the file", fileInfo, std::error_code(errno ? errno : EIO, std::generic_category()));
    Bytes data;
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(fileInfo, error);
    // The size only saves reallocations. When it is unknown or too large nothing is reserved, and
    // the loop below enforces the limit.
    if (!error && size <= kLargestArray) data.reserve(static_cast<std::size_t>(size));
    // Read to the end rather than trust the size: the file may grow while it is read.
    char chunk[64 * 1024];
    // A short read sets the end and fail flags, yet gcount still reports its bytes, so they are
    // added before the loop ends. A file of 100000 bytes arrives as 65536 and then 34464.
    while (in) {
        in.read(chunk, sizeof chunk);
        const std::streamsize got = in.gcount();
        // Checked before the chunk is added, and summed in 64 bits so that it cannot wrap: a total
        // of 2147483647 bytes passes, one more throws.
        if (data.size() + static_cast<std::uint64_t>(got) > kLargestArray)
            throw QuillborneFrameworkException(Utility::Text::Format(
                "The file \"{0}\" is 2 GB or larger and cannot be read into one array.", fileInfo.string()));
        data.insert(data.end(), chunk, chunk + got);
    }
    // The end and fail flags are the normal way out of the loop; only the bad flag marks a real
    // read error.
    if (in.bad())
        ThrowFileError("cannot read the file", fileInfo, std::make_error_code(std::errc::io_error));
    return data;
}

std::optional<FileManager::Bytes> FileManager::ReadDataInAndriodApk(std::string_view fileRelativePath) const
{
    if (!PathGuard::Accepts(fileRelativePath)) return std::nullopt;
    return ReadEntry(fileRelativePath, fileRelativePath);
}

// relativePath is what gets looked up, while shownPath serves only the log text. A missing package
// or entry gives none; an entry that exists but cannot be read whole throws.
std::optional<FileManager::Bytes> FileManager::ReadEntry(std::string_view relativePath, std::string_view shownPath) const
{
    if (!m_ZipFile) {
        Log::Error("can't open apk");
        return std::nullopt;
    }
    const std::optional<std::int64_t> index = Entry(relativePath, false);
    if (!index) {
        Log::Error("Can't Find File {0}", std::string(shownPath));
        return std::nullopt;
    }
    const std::string entry = std::string(kAssets) + std::string(relativePath);
    const auto at = static_cast<zip_uint64_t>(*index);
    zip_stat_t stat;
    zip_stat_init(&stat);
    // libzip marks in `valid` which fields it filled; without ZIP_STAT_SIZE the size must not be
    // used.
    if (zip_stat_index(m_ZipFile.get(), at, 0, &stat) != 0 || !(stat.valid & ZIP_STAT_SIZE))
        ThrowEntryFault(entry, zip_strerror(m_ZipFile.get()));
    // Has to come before the buffer is made, since the directory's figure alone sets how much
    // memory is allocated.
    if (stat.size > kLargestArray) ThrowEntryFault(entry, "it is 2 GB or larger");

    std::unique_ptr<zip_file_t, ZipFileCloser> file(zip_fopen_index(m_ZipFile.get(), at, 0));
    if (!file) ThrowEntryFault(entry, zip_strerror(m_ZipFile.get()));
    Bytes data(static_cast<std::size_t>(stat.size));
    std::size_t total = 0;
    // zip_fread may deliver less than was asked, so the reads are added up until the buffer is
    // full or the entry ends. An empty entry skips the loop and goes straight to the tail read.
    while (total < data.size()) {
        const zip_int64_t got = zip_fread(file.get(), data.data() + total, data.size() - total);
        if (got < 0) ThrowEntryFault(entry, zip_file_strerror(file.get()));
        if (got == 0) break;
        total += static_cast<std::size_t>(got);
    }
    if (total != data.size()) ThrowEntryFault(entry, "it is shorter than its directory says");
    // One more read reaches the end of the entry, where its checksum is verified.
    std::uint8_t extra = 0;
    const zip_int64_t tail = zip_fread(file.get(), &extra, 1);
    if (tail < 0) ThrowEntryFault(entry, zip_file_strerror(file.get()));
    if (tail > 0) ThrowEntryFault(entry, "it is longer than its directory says");
    return data;
}

// ---- Streams ----

std::unique_ptr<std::istream> FileManager::OpenReadStream(std::string_view absFilePath) const
{
    if (absFilePath.empty()) return nullptr;
    if (HasNul(absFilePath)) {
        PathGuard::LogRefused(absFilePath);
        return nullptr;
    }
    // The slash is part of the test: "/x/base.apk/!/assets/a.txt" is read from the archive, while
    // "/x/base.apk" itself opens as a plain file.
    if (absFilePath.find(".apk/") != std::string_view::npos) return OpenStreamInZip(absFilePath);
    const std::string path(absFilePath);
    if (!IsFile(path)) return nullptr;
    auto stream = std::make_unique<std::ifstream>(path, std::ios::binary);
    if (!stream->is_open())
        ThrowFileError("cannot open the file", path, std::error_code(errno ? errno : EIO, std::generic_category()));
    return stream;
}

std::unique_ptr<std::istream> FileManager::OpenStreamInZip(std::string_view absPath) const
{
    const std::size_t marker = absPath.find(kInZip);
    if (marker == std::string_view::npos) {
        Log::Error("Can't Find File {0}", Engine::PathCheck::Printable(absPath));
        return nullptr;
    }
    // "/x/base.apk/!/assets/ui/a.png" leaves "ui/a.png", and ReadEntry puts "assets/" back in
    // front. The part before the marker selects nothing: the entry comes from the archive already
    // open in m_ZipFile.
    const std::string_view relative = absPath.substr(marker + kInZip.size());
    if (!PathGuard::Accepts(relative)) return nullptr;
    std::optional<Bytes> data = ReadEntry(relative, Engine::PathCheck::Printable(absPath));
    if (!data) return nullptr;
    // The entry is held in memory: the stream outlives neither a reset manager nor the archive.
    return std::make_unique<std::istringstream>(std::string(data->begin(), data->end()), std::ios::binary);
}

void FileManager::GetFileInInner(std::string_view fileName, std::vector<std::string>* outResult) const
{
    GetFileInZip(fileName, outResult);
}

// Walks the whole archive directory on each call and appends in its order; what the caller's
// vector already holds stays.
void FileManager::GetFileInZip(std::string_view fileName, std::vector<std::string>* outResult) const
{
    if (outResult == nullptr || !m_ZipFile) return;
    const zip_int64_t count = zip_get_num_entries(m_ZipFile.get(), 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        const char* raw = zip_get_name(m_ZipFile.get(), static_cast<zip_uint64_t>(i), 0);
        if (raw == nullptr) continue;
        const std::string_view name(raw);
        // The comparison is on the bare ending, not on whole path parts: "a.png" also matches
        // "assets/ui/data.png", and an empty fileName matches each file under "assets/".
        if (!name.starts_with(kAssets) || name.ends_with('/') || !name.ends_with(fileName)) continue;
        // The name still begins with "assets/", so the result contains the "!/assets/" marker that
        // OpenStreamInZip searches for.
        outResult->push_back(m_packagePath + "/!/" + std::string(name));
    }
}

}  // namespace Quillborne::Framework
