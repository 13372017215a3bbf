// The save file read at start, in both modes: the first byte chooses a plain file, a file of
// cipher text as stored, or the rest encrypted under the save-file key pair (so the JSON behind
// the cipher is explored too); the file is then loaded by the store as at a fresh start, and
// the model's own JSON text must be the JSON helper's, byte for byte.
#include "services/config/BuildSettings.h"
#include "services/crypto/EncryptHelper.h"
#include "services/json/JsonHelper.h"
#include "services/records/FileBasedPrefs.h"
#include "tests/fuzz/FuzzWorld.h"

#include <cstdlib>
#include <exception>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <system_error>

using namespace Quillborne::Framework;

namespace {

std::string Encrypted(std::string_view plain)
{
    const BuildSettings& settings = BuildSettings::Instance();
    EncryptHelper& cipher = EncryptHelper::Instance();
    const EncryptHelper::ScopedKey scoped(cipher, settings.Get("SaveFileKey"), settings.Get("SaveFileIV"));
    return cipher.AesStr(std::string(plain));
}

void Place(const std::filesystem::path& path, std::string_view bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0) return 0;
    (void)Quillborne::Fuzz::FuzzWorld();
    const int mode = data[0] % 3;
    const std::string_view body = Quillborne::Fuzz::AsText(data + 1, size - 1);

    FileBasedPrefs::Reset();
    FileBasedPrefs::SetIsEncrypt(mode != 0);
    const std::filesystem::path path = FileBasedPrefs::GetSaveFilePath();
    if (path.empty()) std::abort();
    Place(path, mode == 2 ? Encrypted(body) : std::string(body));

    const FileBasedPrefsSaveFileModel& model = FileBasedPrefs::GetSaveFile();
    for (const auto& item : model.StringData()) (void)FileBasedPrefs::GetString(item.Key, std::nullopt);
    for (const auto& item : model.IntData()) (void)FileBasedPrefs::GetInt(item.Key, 0);
    for (const auto& item : model.FloatData()) (void)FileBasedPrefs::GetFloat(item.Key, 0);
    for (const auto& item : model.BoolData()) (void)FileBasedPrefs::GetBool(item.Key, false);

    std::optional<std::string> helper, own(std::in_place);
    try {
        helper = JsonHelper::ToJson(model);
    } catch (const std::exception&) {
    }
    try {
        model.AppendJson(*own);
    } catch (const std::exception&) {
        own.reset();
    }
    if (own != helper) std::abort();

    // The next input starts from an empty folder: no save file, no files moved aside.
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(path.parent_path(), error))
        std::filesystem::remove_all(entry.path(), error);
    FileBasedPrefs::Reset();
    return 0;
}
