// Text files: decoding by byte-order mark, and atomic UTF-8 writes.
#include "services/files/FileUtils.h"

#include "kernel/log/Log.h"
#include "platform/engine/PathCheck.h"
#include "platform/engine/Utf8.h"
#include "services/files/FileError.h"

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Quillborne::Framework {

namespace {

// Reads a whole text file into UTF-8 and writes UTF-8 back through a temporary file. On loading,
// Decoded picks one of three decoders by the first bytes, and each decoder puts kReplacement where
// it cannot read the input, so bad content does not fail a load. On writing, CreateTextFile drives
// one Staged object through Open, Write and Commit in that order. Each step returns 0 or an errno,
// and leaving early lets the destructor remove the temporary file, while Refuse turns the errno
// into a log entry and false.
constexpr char32_t kReplacement = 0xFFFD;

using Engine::AppendUtf8;

// Valid sequences are copied; each maximal invalid part becomes one U+FFFD.
std::string FromUtf8(std::string_view in)
{
    std::string out;
    out.reserve(in.size());
    std::size_t i = 0;
    while (i < in.size()) {
        const auto lead = static_cast<unsigned char>(in[i]);
        if (lead < 0x80) {
            out += static_cast<char>(lead);
            ++i;
            continue;
        }
        // Stays 0 for a byte that cannot lead a sequence (0x80 to 0xC1, 0xF5 and up); taken is
        // then 1, so that byte alone is replaced.
        int length = 0;
        unsigned char low = 0x80, high = 0xBF;  // the range of the second byte
        if (lead >= 0xC2 && lead <= 0xDF) length = 2;
        else if (lead == 0xE0) length = 3, low = 0xA0;
        else if (lead == 0xED) length = 3, high = 0x9F;  // no surrogates
        else if (lead >= 0xE1 && lead <= 0xEF) length = 3;
        else if (lead == 0xF0) length = 4, low = 0x90;
        else if (lead == 0xF4) length = 4, high = 0x8F;  // nothing past U+10FFFF
        else if (lead >= 0xF1 && lead <= 0xF3) length = 4;
        int taken = 1;
        // Stops before the first byte that does not fit, so that byte is looked at again as a
        // lead. E2 82 41 gives one U+FFFD for the first two bytes and then "A".
        while (taken < length && i + taken < in.size()) {
            const auto next = static_cast<unsigned char>(in[i + taken]);
            const bool fits = taken == 1 ? (next >= low && next <= high) : (next >= 0x80 && next <= 0xBF);
            if (!fits) break;
            ++taken;
        }
        if (length != 0 && taken == length) out.append(in.substr(i, length));
        else AppendUtf8(out, kReplacement);
        i += taken;
    }
    return out;
}

std::string FromUtf16(std::string_view in, bool bigEndian)
{
    std::string out;
    out.reserve(in.size());
    auto unit = [&](std::size_t at) {
        const auto a = static_cast<unsigned char>(in[at]), b = static_cast<unsigned char>(in[at + 1]);
        return static_cast<char16_t>(bigEndian ? (a << 8 | b) : (b << 8 | a));
    };
    std::size_t i = 0;
    for (; i + 1 < in.size(); i += 2) {
        const char16_t u = unit(i);
        // A high surrogate needs its partner wholly inside the input; alone, it falls through and
        // is replaced, and the unit after it is read on its own.
        if (u >= 0xD800 && u <= 0xDBFF && i + 3 < in.size()) {
            const char16_t v = unit(i + 2);
            if (v >= 0xDC00 && v <= 0xDFFF) {
                // D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600. The extra step of 2 skips
                // the low surrogate.
                AppendUtf8(out, 0x10000 + ((static_cast<char32_t>(u) - 0xD800) << 10) + (v - 0xDC00));
                i += 2;
                continue;
            }
        }
        AppendUtf8(out, u >= 0xD800 && u <= 0xDFFF ? kReplacement : u);
    }
    if (i < in.size()) AppendUtf8(out, kReplacement);  // an odd last byte
    return out;
}

std::string FromUtf32(std::string_view in, bool bigEndian)
{
    std::string out;
    out.reserve(in.size());
    std::size_t i = 0;
    for (; i + 3 < in.size(); i += 4) {
        char32_t c = 0;
        for (int k = 0; k < 4; ++k) {
            const auto byte = static_cast<unsigned char>(in[i + (bigEndian ? k : 3 - k)]);
            c = c << 8 | byte;
        }
        AppendUtf8(out, c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF) ? kReplacement : c);
    }
    if (i < in.size()) AppendUtf8(out, kReplacement);
    return out;
}

std::string Decoded(std::string_view bytes)
{
    auto starts = [&](std::string_view mark) { return bytes.starts_with(mark); };
    using namespace std::string_view_literals;
    // Must come before the UTF-16 test, whose two-byte mark is the start of this one. The sv
    // suffix keeps the NUL bytes, at which a plain C string would end.
    if (starts("\xFF\xFE\x00\x00"sv)) return FromUtf32(bytes.substr(4), false);
    if (starts("\x00\x00\xFE\xFF"sv)) return FromUtf32(bytes.substr(4), true);
    if (starts("\xFF\xFE"sv)) return FromUtf16(bytes.substr(2), false);
    if (starts("\xFE\xFF"sv)) return FromUtf16(bytes.substr(2), true);
    if (starts("\xEF\xBB\xBF"sv)) return FromUtf8(bytes.substr(3));
    return FromUtf8(bytes);
}

bool Refuse(std::string_view path, const std::string& why)
{
    // The result is false in every case, so that CreateTextFile can log and leave in one
    // statement.
    Log::Error(Utility::Text::Format("The file \"{0}\" cannot be written: {1}", Engine::PathCheck::Printable(path), why));
    return false;
}

// The temporary file beside the target; removed unless it was renamed into place.
class Staged {
public:
    explicit Staged(const std::filesystem::path& target) : m_target(target) {}
    Staged(const Staged&) = delete;
    Staged& operator=(const Staged&) = delete;
    ~Staged()
    {
        if (m_fd >= 0) ::close(m_fd);
        if (!m_path.empty()) ::unlink(m_path.c_str());
    }

    // 0 or the errno of the failure.
    int Open(mode_t mode)
    {
        static std::atomic<unsigned> counter{0};
        // Same folder as the target, because rename cannot move a file between file systems.
        // Process id and counter keep parallel writers on different names.
        const std::string stem = "." + m_target.filename().string() + ".tmp-" + std::to_string(::getpid()) + "-";
        for (int attempt = 0; attempt < 100; ++attempt) {
            std::filesystem::path candidate = m_target.parent_path() / (stem + std::to_string(counter++));
            // O_EXCL makes open fail on an existing name instead of writing into a file that is
            // already there; such a name only costs one of the 100 tries.
            m_fd = ::open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
            if (m_fd >= 0) {
                // Set only after success, so the destructor cannot delete a file that this object
                // did not create.
                m_path = std::move(candidate);
                return 0;
            }
            if (errno != EEXIST) return errno;
        }
        return EEXIST;
    }

    int Write(std::string_view data, mode_t mode, bool keepMode)
    {
        const char* at = data.data();
        std::size_t left = data.size();
        while (left > 0) {
            // write may take fewer bytes than offered, hence the loop; EINTR means nothing was
            // written, and the same part is offered again.
            const ssize_t wrote = ::write(m_fd, at, left);
            if (wrote < 0) {
                if (errno == EINTR) continue;
                return errno;
            }
            at += wrote;
            left -= static_cast<std::size_t>(wrote);
        }
        // The umask applied at creation may have taken bits of the old file's mode.
        if (keepMode && ::fchmod(m_fd, mode) != 0) return errno;
        // The contents must reach the disk before Commit renames; otherwise a crash could leave
        // the target's name on an incomplete file.
        if (::fsync(m_fd) != 0) return errno;
        const int fd = m_fd;
        // Cleared first, so the destructor does not close the same number again, which might by
        // then belong to another file.
        m_fd = -1;
        return ::close(fd) == 0 ? 0 : errno;
    }

    int Commit()
    {
        if (::rename(m_path.c_str(), m_target.c_str()) != 0) return errno;
        m_path.clear();
        // The rename itself is made durable by flushing the folder (best effort).
        const std::filesystem::path folder = m_target.parent_path();
        const int dir = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (dir >= 0) {
            ::fsync(dir);
            ::close(dir);
        }
        return 0;
    }

private:
    std::filesystem::path m_target;
    std::filesystem::path m_path;
    int m_fd = -1;
};

}  // namespace

