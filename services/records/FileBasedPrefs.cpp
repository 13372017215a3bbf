// The save file store: the cached model, the file's path rule, reading with the format found
// in the file, and writes through the atomic JSON serialiser.
#include "services/records/FileBasedPrefs.h"

#include "kernel/log/Log.h"
#include "platform/engine/Debug.h"
#include "platform/engine/PathCheck.h"
#include "platform/engine/UserDataFile.h"
#include "platform/engine/World.h"
#include "services/config/BuildSettings.h"
#include "services/crypto/EncryptHelper.h"
#include "services/files/FilePath.h"
#include "services/json/JsonHelper.h"
#include "services/json/SerializeHelper.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <system_error>

namespace Quillborne::Framework {

namespace {

namespace fs = std::filesystem;

constexpr std::uintmax_t kMaxFileBytes = static_cast<std::uintmax_t>(std::numeric_limits<std::int32_t>::max());

constexpr std::string_view kWrongFormat = "SAVE FILE IN WRONG FORMAT, CREATING NEW SAVE FILE : ";

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

std::string_view Trimmed(std::string_view text)
{
    while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
    return text;
}

// Whether the JSON reader takes back the text the writer makes of the value: a value it
// refused would make the whole file unreadable at the next start. Only the largest
// magnitudes need the round trip.
bool Storable(float value)
{
    if (!std::isfinite(value)) return false;
    if (std::fabs(value) < 1e38f) return true;
    try {
        return JsonHelper::FromJson<float>(JsonHelper::ToJson(value)).has_value();
    } catch (const std::exception&) {
        return false;
    }
}

std::string Shown(const fs::path& path) { return Engine::PathCheck::Printable(path.string()); }

// The file's bytes; on failure none, with the reason.
std::optional<std::string> ReadBytes(const fs::path& path, std::string& failure)
{
    std::error_code error;
    const std::uintmax_t size = fs::file_size(path, error);
    if (error) {
        failure = "The file cannot be read: " + error.message();
        return std::nullopt;
    }
    if (size > kMaxFileBytes) {
        failure = "The file is 2 GiB or larger.";
        return std::nullopt;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        failure = "The file cannot be opened.";
        return std::nullopt;
    }
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) {
        failure = "The file cannot be read.";
        return std::nullopt;
    }
    return bytes;
}

bool IsCipherCharacter(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' || c == '/' || c == '=' ||
           c == '\r' || c == '\n';
}

// Why a text that is neither a JSON object nor Base64 cipher text holds no save data: what it
// is, rather than the cipher's complaint about a text that was never cipher text.
std::string NotSaveData(std::string_view text)
{
    if (text.starts_with("\xEF\xBB\xBF")) return "The file begins with a byte-order mark: a save file is written without one.";
    if (nlohmann::json::accept(text)) return "The file holds JSON that is not an object: it is no save data.";
    return "The file is neither JSON save data nor AES cipher text.";
}

// The model a file's text holds, in whichever form it was written; none with the reason.
std::optional<FileBasedPrefsSaveFileModel> Decoded(std::string_view stored, std::string& failure)
{
    const std::string_view text = Trimmed(stored);
    if (text.empty()) {
        failure.clear();  // an empty file has no failure of its own to report
        return std::nullopt;
    }
    // Written by this store, a file is a JSON object or the Base64 of its cipher text.
    if (text.front() != '{' && !std::all_of(text.begin(), text.end(), IsCipherCharacter)) {
        failure = NotSaveData(text);
        return std::nullopt;
    }
    try {
        std::optional<FileBasedPrefsSaveFileModel> model;
        if (text.front() == '{') {
            model = JsonHelper::FromJson<FileBasedPrefsSaveFileModel>(text);
        } else {
            const BuildSettings& settings = BuildSettings::Instance();
            EncryptHelper& cipher = EncryptHelper::Instance();
            const EncryptHelper::ScopedKey scoped(cipher, settings.Get("SaveFileKey"), settings.Get("SaveFileIV"));
            model = JsonHelper::FromJson<FileBasedPrefsSaveFileModel>(cipher.UnAesStr(text));
        }
        if (!model) failure = "The file holds no save data.";
        return model;
    } catch (const std::exception& error) {
        failure = error.what();
        return std::nullopt;
    }
}

}  // namespace

// ---- Path and file ----

