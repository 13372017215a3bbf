// The shared image's folders and file, through descriptors so that no step follows a link.
#include "services/device/SharedImageFile.h"

#include <cerrno>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <utility>

namespace Quillborne::Framework::Share {

namespace {

// Writes an image so that its final name appears only once the content is complete. Write opens
// the cache folder, then the images folder, then a new folder for this share, each relative to the
// descriptor of the one before, and writes under this temporary name before renaming. Descriptor
// closes whatever was opened on every return, and Remove later deletes the file together with its
// folder.
constexpr const char* TemporaryName = ".shared img.png.tmp";

// Sole owner of a file descriptor, with -1 for none. Copying is deleted because two owners would
// close the same number twice.
class Descriptor {
public:
    explicit Descriptor(int fd = -1) : m_fd(fd) {}
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    ~Descriptor() { Close(); }
    int get() const { return m_fd; }
    explicit operator bool() const { return m_fd >= 0; }
    // Gives the number away without closing it; the caller must close it.
    int Release() { return std::exchange(m_fd, -1); }
    int Close()
    {
        // The result is returned because close can report a late write error. The field is cleared
        // even on failure, so the destructor does not close a number that may have been reused.
        const int result = m_fd >= 0 ? ::close(m_fd) : 0;
        m_fd = -1;
        return result;
    }

private:
    int m_fd;
};

// Reads errno, so it must be called before another system call can overwrite it.
std::string Reason(const char* what)
{
    return std::string(what) + ": " + std::strerror(errno);
}

// Opens (making it when missing) a folder of ours under `parent`, mode 0700.
int OpenPrivateFolder(int parent, const char* name, std::string& error)
{
    // An existing entry is accepted here, whatever it is; the open and the owner check below
    // decide whether it can be used.
    if (::mkdirat(parent, name, 0700) != 0 && errno != EEXIST) {
        error = Reason("cannot make the shared image folder");
        return -1;
    }
    Descriptor folder(::openat(parent, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (!folder) {
        error = Reason("cannot open the shared image folder (a link or not a folder)");
        return -1;
    }
    struct stat info {};
    if (::fstat(folder.get(), &info) != 0 || info.st_uid != ::geteuid()) {
        error = "the shared image folder belongs to another user";
        return -1;
    }
    // Changed through the descriptor, so it applies to the very folder whose owner was just
    // checked.
    if ((info.st_mode & 0777) != 0700 && ::fchmod(folder.get(), 0700) != 0) {
        error = Reason("cannot make the shared image folder private");
        return -1;
    }
    // Without Release the destructor would close the descriptor that is being returned.
    return folder.Release();
}

bool WriteAll(int fd, std::span<const std::uint8_t> bytes)
{
    std::size_t done = 0;
    while (done < bytes.size()) {
        // write may take fewer bytes than asked: if 4096 of 10000 are taken, the next round offers
        // the remaining 5904.
        const ssize_t wrote = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (wrote < 0) {
            // Interrupted by a signal before anything was written, so the same range is tried
            // again.
            if (errno == EINTR) continue;
            return false;
        }
        done += static_cast<std::size_t>(wrote);
    }
    return true;
}

}  // namespace

std::optional<std::filesystem::path> SharedImageFile::Write(const std::filesystem::path& cacheFolder,
                                                            std::span<const std::uint8_t> bytes, std::string& error)
{
    Descriptor cache(::open(cacheFolder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (!cache) {
        error = Reason("cannot open the cache folder");
        return std::nullopt;
    }
    Descriptor images(OpenPrivateFolder(cache.get(), FolderName, error));
    if (!images) return std::nullopt;

    // A fresh folder per share: the stamp keeps names apart across runs, the count within one.
    static std::uint64_t s_count = 0;
    const auto stamp = std::chrono::duration_cast<std::chrono::milliseconds>(
                           std::chrono::system_clock::now().time_since_epoch()).count();
    std::string name;
    // A name already taken moves on to the next count; another error, or the 101st collision,
    // gives up.
    for (int attempt = 0;; ++attempt) {
        name = "share-" + std::to_string(stamp) + "-" + std::to_string(++s_count);
        if (::mkdirat(images.get(), name.c_str(), 0700) == 0) break;
        if (errno != EEXIST || attempt == 100) {
            error = Reason("cannot make a folder for the shared image");
            return std::nullopt;
        }
    }
    Descriptor share(::openat(images.get(), name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    // Records the reason first, since the clean-up calls may change errno. The temporary file goes
    // before the folder because AT_REMOVEDIR removes only an empty one.
    const auto fail = [&](const char* what) -> std::optional<std::filesystem::path> {
        error = Reason(what);
        if (share) ::unlinkat(share.get(), TemporaryName, 0);
        ::unlinkat(images.get(), name.c_str(), AT_REMOVEDIR);
        return std::nullopt;
    };
    if (!share) return fail("cannot open the folder of the shared image");

    // O_EXCL makes the call fail if the name already exists, and 0600 leaves the file to its owner
    // alone.
    Descriptor file(::openat(share.get(), TemporaryName, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
    if (!file) return fail("cannot create the shared image");
    if (!WriteAll(file.get(), bytes)) return fail("cannot write the shared image");
    // Flushed and closed before the rename, so an error from either still ends in `fail` and the
    // final name is never given to a file that failed to write.
    if (::fsync(file.get()) != 0) return fail("cannot flush the shared image");
    if (file.Close() != 0) return fail("cannot close the shared image");
    if (::renameat(share.get(), TemporaryName, share.get(), FileName) != 0) return fail("cannot rename the shared image");
    return cacheFolder / FolderName / name / FileName;
}

// The file must go first, because std::filesystem::remove takes a folder only when it is empty.
// Errors are dropped, so a repeated call for the same file is harmless.
void SharedImageFile::Remove(const std::filesystem::path& file)
{
    std::error_code ignored;
    std::filesystem::remove(file, ignored);
    std::filesystem::remove(file.parent_path(), ignored);
}

}  // namespace Quillborne::Framework::Share
