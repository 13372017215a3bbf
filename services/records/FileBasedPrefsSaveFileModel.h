// The whole content of the save file: four key-value arrays (texts, ints, floats, bools), each
// in insertion order and each a namespace of its own, with a hash index per array so that a
// read or a write never scans.
#pragma once

#include "kernel/collections/NameIndex.h"
#include "services/crypto/NullableText.h"
#include "services/json/JsonFields.h"

#include <concepts>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace Quillborne::Framework {

// One entry of an array: `Key`, then `Value`.
template <typename V>
struct FileBasedPrefsItem {
    std::string Key;
    V Value{};

    FileBasedPrefsItem() = default;
    FileBasedPrefsItem(std::string K, V V_) : Key(std::move(K)), Value(std::move(V_)) {}

    static constexpr auto JsonFields =
        Json::Fields(Json::Field("Key", &FileBasedPrefsItem::Key), Json::Field("Value", &FileBasedPrefsItem::Value));
};

using StringItem = FileBasedPrefsItem<std::string>;
using IntItem = FileBasedPrefsItem<int>;
using FloatItem = FileBasedPrefsItem<float>;
using BoolItem = FileBasedPrefsItem<bool>;

namespace Detail {

// The array a value belongs in, chosen by the value's kind; other kinds do not compile.
template <typename V>
struct SaveFileKind;
template <>
struct SaveFileKind<std::string> {
    using Stored = std::string;
};
template <>
struct SaveFileKind<std::string_view> {
    using Stored = std::string;
};
template <>
struct SaveFileKind<const char*> {
    using Stored = std::string;
};
template <>
struct SaveFileKind<char*> {
    using Stored = std::string;
};
template <>
struct SaveFileKind<int> {
    using Stored = int;
};
template <>
struct SaveFileKind<float> {
    using Stored = float;
};
template <>
struct SaveFileKind<bool> {
    using Stored = bool;
};

template <typename V>
concept SaveFileValue = requires { typename SaveFileKind<std::decay_t<V>>::Stored; };

template <typename V>
using StoredAs = typename SaveFileKind<std::decay_t<V>>::Stored;

}  // namespace Detail

class FileBasedPrefsSaveFileModel {
    // Declared first: the JSON field list below names them.
    std::vector<StringItem> m_stringData;
    std::vector<IntItem> m_intData;
    std::vector<FloatItem> m_floatData;
    std::vector<BoolItem> m_boolData;

public:
    // A new model holds four empty arrays.
    FileBasedPrefsSaveFileModel() = default;

    const std::vector<StringItem>& StringData() const { return m_stringData; }
    const std::vector<IntItem>& IntData() const { return m_intData; }
    const std::vector<FloatItem>& FloatData() const { return m_floatData; }
    const std::vector<BoolItem>& BoolData() const { return m_boolData; }

    // The value stored under `key` in the array of the default's kind, else the default.
    template <Detail::SaveFileValue V>
    Detail::StoredAs<V> GetValueFromKey(std::string_view key, const V& defaultValue) const
    {
        using S = Detail::StoredAs<V>;
        const auto found = Find<S>(key);
        if (!found) return S(defaultValue);
        return Items<S>()[*found].Value;
    }
    // A missing text default gives none without a search.
    std::optional<std::string> GetValueFromKey(std::string_view key, NullableText defaultValue) const;

