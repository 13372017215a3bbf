// Read access to the zip archive behind one open bundle: entries by exact name, read whole
// with a size limit, checked against their CRC.
#pragma once

#include <cstddef>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

struct zip;

namespace Engine {

class BundleArchive {
public:
    // None, with `error` set, when the archive cannot be opened or is inconsistent.
    static std::unique_ptr<BundleArchive> OpenFile(const std::filesystem::path& file, std::string& error);
    static std::unique_ptr<BundleArchive> OpenMemory(std::shared_ptr<const std::string> bytes, std::string& error);
    // Made only by the two opens.
    class Key {
        friend class BundleArchive;
        Key() = default;
    };
    BundleArchive(Key, zip* archive, std::shared_ptr<const std::string> bytes);
    ~BundleArchive();
    BundleArchive(const BundleArchive&) = delete;
    BundleArchive& operator=(const BundleArchive&) = delete;

    // A file entry (not a folder) of exactly that name.
    bool Has(std::string_view entry) const;
    // The whole entry; none, with `error` set, when it is missing, larger than `limit`,
    // shorter than its header says or fails its CRC.
    std::optional<std::string> Read(std::string_view entry, std::size_t limit, std::string& error) const;

private:
    std::shared_ptr<const std::string> m_bytes;  // a memory archive reads from these
    zip* m_archive;
};

}  // namespace Engine
