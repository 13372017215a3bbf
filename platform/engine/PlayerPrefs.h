// The engine's preference store: ints, floats and texts by name, one entry per name, kept in
// memory and persisted to one file under the current World's data root by Save.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace Engine {

// The store belongs to the current World: it is read from that World's file at the first
// access and read again when another World (or one with another data root) becomes current;
// changes not saved by then are dropped, as an engine that stops drops them. Without a World
// the getters give their defaults and changes are dropped. Thread-safe.
//
// An unreadable file is moved aside as "*.corrupt" (logged) and an empty store begins; when
// it cannot be moved aside it is left alone and Save refuses to write over it.
class PlayerPrefs {
public:
    PlayerPrefs() = delete;

    static constexpr std::string_view FileName = "PlayerPrefs.txt";

    // A setter replaces whatever the name held, of any kind.
    static void SetInt(std::string_view key, int value);
    static void SetFloat(std::string_view key, float value);
    static void SetString(std::string_view key, std::string_view value);

    // The entry's value when the name holds one of that kind, else the default.
    static int GetInt(std::string_view key, int defaultValue = 0);
    static float GetFloat(std::string_view key, float defaultValue = 0.0f);
    static std::string GetString(std::string_view key, std::string_view defaultValue = {});
    // The text entry; none when the name holds no text (an empty text is a text).
    static std::optional<std::string> TryGetString(std::string_view key);

    static bool HasKey(std::string_view key);
    static void DeleteKey(std::string_view key);
    static void DeleteAll();

    // Writes the store atomically (mode 0600) when it changed since it was read or saved.
    // False, logged, when the write fails (the store keeps its changes for the next try) or
    // when there is no World.
    static bool Save();
    // Save on a thread of its own, for callers on a frame: the disk's flush can take longer
    // than many frames. A failure is logged and the changes are kept for the next save. The
    // next Save, read of the file or end of the World waits for the write first, so writes
    // land in the order they were asked for.
    static void SaveInBackground();
    // Returns once no background write runs.
    static void WaitForSave();

    // The store's file for the current World; empty without one.
    static std::filesystem::path FilePath();
    // Drops what is held, so the next access reads the file again (hosts that restart).
    static void Reload();
};

}  // namespace Engine
