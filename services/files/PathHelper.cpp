// Asset path cutting.
#include "services/files/PathHelper.h"

#include "kernel/base/QuillborneFrameworkException.h"

#include <filesystem>

namespace Quillborne::Framework {

// Cuts paths into names and folders. FullAssetPath2Name removes the suffix through
// FileNameWithoutSuffix and then the folders, both as plain text with "/" as separator.
// GetFolderPath goes through std::filesystem instead, and its result for a relative path depends
// on the current directory.
std::optional<std::string> PathHelper::FileNameWithoutSuffix(std::optional<std::string_view> name)
{
    if (!name) return std::nullopt;
    const std::string_view text = *name;
    const std::size_t dot = text.rfind('.');
    const std::size_t slash = text.rfind('/');
    // In "Assets/a.b/Main" the dot is at 8 and the name starts at 11, so the text stays whole.
    const std::size_t nameStart = slash == std::string_view::npos ? 0 : slash + 1;
    // A dot in a folder or at the start of the file name begins no suffix.
    if (dot == std::string_view::npos || dot <= nameStart) return std::string(text);
    return std::string(text.substr(0, dot));
}

std::optional<std::string> PathHelper::FullAssetPath2Name(std::optional<std::string_view> fullPath)
{
    std::optional<std::string> name = FileNameWithoutSuffix(fullPath);
    if (!name) return std::nullopt;
    const std::size_t slash = name->rfind('/');
    if (slash == std::string::npos || slash == 0) return name;
    return name->substr(slash + 1);
}

std::string PathHelper::GetFolderPath(std::string_view filePath)
{
    if (filePath.empty()) throw QuillborneFrameworkException("The file path is empty.");
    if (filePath.find('\0') != std::string_view::npos)
        throw QuillborneFrameworkException("The file path contains a NUL character.");
    // The file need not exist: ".." is cut as text and links are not resolved.
    const std::filesystem::path full = std::filesystem::absolute(std::filesystem::path(filePath)).lexically_normal();
    std::string folder = full.parent_path().string();
    // The parent of "/x" is "/", which already ends in the separator.
    if (folder.empty() || folder.back() != '/') folder += '/';
    return folder;
}

}  // namespace Quillborne::Framework
