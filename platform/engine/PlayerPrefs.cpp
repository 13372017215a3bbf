// The preference store: an in-memory table bound to the current World, read from and written
// to one line-based file. Names and texts are stored byte for byte (percent-escaped), floats
// in their shortest round-trip form.
#include "platform/engine/PlayerPrefs.h"

#include "platform/engine/Debug.h"
#include "platform/engine/PathCheck.h"
#include "platform/engine/UserDataFile.h"
#include "platform/engine/World.h"

#include <atomic>
#include <charconv>
#include <fstream>
#include <functional>
#include <future>
#include <iterator>
#include <mutex>
#include <optional>
#include <string>
#include <system_error>
#include <unordered_map>
#include <variant>

namespace Engine {

namespace {

namespace fs = std::filesystem;

// Parsed requires this exact text and a newline at the start of the file. Changing it makes
// existing files count as malformed, so ReadFile would move them aside and begin an empty store.
constexpr std::string_view kHeader = "QuillPrefs 1";

using Value = std::variant<int, float, std::string>;

// Together with std::equal_to<> this lets the table be searched by string_view without building a
// std::string for each lookup.
struct TextHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view text) const { return std::hash<std::string_view>()(text); }
};
using Table = std::unordered_map<std::string, Value, TextHash, std::equal_to<>>;

// ---- File form: a header line, then one "<kind> <name> <value>" line per entry ----

bool Plain(unsigned char byte) { return byte > 0x20 && byte < 0x7F && byte != '%'; }

// Escapes every byte that is not Plain, so the space and newline that separate fields and lines
// cannot occur inside a name or text: "a b" becomes "a%20b". The percent sign is escaped too,
// which keeps Unescaped unambiguous.
void AppendEscaped(std::string& out, std::string_view text)
{
    constexpr char kHex[] = "0123456789ABCDEF";
    for (char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (Plain(byte)) {
            out += c;
        } else {
            out += '%';
            out += kHex[byte >> 4];
            out += kHex[byte & 15];
        }
    }
}

int HexValue(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// Reverses AppendEscaped; none when a percent sign is not followed by two hex digits.
std::optional<std::string> Unescaped(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            out += text[i];
            continue;
        }
        // Both digits must lie inside the text: "%41" has size 3 and passes at i = 0, while "%4"
        // has size 2 and is refused.
        if (i + 2 >= text.size()) return std::nullopt;
        const int high = HexValue(text[i + 1]);
        const int low = HexValue(text[i + 2]);
        if (high < 0 || low < 0) return std::nullopt;
        out += static_cast<char>(high * 16 + low);
        i += 2;
    }
    return out;
}

// The whole text must be one number in range: "12x", an empty text or an int that overflows gives
// none. from_chars ignores the locale, so the file reads the same everywhere.
template <typename N>
std::optional<N> Number(std::string_view text)
{
    N value{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
    return value;
}

std::string Serialised(const Table& table)
{
    std::string out(kHeader);
    out += '\n';
    for (const auto& [key, value] : table) {
        // The letter follows the order of the alternatives in Value; reordering them there would
        // write wrong kinds.
        const char kind = value.index() == 0 ? 'i' : value.index() == 1 ? 'f' : 's';
        out += kind;
        out += ' ';
        AppendEscaped(out, key);
        out += ' ';
        if (const int* i = std::get_if<int>(&value)) {
            out += std::to_string(*i);
        } else if (const float* f = std::get_if<float>(&value)) {
            // Without a precision, to_chars writes the fewest digits that read back as the same
            // float, which fit easily in 32 characters.
            char buffer[32];
            const auto result = std::to_chars(buffer, buffer + sizeof buffer, *f);
            out.append(buffer, result.ptr);
        } else {
            AppendEscaped(out, std::get<std::string>(value));
        }
        out += '\n';
    }
    return out;
}

// The table of a file's text; none when any line is malformed.
std::optional<Table> Parsed(std::string_view text)
{
    // A header line alone is valid and gives an empty table.
    if (!text.starts_with(kHeader) || text.size() <= kHeader.size() || text[kHeader.size()] != '\n') return std::nullopt;
    text.remove_prefix(kHeader.size() + 1);
    Table table;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        if (end == std::string_view::npos) return std::nullopt;  // a cut-off last line
        const std::string_view line = text.substr(0, end);
        text.remove_prefix(end + 1);

        // Starts after the kind and its space. In "i a 5" the second space is at 3, so the name is
        // "a" and the value "5". On a line shorter than that, find returns npos and the next check
        // refuses it.
        const std::size_t second = line.find(' ', 2);
        if (line.size() < 3 || line[1] != ' ' || second == std::string_view::npos) return std::nullopt;
        const std::optional<std::string> key = Unescaped(line.substr(2, second - 2));
        const std::string_view raw = line.substr(second + 1);
        // Spaces in a value are written escaped, so a bare one here means a damaged line.
        if (!key || raw.find(' ') != std::string_view::npos) return std::nullopt;

        Value value;
        if (line[0] == 'i') {
            const auto number = Number<int>(raw);
            if (!number) return std::nullopt;
            value = *number;
        } else if (line[0] == 'f') {
            const auto number = Number<float>(raw);
            if (!number) return std::nullopt;
            value = *number;
        } else if (line[0] == 's') {
            // An empty value is accepted here as an empty text, whereas Number refuses it for the
            // other kinds.
            auto unescaped = Unescaped(raw);
            if (!unescaped) return std::nullopt;
            value = std::move(*unescaped);
        } else {
            return std::nullopt;
        }
        // If a name occurs twice, the later line wins.
        table.insert_or_assign(std::move(*key), std::move(value));
    }
    return table;
}

