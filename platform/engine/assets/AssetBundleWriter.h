// Writes bundle files (BundleFormat.h) for the build tools and for tests. The writer checks
// paths and types, not content: a test may pack a broken PNG on purpose.
#pragma once

#include "platform/engine/assets/BundleFormat.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace Engine {

class AssetBundleWriter {
public:
    // False (logged, nothing added) for a path that breaks the format's rules, is taken
    // already, or a type that an index cannot give (Any, Scene, AssetBundle).
    bool AddText(std::string path, std::string text, AssetType type = AssetType::Text);
    bool AddBytes(std::string path, std::string bytes, AssetType type = AssetType::Bytes);
    // The file is read now; false (logged) when it cannot be.
    bool AddFile(std::string path, const std::filesystem::path& file, AssetType type);
    // `content` is the scene's JSON list of object trees.
    bool AddScene(std::string path, std::string content);

    // Writes beside the target and renames over it, so a reader never sees half a bundle.
    bool Write(const std::filesystem::path& file) const;
    // The bundle's bytes (for memory loads); none (logged) when the archive cannot be made.
    std::optional<std::string> ToBytes() const;

    // Entries are deflated unless set otherwise; stored entries pack and open faster where many
    // small bundles are made (fuzzing), and read the same.
    void SetCompressed(bool compressed) { m_compressed = compressed; }

    // Why the last call failed.
    const std::string& lastError() const { return m_error; }

private:
    struct Entry {
        std::string path;
        std::string content;
    };
    bool Add(std::string path, std::string content, std::optional<AssetType> type);
    bool Fail(std::string error) const;

    std::vector<Entry> m_entries;
    BundleIndex m_index;
    mutable std::string m_error;
    bool m_compressed = true;
};

}  // namespace Engine