std::string FileUtils::LoadTextFileByPath(std::string_view path)
{
    if (path.empty() || path.find('\0') != std::string_view::npos) return {};
    const std::filesystem::path file(path);
    std::error_code error;
    // A folder, or a path whose status cannot be read, gives the empty text too, without a throw.
    if (!std::filesystem::is_regular_file(file, error)) return {};
    std::ifstream in(file, std::ios::binary);
    if (!in.is_open())
        ThrowFileError("cannot open the file", file, std::error_code(errno ? errno : EIO, std::generic_category()));
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad())
        ThrowFileError("cannot read the file", file, std::make_error_code(std::errc::io_error));
    return Decoded(bytes);
}

bool FileUtils::CreateTextFile(std::string_view path, std::string_view _data)
{
    if (path.empty()) return Refuse(path, "the path is empty");
    if (path.find('\0') != std::string_view::npos) return Refuse(path, "the path contains a NUL character");
    // "a/b/../c.txt" becomes "a/c.txt"; the ".." is cut as text, without following links. "logs/"
    // keeps its final "/" and so has an empty file name.
    const std::filesystem::path target = std::filesystem::path(path).lexically_normal();
    if (target.filename().empty()) return Refuse(path, "the path names a folder");
    std::error_code error;
    if (std::filesystem::is_directory(target, error)) return Refuse(path, "a folder of that name exists");
    if (!target.parent_path().empty()) {
        std::filesystem::create_directories(target.parent_path(), error);
        if (error) return Refuse(path, error.message());
    }

    struct stat old {};
    const bool existed = ::stat(target.c_str(), &old) == 0;
    // For an old file of mode 0664 and a umask of 022, open creates the temporary file as 0644 and
    // fchmod in Write sets 0664. A new file asks for 0666 and keeps what the umask leaves.
    const mode_t mode = existed ? (old.st_mode & 07777) : 0666;

    Staged staged(target);
    if (int code = staged.Open(mode)) return Refuse(path, std::strerror(code));
    if (int code = staged.Write(_data, mode, existed)) return Refuse(path, std::strerror(code));
    if (int code = staged.Commit()) return Refuse(path, std::strerror(code));
    return true;
}

}  // namespace Quillborne::Framework