// ---- The store ----

struct Store {
    // Guards every other field except writeFailed, which the background task sets without it.
    std::mutex mutex;
    // Only compared with the current World, never dereferenced, so it may outlive the World it
    // points to.
    const World* world = nullptr;
    fs::path root;  // the World's data root option, as given
    fs::path file;
    Table table;
    bool bound = false;
    // The table has changes that no write has been started for, or whose write failed.
    bool dirty = false;
    // The file could be neither read nor moved aside: it must not be written over.
    bool protectedFile = false;
    // A write of SaveInBackground; it never takes the mutex, and it is awaited under it.
    std::future<void> writing;
    std::atomic<bool> writeFailed{false};
};

// Built on first use. When it is destroyed at exit, the future from std::async blocks until the
// last background write has finished.
Store& TheStore()
{
    static Store store;
    return store;
}

std::string Shown(const fs::path& path) { return PathCheck::Printable(path.string()); }

// With the lock held: no background write runs any more, and a failed one left the store
// to be written again.
void AwaitWrite(Store& store)
{
    // get() leaves the future invalid, so a second call does not wait again.
    if (store.writing.valid()) store.writing.get();
    if (store.writeFailed.exchange(false)) store.dirty = true;
}

// Replaces the table with what the file holds, dropping unsaved changes. The wait comes first so
// that a write still running is finished before the file is read, and so that a failure it reports
// cannot mark the new table dirty.
void ReadFile(Store& store)
{
    AwaitWrite(store);
    store.table.clear();
    store.dirty = false;
    store.protectedFile = false;

    UserDataFile::RemoveStaleTemporaries(store.file);
    std::error_code error;
    // symlink_status does not follow links, so a dangling link is not taken for a missing file. A
    // missing file is the normal first run and gives an empty store.
    if (fs::symlink_status(store.file, error).type() == fs::file_type::not_found) return;
    std::optional<Table> table;
    {
        // The enclosing block closes the stream before MoveAside is tried, since some platforms
        // refuse to rename an open file.
        std::ifstream in(store.file, std::ios::binary);
        if (in) {
            const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            if (!in.bad()) table = Parsed(text);
        }
    }
    if (table) {
        store.table = std::move(*table);
        return;
    }
    std::string why;
    if (const auto aside = UserDataFile::MoveAside(store.file, &why)) {
        Debug::LogError("The preference file \"" + Shown(store.file) + "\" cannot be read; it was moved to \"" +
                        Shown(*aside) + "\" and an empty store begins.");
    } else {
        // Gets and sets still work in memory; only the saves are refused, until the next ReadFile
        // clears the flag.
        store.protectedFile = true;
        Debug::LogError("The preference file \"" + Shown(store.file) + "\" cannot be read and cannot be moved aside (" + why +
                        "); it is left as it is and will not be written over.");
    }
}

// The store of the current World, read when another World became current; null without one.
Store* Bound(Store& store)
{
    const World* world = World::Current();
    if (world == nullptr) return nullptr;
    // The root is compared as well, because a new World may sit at the address of an old one.
    if (!store.bound || store.world != world || store.root != world->Options().dataRoot) {
        store.world = world;
        store.root = world->Options().dataRoot;
        std::error_code error;
        // Made absolute once, so a later change of the working directory does not move the file.
        fs::path absolute = fs::absolute(store.root, error);
        store.file = (error ? store.root : absolute) / PlayerPrefs::FileName;
        store.bound = true;
        ReadFile(store);
    }
    return &store;
}

// Runs fn with the lock held and the store bound, which may read the file first. The mutex is not
// recursive, so fn must not call back into PlayerPrefs.
template <typename Fn>
auto WithStore(Fn&& fn)
{
    Store& store = TheStore();
    std::lock_guard lock(store.mutex);
    return fn(Bound(store));
}

// A value stored under another type is not converted: an int 5 read as a float gives the default.
template <typename T>
T Get(std::string_view key, T defaultValue)
{
    return WithStore([&](Store* store) -> T {
        if (store == nullptr) return defaultValue;
        const auto found = store->table.find(key);
        if (found == store->table.end()) return defaultValue;
        const T* value = std::get_if<T>(&found->second);
        return value ? *value : defaultValue;
    });
}

// Replaces an earlier value even if its type differs. Without a World the value is dropped.
void Set(std::string_view key, Value value)
{
    WithStore([&](Store* store) {
        if (store == nullptr) return;
        const auto found = store->table.find(key);
        if (found != store->table.end())
            found->second = std::move(value);
        else
            store->table.emplace(std::string(key), std::move(value));
        store->dirty = true;
    });
}

}  // namespace

