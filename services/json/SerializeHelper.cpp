// The file side of SerializeHelper: atomic writes, whole-file reads and the save-file cipher.
#include "services/json/SerializeHelper.h"

#include "kernel/log/Log.h"
#include "services/config/BuildSettings.h"
#include "services/crypto/EncryptHelper.h"
#include "services/files/FileManager.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <fstream>
#include <limits>
#include <system_error>

namespace Quillborne::Framework {

namespace {

namespace fs = std::filesystem;

// Moves whole files and streams between disk and memory, encrypting or decrypting saves on
// request. A write passes through the optional cipher into a temporary file beside the target,
// which is flushed, closed and renamed over it before the folder is synced. Failures while
// encrypting or writing are logged and returned as false, whereas the reading helpers mostly throw
// and leave the handling to their caller.
constexpr std::size_t MaxFileBytes = static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max());

[[noreturn]] void ThrowErrno(const std::string& what, const fs::path& path)
{
    throw fs::filesystem_error(what, path, std::error_code(errno, std::system_category()));
}

// A temporary file that is removed unless it was renamed into place.
class TemporaryFile {
public:
    explicit TemporaryFile(const fs::path& target)
    {
        const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
        // For data/save.json the template is data/.save.json.XXXXXX. Staying in the target's
        // folder keeps both names on one filesystem, which rename requires; mkstemp then
        // overwrites the X's in m_path with the real name.
        m_path = (folder / ("." + target.filename().string() + ".XXXXXX")).string();
        // mkstemp creates the file exclusively with mode 0600.
        m_fd = ::mkstemp(m_path.data());
        // A throw here skips the destructor, which is fine because no file was created.
        if (m_fd < 0) ThrowErrno("cannot create a temporary file", folder);
    }
    ~TemporaryFile()
    {
        // The descriptor is already -1 once PlaceAt has taken it. After a successful rename the
        // temporary name no longer exists, so nothing is unlinked.
        if (m_fd >= 0) ::close(m_fd);
        if (!m_placed) ::unlink(m_path.c_str());
    }
    // A copy would close the same descriptor and unlink the same file twice.
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;

    void Write(std::string_view bytes)
    {
        while (!bytes.empty()) {
            // write may accept only part of the bytes; the loop then continues with the rest.
            const ssize_t written = ::write(m_fd, bytes.data(), bytes.size());
            if (written < 0) {
                // A signal interrupted the call before anything was written, so the same bytes are
                // tried again.
                if (errno == EINTR) continue;
                ThrowErrno("cannot write", m_path);
            }
            bytes.remove_prefix(static_cast<std::size_t>(written));
        }
    }

    // Flushed to the disk before the rename, so the target never names a half-written file.
    void PlaceAt(const fs::path& target)
    {
        if (::fsync(m_fd) != 0) ThrowErrno("cannot flush", m_path);
        // Given up before close, so that the destructor cannot close the number a second time if
        // close reports an error; by then it may belong to another file.
        const int fd = std::exchange(m_fd, -1);
        if (::close(fd) != 0) ThrowErrno("cannot close", m_path);
        // rename replaces an existing target in one step: other readers see either the old file or
        // the complete new one.
        if (::rename(m_path.c_str(), target.c_str()) != 0) ThrowErrno("cannot replace", target);
        m_placed = true;
    }

private:
    std::string m_path;
    int m_fd = -1;
    bool m_placed = false;
};

void SyncFolder(const fs::path& target)
{
    // The rename itself reaches the disk with the folder; a failure here loses nothing now.
    const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd < 0) return;
    (void)::fsync(fd);
    ::close(fd);
}

// Both settings are read anew each time one of these is built, once per encryption or decryption.
struct SaveFileKey {
    std::string key = BuildSettings::Instance().Get("SaveFileKey");
    std::string iv = BuildSettings::Instance().Get("SaveFileIV");
};

}  // namespace

bool SerializeHelper::Encrypted(std::string_view text, const std::string& source, std::string& out)
{
    try {
        // Built inside the try, so an exception while reading the settings is logged like a cipher
        // failure.
        const SaveFileKey pair;
        EncryptHelper& cipher = EncryptHelper::Instance();
        // Must be a named variable: a temporary would be destroyed at the end of this statement,
        // before the cipher runs.
        const EncryptHelper::ScopedKey scoped(cipher, pair.key, pair.iv);
        cipher.AesStrTo(text, out);
        return true;
    } catch (const std::exception& error) {
        LogFailure("SerializeJson", source, error);
        return false;
    }
}

bool SerializeHelper::SerializeJsonText(const std::filesystem::path& path, std::string_view json, bool encry, std::string& cipher)
{
    // An empty path is refused without a log entry.
    if (path.empty()) return false;
    if (!encry) return WriteFile(path, json, "SerializeJson");
    // `cipher` is the caller's buffer for the encrypted text. On failure the target file has not
    // been touched, and Encrypted has already logged the reason.
    if (!Encrypted(json, path.string(), cipher)) return false;
    return WriteFile(path, cipher, "SerializeJson");
}

