// Atomic, owner-only writes of user data files and the moving aside of unreadable ones.
#include "platform/engine/UserDataFile.h"

#include <fcntl.h>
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

    // 0 or the errno of the failure; mkstemp makes the file exclusively, mode 0600.
    int Open(const fs::path& target)
    {
        std::string leaf(".");
        leaf.append(target.filename().string()).append(".XXXXXX");
        std::string name = (FolderOf(target) / leaf).string();
        m_fd = ::mkstemp(name.data());
        if (m_fd < 0) return errno;
        m_path = std::move(name);
        return 0;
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

    Staged staged;
    if (int code = staged.Open(path)) return Fail(error, Reason("cannot create a temporary file", code));
    if (int code = staged.Write(bytes)) return Fail(error, Reason("cannot write", code));
    if (int code = staged.Commit(path)) return Fail(error, Reason("cannot replace the file", code));
    return true;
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
