// The save-file model's key operations that touch every array, the index upkeep, and the
// model's JSON text written in one pass.
#include "services/records/FileBasedPrefsSaveFileModel.h"

#include "services/json/JsonWriter.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstring>

namespace Quillborne::Framework {

namespace {

using Json::JsonWriter;

// Printable ASCII other than the quote and the backslash: what a JSON string body holds as it
// stands.
constexpr auto kPlainBytes = [] {
    std::array<bool, 256> plain{};
    for (std::size_t c = 32; c <= 126; ++c) plain[c] = c != '"' && c != '\\';
    return plain;
}();

// Without a branch per byte: keys are short, and a long text is scanned whole either way.
bool IsPlain(std::string_view text)
{
    bool plain = true;
    for (const char c : text) plain &= kPlainBytes[static_cast<unsigned char>(c)];
    return plain;
}

// Entries are put together here and reach the string a few kilobytes at a time; a float, or a
// text that needs escapes or does not fit, goes to the string itself through the JSON writer.
class EntryBuffer {
public:
    explicit EntryBuffer(std::string& out) : m_out(out) {}
    ~EntryBuffer() { Flush(); }
    EntryBuffer(const EntryBuffer&) = delete;
    EntryBuffer& operator=(const EntryBuffer&) = delete;

    static constexpr std::size_t Capacity = 4096;

    // Makes room for `size` bytes, which must not be more than Capacity.
    void Reserve(std::size_t size)
    {
        if (Capacity - m_used < size) Flush();
    }
    void Put(std::string_view text)
    {
        if (text.empty()) return;
        std::memcpy(m_bytes.data() + m_used, text.data(), text.size());
        m_used += text.size();
    }
    // A literal, copied by a fixed-size move.
    template <std::size_t N>
    void Put(const char (&text)[N])
    {
        std::memcpy(m_bytes.data() + m_used, text, N - 1);
        m_used += N - 1;
    }
    // One character, with the room for it.
    void PutChar(char c)
    {
        Reserve(1);
        m_bytes[m_used++] = c;
    }
    void PutInt(int value)
    {
        const auto result = std::to_chars(m_bytes.data() + m_used, m_bytes.data() + m_bytes.size(), value);
        m_used = static_cast<std::size_t>(result.ptr - m_bytes.data());
    }
    // The string, with everything put before appended.
    std::string& Out()
    {
        Flush();
        return m_out;
    }

private:
    void Flush()
    {
        m_out.append(m_bytes.data(), m_used);
        m_used = 0;
    }

    std::string& m_out;
    std::array<char, Capacity> m_bytes;
    std::size_t m_used = 0;
};

// An entry as it stands: ,{"Key":"key","Value":value} (the value's own text for a text).
constexpr char kHead[] = "{\"Key\":\"";
constexpr char kMiddle[] = "\",\"Value\":";
constexpr std::size_t kFixedSize = 1 + sizeof kHead - 1 + sizeof kMiddle - 1;
constexpr std::size_t kLongestScalar = 12;  // "-2147483648}"

// The size of the entry's text when it can be put as it stands, else 0.
template <typename V>
std::size_t PlainSize(const FileBasedPrefsItem<V>& item)
{
    if (!IsPlain(item.Key)) return 0;
    std::size_t size = kFixedSize + item.Key.size();
    if constexpr (std::same_as<V, std::string>) {
        if (!IsPlain(item.Value)) return 0;
        size += item.Value.size() + 3;
    } else if constexpr (std::same_as<V, float>) {
        return 0;
    } else {
        size += kLongestScalar;
    }
    return size <= EntryBuffer::Capacity ? size : 0;
}

void AppendQuoted(std::string& out, std::string_view text)
{
    out += '"';
    JsonWriter::AppendEscaped(out, text);
    out += '"';
}

// "Name":[{"Key":"...","Value":...},...]
template <typename V>
void AppendArray(EntryBuffer& buffer, std::string_view name, const std::vector<FileBasedPrefsItem<V>>& items)
{
    buffer.Reserve(name.size() + 4);
    buffer.Put("\"");
    buffer.Put(name);
    buffer.Put("\":[");
    bool first = true;
    for (const auto& item : items) {
        const bool comma = !first;
        first = false;
        if (const std::size_t size = PlainSize(item)) {
            buffer.Reserve(size);
            if (comma) buffer.Put(",");
            buffer.Put(kHead);
            buffer.Put(std::string_view(item.Key));
            buffer.Put(kMiddle);
            if constexpr (std::same_as<V, std::string>) {
                buffer.Put("\"");
                buffer.Put(std::string_view(item.Value));
                buffer.Put("\"}");
            } else if constexpr (std::same_as<V, int>) {
                buffer.PutInt(item.Value);
                buffer.Put("}");
            } else if constexpr (std::same_as<V, bool>) {
                if (item.Value)
                    buffer.Put("true}");
                else
                    buffer.Put("false}");
            }
            continue;
        }
        std::string& out = buffer.Out();
        if (comma) out += ',';
        out += "{\"Key\":";
        AppendQuoted(out, item.Key);
        out += ",\"Value\":";
        if constexpr (std::same_as<V, std::string>) {
            AppendQuoted(out, item.Value);
        } else if constexpr (std::same_as<V, int>) {
            char digits[12];
            out.append(digits, std::to_chars(digits, digits + sizeof digits, item.Value).ptr);
        } else if constexpr (std::same_as<V, float>) {
            JsonWriter::AppendFloat(out, item.Value);
        } else {
            out += item.Value ? "true" : "false";
        }
        out += '}';
    }
    buffer.PutChar(']');
}

}  // namespace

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

void FileBasedPrefsSaveFileModel::AppendJson(std::string& out) const
{
    // The member names and their order are JsonFields'.
    EntryBuffer buffer(out);
    buffer.PutChar('{');
    AppendArray(buffer, "StringData", m_stringData);
    buffer.PutChar(',');
    AppendArray(buffer, "IntData", m_intData);
    buffer.PutChar(',');
    AppendArray(buffer, "FloatData", m_floatData);
    buffer.PutChar(',');
    AppendArray(buffer, "BoolData", m_boolData);
    buffer.PutChar('}');
}

void FileBasedPrefsSaveFileModel::EndInit()
{
    Reindex<std::string>();
    Reindex<int>();
    Reindex<float>();
    Reindex<bool>();
}

}  // namespace Quillborne::Framework
