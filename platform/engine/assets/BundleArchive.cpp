// The zip side of bundles, on libzip.
#include "platform/engine/assets/BundleArchive.h"

#include <zip.h>

namespace Engine {

namespace {

// Opens a zip archive from a path or from bytes in memory through libzip and hands out whole
// entries as strings. Both opens build the object only once libzip has returned a handle, so the
// lookups, the reads and the destructor use that handle unchecked. Failures leave as text in the
// error parameter: an open takes it from a libzip error object, a read from the archive or entry
// handle.
std::string ErrorText(zip_error_t& error)
{
    // Copied into a string before the cleanup below, because libzip may free the text together
    // with the error object.
    std::string text = zip_error_strerror(&error);
    zip_error_fini(&error);
    return text;
}

std::string ErrorText(int code)
{
    // zip_open reports a bare number, so it is wrapped in an error object to share the text path
    // of the other overload.
    zip_error_t error;
    zip_error_init_with_code(&error, code);
    return ErrorText(error);
}

struct FileCloser {
    void operator()(zip_file_t* file) const { zip_fclose(file); }
};

// Consistency checks catch archives whose central directory and entries disagree.
constexpr int kOpenFlags = ZIP_RDONLY | ZIP_CHECKCONS;

}  // namespace

BundleArchive::BundleArchive(Key, zip* archive, std::shared_ptr<const std::string> bytes)
    : m_bytes(std::move(bytes)), m_archive(archive)
{
}

// The body runs before the members are destroyed, so the archive is gone before m_bytes lets go of
// the buffer it reads from.
BundleArchive::~BundleArchive() { zip_discard(m_archive); }

std::unique_ptr<BundleArchive> BundleArchive::OpenFile(const std::filesystem::path& file, std::string& error)
{
    int code = 0;
    zip* archive = zip_open(file.c_str(), kOpenFlags, &code);
    if (!archive) {
        error = ErrorText(code);
        return nullptr;
    }
    return std::make_unique<BundleArchive>(Key{}, archive, nullptr);
}

std::unique_ptr<BundleArchive> BundleArchive::OpenMemory(std::shared_ptr<const std::string> bytes, std::string& error)
{
    zip_error_t failure;
    zip_error_init(&failure);
    // The 0 tells libzip not to free the buffer; the bytes must therefore outlive the archive,
    // which is why the object keeps the shared pointer.
    zip_source_t* source = zip_source_buffer_create(bytes->data(), bytes->size(), 0, &failure);
    if (!source) {
        error = ErrorText(failure);
        return nullptr;
    }
    zip* archive = zip_open_from_source(source, kOpenFlags, &failure);
    if (!archive) {
        // A failed open leaves the source with the caller. After a successful one the archive owns
        // it, and freeing it here would be a double release.
        zip_source_free(source);
        error = ErrorText(failure);
        return nullptr;
    }
    zip_error_fini(&failure);
    return std::make_unique<BundleArchive>(Key{}, archive, std::move(bytes));
}

bool BundleArchive::Has(std::string_view entry) const
{
    const std::string name(entry);
    return zip_name_locate(m_archive, name.c_str(), 0) >= 0 && !name.ends_with('/');
}

std::optional<std::string> BundleArchive::Read(std::string_view entry, std::size_t limit, std::string& error) const
{
    const std::string name(entry);
    const zip_int64_t index = zip_name_locate(m_archive, name.c_str(), 0);
    if (index < 0 || name.ends_with('/')) {
        error = "the archive has no such entry";
        return std::nullopt;
    }
    const auto at = static_cast<zip_uint64_t>(index);
    zip_stat_t stat;
    zip_stat_init(&stat);
    if (zip_stat_index(m_archive, at, 0, &stat) != 0 || !(stat.valid & ZIP_STAT_SIZE)) {
        error = zip_strerror(m_archive);
        return std::nullopt;
    }
    // Checked before the allocation below, so a huge stated size costs no memory. An entry of
    // exactly `limit` bytes passes.
    if (stat.size > limit) {
        error = "the entry is larger than " + std::to_string(limit) + " bytes";
        return std::nullopt;
    }
    std::unique_ptr<zip_file_t, FileCloser> file(zip_fopen_index(m_archive, at, 0));
    if (!file) {
        error = zip_strerror(m_archive);
        return std::nullopt;
    }
    std::string content(static_cast<std::size_t>(stat.size), '\0');
    std::size_t filled = 0;
    // One read may return less than asked for, so `filled` marks where the next continues. An
    // empty entry skips the loop and goes straight to the end check.
    while (filled < content.size()) {
        const zip_int64_t got = zip_fread(file.get(), content.data() + filled, content.size() - filled);
        if (got < 0) {
            error = zip_file_strerror(file.get());
            return std::nullopt;
        }
        if (got == 0) {
            error = "the entry ends before its stated size";
            return std::nullopt;
        }
        filled += static_cast<std::size_t>(got);
    }
    // Reading on to the end is what makes libzip compare the CRC.
    char extra = 0;
    const zip_int64_t tail = zip_fread(file.get(), &extra, 1);
    if (tail != 0) {
        error = tail < 0 ? zip_file_strerror(file.get()) : "the entry is longer than its stated size";
        return std::nullopt;
    }
    return content;
}

}  // namespace Engine
