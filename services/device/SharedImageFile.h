// The file a screenshot share hands to the share sheet: "shared img.png" in a folder of its
// own under the application's cache folder, so that a later share never overwrites a file the
// sheet may still be reading. Folders are made with mode 0700 and never followed through a
// link; the file is written whole to a temporary name (mode 0600) and renamed into place.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>

namespace Quillborne::Framework::Share {

class SharedImageFile {
public:
    SharedImageFile() = delete;

    static constexpr const char* FileName = "shared img.png";
    static constexpr const char* FolderName = "SharedImages";

    // The written file's path; none, with the reason in `error` and nothing left behind, on
    // any failure (a link or a folder of another owner in the way among them).
    static std::optional<std::filesystem::path> Write(const std::filesystem::path& cacheFolder,
                                                      std::span<const std::uint8_t> bytes, std::string& error);
    // Removes a file Write made, with its folder.
    static void Remove(const std::filesystem::path& file);
};

}  // namespace Quillborne::Framework::Share