std::string SerializeHelper::PlainText(std::string bytes, bool encry)
{
    // An empty file stays empty even when encryption is on, and the key settings are not read.
    // Unlike in Encrypted, exceptions from here on reach the caller.
    if (bytes.empty() || !encry) return bytes;
    const SaveFileKey pair;
    EncryptHelper& cipher = EncryptHelper::Instance();
    const EncryptHelper::ScopedKey scoped(cipher, pair.key, pair.iv);
    return cipher.UnAesStr(bytes);
}

std::string SerializeHelper::ReadAll(std::istream& stream)
{
    std::string bytes;
    // A seekable stream (a file) tells its length first, so an oversized one is refused
    // before anything is read.
    const auto start = stream.tellg();
    if (start != std::istream::pos_type(-1) && stream.seekg(0, std::ios::end)) {
        // Counted from the current position, so a stream that was already partly read reserves
        // only what is left.
        const auto length = static_cast<std::uint64_t>(stream.tellg() - start);
        stream.seekg(start);
        if (length > MaxFileBytes) throw QuillborneFrameworkException("The file is 2 GiB or larger.");
        bytes.reserve(static_cast<std::size_t>(length));
    }
    // A failed tellg or seek sets the fail bit on a stream that cannot seek; without this the loop
    // below would not read at all.
    stream.clear();
    char chunk[64 * 1024];
    while (stream) {
        stream.read(chunk, sizeof chunk);
        // The last read usually comes up short and sets eof and fail, yet its bytes still count:
        // 100,000 bytes arrive as 65,536 and then 34,464.
        const auto got = static_cast<std::size_t>(stream.gcount());
        // Checked again because a stream that cannot seek gave no length, and a file may grow
        // while it is read.
        if (bytes.size() + got > MaxFileBytes) throw QuillborneFrameworkException("The file is 2 GiB or larger.");
        bytes.append(chunk, got);
    }
    // eof and fail are the normal end of the loop; only bad means that reading itself went wrong.
    if (stream.bad()) throw QuillborneFrameworkException("The file could not be read.");
    return bytes;
}

std::string SerializeHelper::ReadWholeFile(const std::filesystem::path& path)
{
    std::ifstream file(path, std::ios::binary);
    if (!file) throw QuillborneFrameworkException("Cannot open the file " + path.string() + ".");
    return ReadAll(file);
}

std::unique_ptr<std::istream> SerializeHelper::OpenIfExists(const std::filesystem::path& path)
{
    std::error_code ignored;
    // A missing file, a folder or a failed status query gives null, while a regular file that
    // cannot be opened throws.
    if (path.empty() || !fs::is_regular_file(path, ignored)) return nullptr;
    auto file = std::make_unique<std::ifstream>(path, std::ios::binary);
    if (!*file) throw QuillborneFrameworkException("Cannot open the file " + path.string() + ".");
    return file;
}

std::optional<std::string> SerializeHelper::ReadRelative(std::string_view path)
{
    auto bytes = FileManager::Instance().ReadSync(path);
    if (!bytes) return std::nullopt;
    return std::string(bytes->begin(), bytes->end());
}

bool SerializeHelper::WriteFile(const std::filesystem::path& path, std::string_view bytes, std::string_view operation)
{
    try {
        // Destroyed when the try block ends, also by an exception, so a leftover temporary file is
        // removed before the failure is logged.
        TemporaryFile temporary(path);
        temporary.Write(bytes);
        temporary.PlaceAt(path);
    } catch (const std::exception& error) {
        LogFailure(operation, path.string(), error);
        return false;
    }
    SyncFolder(path);
    return true;
}

void SerializeHelper::LogFailure(std::string_view operation, const std::string& source, const std::exception& error)
{
    Log::Error(std::string(operation) + " " + source + ": " + error.what());
}

std::optional<BinaryObject> SerializeHelper::DeserializeBinary(std::unique_ptr<std::istream> stream)
{
    if (!stream) return std::nullopt;
    try {
        // Failures are logged here and become nullopt, the same result as for a null stream.
        return BinaryObjectFormat::Read(*stream);
    } catch (const std::exception& error) {
        LogFailure("DeserializeBinary", "a stream", error);
        return std::nullopt;
    }
}

std::optional<BinaryObject> SerializeHelper::DeserializeBinary(const std::filesystem::path& path)
{
    auto stream = OpenIfExists(path);
    if (!stream) return std::nullopt;
    // Unlike the stream form, this one catches nothing: exceptions from opening or parsing the
    // file go to the caller.
    return BinaryObjectFormat::Read(*stream);
}

}  // namespace Quillborne::Framework
