// The save-file model's key operations that touch every array, and the index upkeep.
#include "services/records/FileBasedPrefsSaveFileModel.h"

#include <algorithm>

namespace Quillborne::Framework {

std::optional<std::string> FileBasedPrefsSaveFileModel::GetValueFromKey(std::string_view key, NullableText defaultValue) const
{
    if (!defaultValue.HasValue()) return std::nullopt;
    return GetValueFromKey(key, *defaultValue.Get());
}

bool FileBasedPrefsSaveFileModel::HasKey(std::string_view key) const
{
    return HasKeyFor<std::string>(key) || HasKeyFor<int>(key) || HasKeyFor<float>(key) || HasKeyFor<bool>(key);
}

void FileBasedPrefsSaveFileModel::DeleteKey(std::string_view key)
{
    Delete<std::string>(key);
    Delete<int>(key);
    Delete<float>(key);
    Delete<bool>(key);
}

template <typename S>
void FileBasedPrefsSaveFileModel::Delete(std::string_view key)
{
    KeyIndex& index = Index<S>();
    const auto found = index.find(key);
    if (found == index.end()) return;
    const std::size_t at = found->second;
    index.erase(found);
    auto& items = Items<S>();
    items.erase(items.begin() + static_cast<std::ptrdiff_t>(at));
    // Deletes are rare; the entries after the gap move down one place.
    for (std::size_t i = at; i < items.size(); ++i) index.find(std::string_view(items[i].Key))->second = i;
}

template <typename S>
void FileBasedPrefsSaveFileModel::Reindex()
{
    auto& items = Items<S>();
    KeyIndex& index = Index<S>();
    index.clear();
    index.reserve(items.size());
    std::size_t kept = 0;
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (!index.emplace(items[i].Key, kept).second) continue;
        if (kept != i) items[kept] = std::move(items[i]);
        ++kept;
    }
    items.resize(kept);
}

void FileBasedPrefsSaveFileModel::DeleteString(std::string_view key) { Delete<std::string>(key); }
void FileBasedPrefsSaveFileModel::DeleteInt(std::string_view key) { Delete<int>(key); }
void FileBasedPrefsSaveFileModel::DeleteFloat(std::string_view key) { Delete<float>(key); }
void FileBasedPrefsSaveFileModel::DeleteBool(std::string_view key) { Delete<bool>(key); }

void FileBasedPrefsSaveFileModel::EndInit()
{
    Reindex<std::string>();
    Reindex<int>();
    Reindex<float>();
    Reindex<bool>();
}

}  // namespace Quillborne::Framework
