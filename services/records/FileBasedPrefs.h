// The save file: typed key-value settings in one JSON file under "Cache/", optionally
// AES-encrypted with the build's save-file key pair. The file is read once into a cached model;
// setters change only the cache, which reaches the file when a save is asked for.
#pragma once

#include "services/crypto/NullableText.h"
#include "services/records/FileBasedPrefsSaveFileModel.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace Quillborne::Framework {

// Main thread only.
//
// The file's path is fixed at the first use, from IsEncrypt at that moment (the hashed name
// when encrypting, "QUILLBORNE_FileBasedPrefs" otherwise). IsEncrypt decides how later saves
// are written; reading goes by what the file holds, not by the flag: a text that starts with
// "{" is read as plain JSON, any other as cipher text. So a file written while the flag had
// one value is read after it changed (in this run or the next) and takes the current form at
// the next save, instead of being taken for a damaged file.
//
// Writes are atomic (mode 0600); a failed write leaves the previous file and the cache as
// they were and is reported by the result. A file that cannot be read (empty, not JSON, not
// AES text under the key pair, unopenable) is moved aside as "*.corrupt" before a new store
// starts; when it cannot be moved aside nothing is written over it for the rest of the run.
// A folder at the file's path is reported and left alone, and never written over either.
// Temporary files that writes cut off by a kill left beside the file go at the next read or
// write.
class FileBasedPrefs {
public:
    FileBasedPrefs() = delete;

    static constexpr std::string_view PlainFileName = "QUILLBORNE_FileBasedPrefs";

    // The 32-bit two-lane hash of a text's UTF-16 units that names the encrypted file.
    static constexpr std::int32_t StableHash(std::u16string_view text)
    {
        std::uint32_t h1 = 5381, h2 = 5381;
        for (std::size_t i = 0; i < text.size() && text[i] != 0; i += 2) {
            h1 = (h1 * 33) ^ text[i];
            if (i + 1 >= text.size() || text[i + 1] == 0) break;
            h2 = (h2 * 33) ^ text[i + 1];
        }
        return static_cast<std::int32_t>(h1 + h2 * 0x5D588B65u);
    }
    static constexpr std::int32_t EncryptedFileNameHash() { return StableHash(u"QUILLBORNE_FileBasedPrefs"); }

    static bool IsEncrypt() { return s_isEncrypt; }
    static void SetIsEncrypt(bool encrypt) { s_isEncrypt = encrypt; }

    // Obtains the model; true when one is cached afterwards.
    static bool Load();

    static std::string GetString(std::string_view key, std::string_view defaultValue);
    // A missing default gives none without a search.
    static std::optional<std::string> GetString(std::string_view key, std::nullopt_t);
    static std::optional<std::string> GetString(std::string_view key, std::nullptr_t);
    static int GetInt(std::string_view key, int defaultValue);
    static float GetFloat(std::string_view key, float defaultValue);
    static bool GetBool(std::string_view key, bool defaultValue);

    // Cache only. A missing text stores nothing and leaves a stored one as it is. A NaN or
    // infinite float has no JSON form and would make every later save fail, and one whose
    // JSON text the reader refuses would make the file unreadable: such a value is refused
    // (logged) and the stored one kept.
    static void SetString(std::string_view key, NullableText value);
    static void SetInt(std::string_view key, int value);
    static void SetFloat(std::string_view key, float value);
    static void SetBool(std::string_view key, bool value);

    // Any of the four arrays, or the one named.
    static bool HasKey(std::string_view key);
    static bool HasKeyForString(std::string_view key);
    static bool HasKeyForInt(std::string_view key);
    static bool HasKeyForFloat(std::string_view key);
    static bool HasKeyForBool(std::string_view key);

    // Cache only: all four arrays, or the one named.
    static void DeleteKey(std::string_view key);
    static void DeleteString(std::string_view key);
    static void DeleteInt(std::string_view key);
    static void DeleteFloat(std::string_view key);
    static void DeleteBool(std::string_view key);

    // Writes a new empty model to the file at once, then caches another. False when the
    // write failed (the cache is emptied all the same).
    static bool DeleteAll();
    // Writes the cached model to the file; false (logged) when that failed.
    static bool ManualySave();

    // The cached model, read from the file on first use. Valid until the next change.
    static const FileBasedPrefsSaveFileModel& GetSaveFile();
    // The save file's full path; empty while there is no data folder.
    static std::string GetSaveFilePath();
    // Creates the file when missing, then its whole text as stored (cipher text when
    // encrypted); empty when it cannot be read (logged).
    static std::string GetSaveFileAsJson();
    // Writes `data` as a save does and drops the cache, so the next access reads the file.
    static bool OverwriteLocalSaveFile(const FileBasedPrefsSaveFileModel& data);

    // Forgets the path, the cache and the flag (IsEncrypt true again), as a new process
    // would start: for hosts that move the data root, and tests.
    static void Reset();

private:
    template <typename V>
    static auto GetDataFromSaveFile(std::string_view key, const V& defaultValue);
    template <typename V>
    static void AddDataToSaveFile(std::string_view key, const V& value);
    static bool SaveSaveFile();
    static void CheckSaveFileExists();
    static bool DoesSaveFileExist();
    static bool CreateNewSaveFile();
    static const std::string& DataFilePath();

    static FileBasedPrefsSaveFileModel& Cache();
    static void ReadSaveFile();
    static bool Write(const FileBasedPrefsSaveFileModel& model);

    static inline bool s_isEncrypt = true;
    static inline std::optional<FileBasedPrefsSaveFileModel> _latestData;
    static inline std::string m_savedFileName;
    // The model is held without a file: there was no data folder when it was needed.
    static inline bool s_detached = false;
    // An unreadable file could not be moved aside, or the path is a folder: it is never written over.
    static inline bool s_keepFile = false;
    // "has no folder" was logged for this store.
    static inline bool s_noFolderLogged = false;
    // The last write's JSON text and cipher text, kept for their capacity.
    static inline std::string s_text;
    static inline std::string s_cipherText;
};

}  // namespace Quillborne::Framework