    // Sets the entry of `key` in the array of the value's kind, appending it when new.
    template <Detail::SaveFileValue V>
    void UpdateOrAddData(std::string_view key, const V& value)
    {
        using S = Detail::StoredAs<V>;
        // One lookup for both cases: every setting a game writes comes through here.
        if (const auto found = Find<S>(key))
            Items<S>()[*found].Value = S(value);
        else
            Append(key, S(value));
    }
    template <Detail::SaveFileValue V>
    void SetValueForExistingKey(std::string_view key, const V& value)
    {
        using S = Detail::StoredAs<V>;
        if (const auto found = Find<S>(key)) Items<S>()[*found].Value = S(value);
    }
    // Appends an entry; a key already present keeps its first entry, the one lookups find.
    template <Detail::SaveFileValue V>
    void SetValueForNewKey(std::string_view key, const V& value)
    {
        using S = Detail::StoredAs<V>;
        if (Find<S>(key))
            Items<S>().emplace_back(std::string(key), S(value));
        else
            Append(key, S(value));
    }
    // Whether the array of the value's kind holds `key`.
    template <Detail::SaveFileValue V>
    bool HasKeyFromObject(std::string_view key, const V&) const
    {
        return HasKeyFor<Detail::StoredAs<V>>(key);
    }
    template <typename S>
    bool HasKeyFor(std::string_view key) const
    {
        return Find<S>(key).has_value();
    }

    // Whether any of the four arrays holds `key`.
    bool HasKey(std::string_view key) const;
    // Removes `key` from all four arrays; the others keep their order.
    void DeleteKey(std::string_view key);
    void DeleteString(std::string_view key);
    void DeleteInt(std::string_view key);
    void DeleteFloat(std::string_view key);
    void DeleteBool(std::string_view key);

    // Appends the model's JSON text to `out`, the very text the JSON helper writes for it, in
    // one pass with no allocation per entry (the save writes every entry each time). A
    // non-finite float throws a Json::JsonError; what was appended by then stays.
    void AppendJson(std::string& out) const;

    // Run by the JSON reader once the arrays are read: rebuilds the indexes. A key that a file
    // holds twice in one array keeps its first entry, the only one a read could ever see.
    void EndInit();

    static constexpr auto JsonFields = Json::Fields(Json::Field("StringData", &FileBasedPrefsSaveFileModel::m_stringData),
                                                    Json::Field("IntData", &FileBasedPrefsSaveFileModel::m_intData),
                                                    Json::Field("FloatData", &FileBasedPrefsSaveFileModel::m_floatData),
                                                    Json::Field("BoolData", &FileBasedPrefsSaveFileModel::m_boolData));

private:
    using KeyIndex = NameIndex;

    template <typename S>
    auto KeyAt() const
    {
        return [&items = Items<S>()](std::size_t i) { return std::string_view(items[i].Key); };
    }
    template <typename S>
    std::optional<std::size_t> Find(std::string_view key) const
    {
        return Index<S>().Find(key, KeyAt<S>());
    }
    // A key the array does not hold yet.
    template <typename S>
    void Append(std::string_view key, S value)
    {
        auto& items = Items<S>();
        items.emplace_back(std::string(key), std::move(value));
        Index<S>().Assign(items.back().Key, items.size() - 1, KeyAt<S>());
    }

    template <typename S>
    std::vector<FileBasedPrefsItem<S>>& Items()
    {
        return const_cast<std::vector<FileBasedPrefsItem<S>>&>(std::as_const(*this).Items<S>());
    }
    template <typename S>
    const std::vector<FileBasedPrefsItem<S>>& Items() const
    {
        if constexpr (std::same_as<S, std::string>) return m_stringData;
        else if constexpr (std::same_as<S, int>) return m_intData;
        else if constexpr (std::same_as<S, float>) return m_floatData;
        else return m_boolData;
    }
    template <typename S>
    KeyIndex& Index()
    {
        return const_cast<KeyIndex&>(std::as_const(*this).Index<S>());
    }
    template <typename S>
    const KeyIndex& Index() const
    {
        if constexpr (std::same_as<S, std::string>) return m_stringIndex;
        else if constexpr (std::same_as<S, int>) return m_intIndex;
        else if constexpr (std::same_as<S, float>) return m_floatIndex;
        else return m_boolIndex;
    }
    template <typename S>
    void Delete(std::string_view key);
    template <typename S>
    void Reindex();

    KeyIndex m_stringIndex;
    KeyIndex m_intIndex;
    KeyIndex m_floatIndex;
    KeyIndex m_boolIndex;
};

}  // namespace Quillborne::Framework
