// Cuts asset paths ("Assets/UI/Main.asset") into names and folders.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace Quillborne::Framework {

class PathHelper {
public:
    PathHelper() = delete;

    // `name` cut before the "." of its suffix; unchanged when its file name has none: no ".",
    // a "." only as the file name's first character (".gitkeep"), or dots only in folders.
    // None for none.
    static std::optional<std::string> FileNameWithoutSuffix(std::optional<std::string_view> name);

    // The file name without suffix: "Assets/UI/Main.asset" gives "Main". A path whose only
    // "/" is its first character is kept whole. None for none.
    static std::optional<std::string> FullAssetPath2Name(std::optional<std::string_view> fullPath);

    // The absolute, normalised folder of the file, ending in "/". An empty path or one with
    // a NUL throws QuillborneFrameworkException.
    static std::string GetFolderPath(std::string_view filePath);
};

}  // namespace Quillborne::Framework