const std::string& FileBasedPrefs::DataFilePath()
{
    if (!m_savedFileName.empty()) return m_savedFileName;
    std::string folder;
    try {
        folder = FilePath::PersistentDataPath4Recorder();
    } catch (const std::exception& error) {
        // Once per store: every use of a store without a folder comes here.
        if (!s_noFolderLogged) Log::Error(Log::Format("The save file has no folder: {0}", std::string(error.what())));
        s_noFolderLogged = true;
        return m_savedFileName;  // still empty: the next use asks again
    }
    m_savedFileName = folder + (s_isEncrypt ? std::to_string(EncryptedFileNameHash()) : std::string(PlainFileName));
    return m_savedFileName;
}

bool FileBasedPrefs::DoesSaveFileExist()
{
    std::error_code error;
    return fs::symlink_status(DataFilePath(), error).type() != fs::file_type::not_found;
}

bool FileBasedPrefs::CreateNewSaveFile() { return Write(FileBasedPrefsSaveFileModel()); }

void FileBasedPrefs::CheckSaveFileExists()
{
    if (!DoesSaveFileExist()) CreateNewSaveFile();
}

bool FileBasedPrefs::Write(const FileBasedPrefsSaveFileModel& model)
{
    const std::string& path = DataFilePath();
    if (path.empty()) {
        Log::Error("The settings cannot be saved: there is no data folder.");
        return false;
    }
    if (s_keepFile) {
        Log::Error(Log::Format("The save file \"{0}\" is not written over: it could not be read or moved aside.", Shown(path)));
        return false;
    }
    // Every save writes every entry: the text and the cipher text go through buffers kept from
    // the last save instead of being built afresh.
    s_text.clear();
    try {
        model.AppendJson(s_text);
    } catch (const std::exception&) {
        // A float with no JSON form (one an overwrite brought in), or no memory: the JSON
        // helper's own pass reports it.
        return SerializeHelper::SerializeJson(fs::path(path), model, s_isEncrypt);
    }
    return SerializeHelper::SerializeJsonText(fs::path(path), s_text, s_isEncrypt, s_cipherText);
}

void FileBasedPrefs::ReadSaveFile()
{
    const std::string& path = DataFilePath();
    if (path.empty()) {
        // Held in memory only; dropped once a folder exists, so it never replaces a real file.
        s_detached = true;
        _latestData.emplace();
        return;
    }
    if (!DoesSaveFileExist()) {
        CreateNewSaveFile();
        _latestData.emplace();
        return;
    }

    Engine::UserDataFile::RemoveStaleTemporaries(path);
    std::error_code error;
    if (fs::is_directory(path, error)) {
        // Not a damaged file: somebody's folder, neither moved nor written over.
        s_keepFile = true;
        Log::Error(Log::Format("The save file's path \"{0}\" is a folder: it is left alone, and the settings are kept in "
                               "memory only.",
                               Shown(path)));
        _latestData.emplace();
        return;
    }
    std::string failure;
    std::optional<std::string> bytes = ReadBytes(path, failure);
    std::optional<FileBasedPrefsSaveFileModel> model = bytes ? Decoded(*bytes, failure) : std::nullopt;
    if (model) {
        _latestData = std::move(model);
        return;
    }

    Engine::Debug::LogException(std::string(kWrongFormat) + failure);
    std::string why;
    if (const auto aside = Engine::UserDataFile::MoveAside(path, &why)) {
        Log::Error(Log::Format("The unreadable save file was kept as \"{0}\".", Shown(*aside)));
        CreateNewSaveFile();
    } else {
        s_keepFile = true;
        Log::Error(Log::Format("The unreadable save file cannot be moved aside ({0}); it is left as it is and not written over.", why));
    }
    _latestData.emplace();
}

FileBasedPrefsSaveFileModel& FileBasedPrefs::Cache()
{
    if (_latestData && !s_detached) return *_latestData;
    if (_latestData) {
        if (Engine::World::Current() == nullptr || DataFilePath().empty()) return *_latestData;
        Log::Error("The save file's folder exists now: settings held in memory until then are dropped for the file's.");
        _latestData.reset();
        s_detached = false;
    }
    ReadSaveFile();
    return *_latestData;
}

// ---- Typed reads and writes ----

template <typename V>
auto FileBasedPrefs::GetDataFromSaveFile(std::string_view key, const V& defaultValue)
{
    return Cache().GetValueFromKey(key, defaultValue);
}

template <typename V>
void FileBasedPrefs::AddDataToSaveFile(std::string_view key, const V& value)
{
    Cache().UpdateOrAddData(key, value);
}

bool FileBasedPrefs::Load()
{
    Cache();
    return _latestData.has_value();
}

