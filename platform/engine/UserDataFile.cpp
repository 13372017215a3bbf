// Atomic, owner-only writes of user data files and the moving aside of unreadable ones.
#include "platform/engine/UserDataFile.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>
#include <utility>

namespace Engine {

namespace {

namespace fs = std::filesystem;

bool Fail(std::string* error, std::string reason)
{
    if (error) *error = std::move(reason);
    return false;
}

std::string Reason(const char* step, int code) { return std::string(step) + ": " + std::strerror(code); }

fs::path FolderOf(const fs::path& path) { return path.has_parent_path() ? path.parent_path() : fs::path("."); }

// ".<name>." before the six characters mkstemp fills in. Appended piece by piece: g++ 12 warns
// falsely about `"." + std::string` at -O3.
std::string TemporaryPrefix(const fs::path& target)
{
    std::string prefix(1, '.');
    prefix += target.filename().string();
    prefix += '.';
    return prefix;
}

bool IsTemporaryOf(std::string_view leaf, std::string_view prefix)
{
    if (leaf.size() != prefix.size() + 6 || !leaf.starts_with(prefix)) return false;
    for (char c : leaf.substr(prefix.size()))
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'))) return false;
    return true;
}

// The temporary file beside the target; removed unless it was renamed into place.
class Staged {
public:
    Staged() = default;
    Staged(const Staged&) = delete;
    Staged& operator=(const Staged&) = delete;
    ~Staged()
    {
        if (m_fd >= 0) ::close(m_fd);
        if (!m_path.empty()) ::unlink(m_path.c_str());
    }

    // 0 or the errno of the failure; mkstemp makes the file exclusively, mode 0600. The lock
    // tells a later RemoveStaleTemporaries that this write is alive; it ends with the process.
    int Open(const fs::path& target)
    {
        std::string name = (FolderOf(target) / (TemporaryPrefix(target) + "XXXXXX")).string();
        m_fd = ::mkstemp(name.data());
        if (m_fd < 0) return errno;
        m_path = std::move(name);
        return ::flock(m_fd, LOCK_EX) == 0 ? 0 : errno;
    }

    int Write(std::string_view bytes)
    {
        while (!bytes.empty()) {
            const ssize_t wrote = ::write(m_fd, bytes.data(), bytes.size());
            if (wrote < 0) {
                if (errno == EINTR) continue;
                return errno;
            }
            bytes.remove_prefix(static_cast<std::size_t>(wrote));
        }
        // A umask cannot widen mkstemp's mode, but a file system may: pin it.
        if (::fchmod(m_fd, S_IRUSR | S_IWUSR) != 0) return errno;
        if (::fsync(m_fd) != 0) return errno;
        return ::close(std::exchange(m_fd, -1)) == 0 ? 0 : errno;
    }

    int Commit(const fs::path& target)
    {
        if (::rename(m_path.c_str(), target.c_str()) != 0) return errno;
        m_path.clear();
        // The rename reaches the disk with its folder; a failure here loses nothing now.
        const int dir = ::open(FolderOf(target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (dir >= 0) {
            (void)::fsync(dir);
            ::close(dir);
        }
        return 0;
    }

private:
    std::string m_path;
    int m_fd = -1;
};

bool Exists(const fs::path& path)
{
    std::error_code ignored;
    return fs::symlink_status(path, ignored).type() != fs::file_type::not_found;
}

// "<name>.corrupt", else the first free "<name>.<n>.corrupt".
std::optional<fs::path> FreeAsideName(const fs::path& path)
{
    fs::path candidate = path;
    candidate += ".corrupt";
    for (int n = 1; Exists(candidate); ++n) {
        if (n > 9999) return std::nullopt;
        std::string suffix(".");
        suffix.append(std::to_string(n)).append(".corrupt");
        candidate = path;
        candidate += suffix;
    }
    return candidate;
}

}  // namespace

bool UserDataFile::WriteAtomically(const fs::path& path, std::string_view bytes, std::string* error)
{
    if (path.empty() || path.filename().empty()) return Fail(error, "the path names no file");
    std::error_code made;
    if (path.has_parent_path()) fs::create_directories(path.parent_path(), made);
    if (made) return Fail(error, "cannot make the folder: " + made.message());

    RemoveStaleTemporaries(path);
    Staged staged;
    if (int code = staged.Open(path)) return Fail(error, Reason("cannot create a temporary file", code));
    if (int code = staged.Write(bytes)) return Fail(error, Reason("cannot write", code));
    if (int code = staged.Commit(path)) return Fail(error, Reason("cannot replace the file", code));
    return true;
}

int UserDataFile::RemoveStaleTemporaries(const fs::path& path)
{
    if (path.filename().empty()) return 0;
    const std::string prefix = TemporaryPrefix(path);
    std::error_code error;
    fs::directory_iterator entries(FolderOf(path), error);
    if (error) return 0;
    int removed = 0;
    for (const fs::directory_entry& entry : entries) {
        if (!IsTemporaryOf(entry.path().filename().string(), prefix)) continue;
        if (entry.symlink_status(error).type() != fs::file_type::regular) continue;
        const int fd = ::open(entry.path().c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
        if (fd < 0) continue;
        // A file whose writer still holds its lock is a write in progress, not a stale one.
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::unlink(entry.path().c_str()) == 0) ++removed;
        ::close(fd);
    }
    return removed;
}

std::optional<fs::path> UserDataFile::MoveAside(const fs::path& path, std::string* error)
{
    const std::optional<fs::path> aside = FreeAsideName(path);
    if (!aside) {
        Fail(error, "no free name to move the file aside to");
        return std::nullopt;
    }
    if (::rename(path.c_str(), aside->c_str()) == 0) return aside;
    const int renameError = errno;
    std::error_code copyError;
    fs::copy_file(path, *aside, fs::copy_options::none, copyError);
    if (!copyError) {
        std::error_code ignored;
        fs::permissions(*aside, fs::perms::owner_read | fs::perms::owner_write, ignored);
        return aside;
    }
    Fail(error, Reason("cannot move the file aside", renameError) + "; cannot copy it either: " + copyError.message());
    return std::nullopt;
}

}  // namespace Engine
