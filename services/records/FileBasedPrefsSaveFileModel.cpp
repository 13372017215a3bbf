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
    const auto found = Find<S>(key);
    if (!found) return;
    auto& items = Items<S>();
    items.erase(items.begin() + static_cast<std::ptrdiff_t>(*found));
    // Deletes are rare; the entries after the gap moved down one place, so the positions are
    // entered again.
    KeyIndex& index = Index<S>();
    index.Clear();
    index.Reserve(items.size());
    for (std::size_t i = 0; i < items.size(); ++i)
        if (!Find<S>(items[i].Key)) index.Assign(items[i].Key, i, KeyAt<S>());
}

template <typename S>
void FileBasedPrefsSaveFileModel::Reindex()
{
    auto& items = Items<S>();
    KeyIndex& index = Index<S>();
    index.Clear();
    index.Reserve(items.size());
    std::size_t kept = 0;
    for (std::size_t i = 0; i < items.size(); ++i) {
        // Looked up among the entries kept so far, which are already in their places.
        if (Find<S>(items[i].Key)) continue;
        if (kept != i) items[kept] = std::move(items[i]);
        index.Assign(items[kept].Key, kept, KeyAt<S>());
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