void PlayerPrefs::SetInt(std::string_view key, int value) { Set(key, value); }
void PlayerPrefs::SetFloat(std::string_view key, float value) { Set(key, value); }
// The std::string is built explicitly because a string_view does not convert to Value.
void PlayerPrefs::SetString(std::string_view key, std::string_view value) { Set(key, std::string(value)); }

int PlayerPrefs::GetInt(std::string_view key, int defaultValue) { return Get<int>(key, defaultValue); }
float PlayerPrefs::GetFloat(std::string_view key, float defaultValue) { return Get<float>(key, defaultValue); }

std::string PlayerPrefs::GetString(std::string_view key, std::string_view defaultValue)
{
    return Get<std::string>(key, std::string(defaultValue));
}

// Unlike GetString, this tells a missing key or another type (none) from a stored empty text.
std::optional<std::string> PlayerPrefs::TryGetString(std::string_view key)
{
    return WithStore([&](Store* store) -> std::optional<std::string> {
        if (store == nullptr) return std::nullopt;
        const auto found = store->table.find(key);
        if (found == store->table.end()) return std::nullopt;
        const std::string* text = std::get_if<std::string>(&found->second);
        return text ? std::optional<std::string>(*text) : std::nullopt;
    });
}

bool PlayerPrefs::HasKey(std::string_view key)
{
    return WithStore([&](Store* store) { return store != nullptr && store->table.find(key) != store->table.end(); });
}

void PlayerPrefs::DeleteKey(std::string_view key)
{
    WithStore([&](Store* store) {
        if (store == nullptr) return;
        const auto found = store->table.find(key);
        if (found == store->table.end()) return;
        store->table.erase(found);
        store->dirty = true;
    });
}

// The file keeps its old entries until the next save.
void PlayerPrefs::DeleteAll()
{
    WithStore([&](Store* store) {
        if (store == nullptr) return;
        store->table.clear();
        store->dirty = true;
    });
}

namespace {

// There is a store to write and its file may be written over (logged when not).
bool Writable(Store* store)
{
    if (store == nullptr) {
        Debug::LogError("The preference store cannot be saved: there is no World.");
        return false;
    }
    if (store->protectedFile) {
        Debug::LogError("The preference file \"" + Shown(store->file) + "\" is not written over: it could not be read.");
        return false;
    }
    return true;
}

// The file must exist too, so a first save writes one even for an empty table, and a deleted file
// is written again.
bool UpToDate(const Store& store)
{
    std::error_code error;
    return !store.dirty && fs::exists(store.file, error);
}

}  // namespace

// Waiting first keeps an older background write from landing on top of this one, and turns its
// failure into dirty before UpToDate looks. If the write fails, dirty stays set and the next call
// tries again.
bool PlayerPrefs::Save()
{
    return WithStore([&](Store* store) {
        if (!Writable(store)) return false;
        AwaitWrite(*store);
        if (UpToDate(*store)) return true;
        std::string why;
        if (!UserDataFile::WriteAtomically(store->file, Serialised(store->table), &why)) {
            Debug::LogError("The preference file \"" + Shown(store->file) + "\" cannot be written: " + why);
            return false;
        }
        store->dirty = false;
        return true;
    });
}

// The text is serialised here under the lock, so later sets do not alter what is written. The
// earlier future moves into the new task, which keeps writes in order; overwriting a live one
// would block the caller.
void PlayerPrefs::SaveInBackground()
{
    WithStore([&](Store* store) {
        if (!Writable(store)) return;
        if (store->writeFailed.exchange(false)) store->dirty = true;
        if (UpToDate(*store)) return;
        // Cleared before the result is known, so a set made during the write marks the store
        // again; a failure comes back through writeFailed.
        store->dirty = false;
        // A write still running goes first; the frame waits for neither.
        store->writing = std::async(std::launch::async, [earlier = std::move(store->writing), &failed = store->writeFailed,
                                                         file = store->file, text = Serialised(store->table)] {
            if (earlier.valid()) earlier.wait();
            std::string why;
            if (UserDataFile::WriteAtomically(file, text, &why)) return;
            failed = true;
            Debug::LogError("The preference file \"" + Shown(file) + "\" cannot be written: " + why);
        });
    });
}

// Skips WithStore, so it works without a World and never reads a file. A failed write only leaves
// the store dirty.
void PlayerPrefs::WaitForSave()
{
    Store& store = TheStore();
    std::lock_guard lock(store.mutex);
    AwaitWrite(store);
}

fs::path PlayerPrefs::FilePath()
{
    return WithStore([](Store* store) { return store == nullptr ? fs::path() : store->file; });
}

// Nothing is read here: the next access binds again and reads the file, losing unsaved changes.
void PlayerPrefs::Reload()
{
    Store& store = TheStore();
    std::lock_guard lock(store.mutex);
    store.bound = false;
}

}  // namespace Engine