std::string FileBasedPrefs::GetString(std::string_view key, std::string_view defaultValue)
{
    return GetDataFromSaveFile(key, defaultValue);
}

std::optional<std::string> FileBasedPrefs::GetString(std::string_view, std::nullopt_t)
{
    Cache();
    return std::nullopt;
}

std::optional<std::string> FileBasedPrefs::GetString(std::string_view key, std::nullptr_t) { return GetString(key, std::nullopt); }

int FileBasedPrefs::GetInt(std::string_view key, int defaultValue) { return GetDataFromSaveFile(key, defaultValue); }
float FileBasedPrefs::GetFloat(std::string_view key, float defaultValue) { return GetDataFromSaveFile(key, defaultValue); }
bool FileBasedPrefs::GetBool(std::string_view key, bool defaultValue) { return GetDataFromSaveFile(key, defaultValue); }

void FileBasedPrefs::SetString(std::string_view key, NullableText value)
{
    Cache();
    if (value.HasValue()) AddDataToSaveFile(key, *value.Get());
}

void FileBasedPrefs::SetInt(std::string_view key, int value) { AddDataToSaveFile(key, value); }

void FileBasedPrefs::SetFloat(std::string_view key, float value)
{
    if (!Storable(value)) {
        Cache();
        Log::Error("A float setting must be a finite number that its JSON text reads back as: the value is not stored.");
        return;
    }
    AddDataToSaveFile(key, value);
}

void FileBasedPrefs::SetBool(std::string_view key, bool value) { AddDataToSaveFile(key, value); }

bool FileBasedPrefs::HasKey(std::string_view key) { return Cache().HasKey(key); }
bool FileBasedPrefs::HasKeyForString(std::string_view key) { return Cache().HasKeyFor<std::string>(key); }
bool FileBasedPrefs::HasKeyForInt(std::string_view key) { return Cache().HasKeyFor<int>(key); }
bool FileBasedPrefs::HasKeyForFloat(std::string_view key) { return Cache().HasKeyFor<float>(key); }
bool FileBasedPrefs::HasKeyForBool(std::string_view key) { return Cache().HasKeyFor<bool>(key); }

void FileBasedPrefs::DeleteKey(std::string_view key) { Cache().DeleteKey(key); }
void FileBasedPrefs::DeleteString(std::string_view key) { Cache().DeleteString(key); }
void FileBasedPrefs::DeleteInt(std::string_view key) { Cache().DeleteInt(key); }
void FileBasedPrefs::DeleteFloat(std::string_view key) { Cache().DeleteFloat(key); }
void FileBasedPrefs::DeleteBool(std::string_view key) { Cache().DeleteBool(key); }

// ---- Whole-file operations ----

bool FileBasedPrefs::DeleteAll()
{
    Cache();
    const bool written = !s_detached && CreateNewSaveFile();
    _latestData.emplace();
    return written;
}

bool FileBasedPrefs::SaveSaveFile() { return Write(*_latestData); }

bool FileBasedPrefs::ManualySave()
{
    Cache();
    if (s_detached) {
        Log::Error("The settings cannot be saved: there is no data folder.");
        return false;
    }
    return SaveSaveFile();
}

const FileBasedPrefsSaveFileModel& FileBasedPrefs::GetSaveFile() { return Cache(); }

std::string FileBasedPrefs::GetSaveFilePath() { return DataFilePath(); }

std::string FileBasedPrefs::GetSaveFileAsJson()
{
    const std::string& path = DataFilePath();
    if (path.empty()) return {};
    CheckSaveFileExists();
    std::string failure;
    std::optional<std::string> bytes = ReadBytes(path, failure);
    if (!bytes) {
        Log::Error(Utility::Text::Format("The save file \"{0}\" cannot be read: {1}", Shown(path), failure));
        return {};
    }
    return std::move(*bytes);
}

bool FileBasedPrefs::OverwriteLocalSaveFile(const FileBasedPrefsSaveFileModel& data)
{
    // A failed write keeps the cache: the file still holds what the cache was read from.
    if (!Write(data)) return false;
    _latestData.reset();
    s_detached = false;
    return true;
}

void FileBasedPrefs::Reset()
{
    s_isEncrypt = true;
    _latestData.reset();
    m_savedFileName.clear();
    s_detached = false;
    s_keepFile = false;
    s_noFolderLogged = false;
    std::string().swap(s_text);
    std::string().swap(s_cipherText);
}

}  // namespace Quillborne::Framework
