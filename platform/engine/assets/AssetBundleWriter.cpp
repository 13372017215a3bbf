// Bundle writing on libzip: entries from memory, the index last, the file renamed into place.
#include "platform/engine/assets/AssetBundleWriter.h"

#include "platform/engine/Debug.h"
#include "platform/engine/PathCheck.h"

#include <zip.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <random>
#include <system_error>

namespace Engine {

namespace {

// Collects entries in memory, checks their paths and types, and packs them with a generated index
// into a zip archive. The add calls end in Add, which records an entry both in the content list
// and in the index. ToBytes builds the whole archive in a memory buffer through Fill, and Write
// puts those bytes on disk through a temporary file. Packing leaves the entries alone, so one
// writer can be packed more than once. Failures go through Fail, which keeps the reason and logs
// it.
std::string Quoted(std::string_view text) { return "\"" + PathCheck::Printable(text) + "\""; }

// Asks the index parser whether it accepts the type's own name, so the writer admits exactly the
// types that parser can read back.
bool IndexType(AssetType type) { return ParseIndexAssetType(ToString(type)).has_value(); }

// Every entry carries this DOS date and time (2000-01-01 00:00:00): the same content makes the
// same bytes, hence the same CRC, whenever and wherever it is built, so a rebuild that changes
// nothing never makes the clients fetch a bundle again.
constexpr zip_uint16_t kEntryDosDate = ((2000 - 1980) << 9) | (1 << 5) | 1;
constexpr zip_uint16_t kEntryDosTime = 0;

// Adds every entry to an archive that is open for writing; the contents must outlive zip_close.
bool Fill(zip_t* archive, const std::vector<std::pair<const std::string*, const std::string*>>& entries, bool compressed,
          std::string& error)
{
    for (const auto& [name, content] : entries) {
        zip_source_t* source = zip_source_buffer(archive, content->data(), content->size(), 0);
        if (!source) {
            error = zip_strerror(archive);
            return false;
        }
        // On success the archive owns the source; on failure it still belongs to this function, so
        // only the failing branch frees it.
        const zip_int64_t added = zip_file_add(archive, name->c_str(), source, ZIP_FL_ENC_UTF_8);
        if (added < 0) {
            zip_source_free(source);
            error = zip_strerror(archive);
            return false;
        }
        if (zip_file_set_dostime(archive, static_cast<zip_uint64_t>(added), kEntryDosTime, kEntryDosDate, 0) != 0) {
            error = zip_strerror(archive);
            return false;
        }
        // Entries are deflated by libzip's default, so only the stored case needs a call.
        if (!compressed && zip_set_file_compression(archive, static_cast<zip_uint64_t>(added), ZIP_CM_STORE, 0) != 0) {
            error = zip_strerror(archive);
            return false;
        }
    }
    return true;
}

bool FlushToDisk(const std::filesystem::path& file)
{
    // A read-only descriptor is enough for fsync, which flushes the file's data whoever wrote it.
    const int fd = ::open(file.c_str(), O_RDONLY);
    if (fd < 0) return false;
    const bool synced = ::fsync(fd) == 0;
    ::close(fd);
    return synced;
}

// Process id plus a random number, so that writers aiming at the same target, in one process or
// several, do not share a temporary file. With pid 812 and random value 77 the target "ui.bundle"
// is first written as "ui.bundle.tmp-812-77".
std::string UniqueSuffix()
{
    std::random_device seed;
    return std::to_string(::getpid()) + "-" + std::to_string(seed());
}

}  // namespace

// Always returns false so that callers can return its result directly. It is const, and m_error
// mutable, because ToBytes and Write are const and must still report.
bool AssetBundleWriter::Fail(std::string error) const
{
    m_error = std::move(error);
    Debug::LogError(m_error);
    return false;
}

// A type makes the entry an asset; no type makes it a scene. Every check runs before the first
// change, so a refused entry leaves the list and the index as they were.
bool AssetBundleWriter::Add(std::string path, std::string content, std::optional<AssetType> type)
{
    // The index's own path is reserved because ToBytes appends that entry itself.
    if (!BundleFormat::IsSafeEntryPath(path) || path == BundleFormat::IndexEntry)
        return Fail("The bundle entry path " + Quoted(path) + " is refused: it must be a safe relative path.");
    if (type && !IndexType(*type))
        return Fail("The bundle entry " + Quoted(path) + " cannot be of type " + ToString(*type) + ".");
    // Assets and scenes share m_entries, so a scene cannot take an asset's path either. The
    // comparison is exact: paths that differ only in case both pass.
    if (std::any_of(m_entries.begin(), m_entries.end(), [&](const Entry& entry) { return entry.path == path; }))
        return Fail("The bundle entry " + Quoted(path) + " is added twice.");
    // The index takes a copy of the path here; the move into m_entries must come after it.
    if (type) m_index.assets.push_back({path, *type});
    else m_index.scenes.push_back(path);
    m_entries.push_back({std::move(path), std::move(content)});
    m_error.clear();
    return true;
}

bool AssetBundleWriter::AddText(std::string path, std::string text, AssetType type)
{
    return Add(std::move(path), std::move(text), type);
}

bool AssetBundleWriter::AddBytes(std::string path, std::string bytes, AssetType type)
{
    return Add(std::move(path), std::move(bytes), type);
}

bool AssetBundleWriter::AddFile(std::string path, const std::filesystem::path& file, AssetType type)
{
    std::ifstream in(file, std::ios::binary);
    std::string content;
    if (in.is_open()) content.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    // An empty file passes and becomes an entry with empty content.
    if (!in.is_open() || in.bad()) return Fail("The file " + Quoted(file.string()) + " cannot be read for the bundle.");
    return Add(std::move(path), std::move(content), type);
}

bool AssetBundleWriter::AddScene(std::string path, std::string content)
{
    return Add(std::move(path), std::move(content), std::nullopt);
}

std::optional<std::string> AssetBundleWriter::ToBytes() const
{
    // These two locals and m_entries are only pointed to by the list below, so they must stay
    // unchanged until zip_close has read them.
    const std::string index = m_index.ToJson();
    const std::string indexName(BundleFormat::IndexEntry);
    std::vector<std::pair<const std::string*, const std::string*>> entries;
    for (const Entry& entry : m_entries) entries.emplace_back(&entry.path, &entry.content);
    entries.emplace_back(&indexName, &index);

    zip_error_t failure;
    zip_error_init(&failure);
    zip_source_t* buffer = zip_source_buffer_create(nullptr, 0, 0, &failure);
    if (!buffer) {
        Fail(std::string("The bundle cannot be made: ") + zip_error_strerror(&failure));
        zip_error_fini(&failure);
        return std::nullopt;
    }
    // Kept past zip_close, which is when the archive is written into it.
    zip_source_keep(buffer);
    zip_t* archive = zip_open_from_source(buffer, ZIP_TRUNCATE, &failure);
    if (!archive) {
        Fail(std::string("The bundle cannot be made: ") + zip_error_strerror(&failure));
        zip_error_fini(&failure);
        // Two references are held here, the one from creation and the one from zip_source_keep. A
        // failed open takes neither, hence two frees.
        zip_source_free(buffer);
        zip_source_free(buffer);
        return std::nullopt;
    }
    zip_error_fini(&failure);
    std::string error;
    // If Fill fails, zip_close is not called and `error` is already set; if zip_close fails,
    // `error` is still empty and the archive supplies the reason. Either way the archive remains
    // open, so zip_discard must release it along with its reference to the buffer.
    if (!Fill(archive, entries, m_compressed, error) || zip_close(archive) != 0) {
        if (error.empty()) error = zip_strerror(archive);
        zip_discard(archive);
        zip_source_free(buffer);
        Fail("The bundle cannot be made: " + error);
        return std::nullopt;
    }
    std::string bytes;
    zip_stat_t stat;
    zip_stat_init(&stat);
    if (zip_source_stat(buffer, &stat) == 0 && zip_source_open(buffer) == 0) {
        bytes.resize(static_cast<std::size_t>(stat.size));
        const zip_int64_t got = zip_source_read(buffer, bytes.data(), bytes.size());
        zip_source_close(buffer);
        // A short read is turned into the empty string, the one failure mark tested below. A
        // finished archive is never empty, as it holds at least the index entry.
        if (got != static_cast<zip_int64_t>(bytes.size())) bytes.clear();
    }
    zip_source_free(buffer);
    if (bytes.empty()) {
        Fail("The bundle cannot be made: its bytes cannot be read back.");
        return std::nullopt;
    }
    return bytes;
}

bool AssetBundleWriter::Write(const std::filesystem::path& file) const
{
    const std::optional<std::string> bytes = ToBytes();
    if (!bytes) return false;
    std::error_code error;
    // A failure here is not reported by itself; it shows when the temporary file cannot be opened.
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), error);
    const std::filesystem::path temporary = file.string() + ".tmp-" + UniqueSuffix();
    {
        // The inner block closes the stream before the file is flushed to disk and renamed.
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(bytes->data(), static_cast<std::streamsize>(bytes->size()));
        out.flush();
        if (!out) {
            out.close();
            std::filesystem::remove(temporary, error);
            return Fail("The bundle " + Quoted(file.string()) + " cannot be written.");
        }
    }
    // Syncing before the rename keeps the target's name from pointing at content that a crash
    // could still lose.
    if (!FlushToDisk(temporary)) {
        std::filesystem::remove(temporary, error);
        return Fail("The bundle " + Quoted(file.string()) + " cannot be flushed to disk.");
    }
    // The temporary file lies in the target's directory, so both are on one filesystem and the
    // rename replaces an existing bundle in one step.
    std::filesystem::rename(temporary, file, error);
    if (error) {
        std::filesystem::remove(temporary, error);
        return Fail("The bundle " + Quoted(file.string()) + " cannot be put in place.");
    }
    m_error.clear();
    return true;
}

}  // namespace Engine
