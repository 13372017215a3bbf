// Files that hold the player's data: written whole or not at all, readable by their owner
// only, and never thrown away when they cannot be read.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace Engine {

class UserDataFile {
public:
    UserDataFile() = delete;

    // Writes `bytes` to a temporary file in the target's folder (mode 0600), flushes it to
    // disk and renames it over `path`, so that a reader never sees a half-written file and a
    // failed write leaves the old file intact. The folder is made when missing. False, with
    // the reason in *error when given, on any failure. Stale temporary files of the target
    // are removed first.
    static bool WriteAtomically(const std::filesystem::path& path, std::string_view bytes, std::string* error = nullptr);

    // The temporary file of a write is named after its target (".<name>.XXXXXX" beside it) and
    // locked while the write runs. One that no writer holds is left from a write that was cut
    // off (a kill, a crash, a power loss) and is removed here; readers call this when they
    // open the target. Gives how many were removed.
    static int RemoveStaleTemporaries(const std::filesystem::path& path);

    // Renames an unreadable file to "<name>.corrupt" beside it ("<name>.<n>.corrupt" when
    // that is taken, so an earlier one is never overwritten) and gives the new path. When the
    // rename is refused the file is copied there instead and left in place; none when neither
    // works, with the reason in *error.
    static std::optional<std::filesystem::path> MoveAside(const std::filesystem::path& path, std::string* error = nullptr);
};

}  // namespace Engine
