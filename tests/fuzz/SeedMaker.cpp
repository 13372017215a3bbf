// Writes the seeds that only the system's own encoders can make (cipher texts under the
// build's sample keys) into the fuzz corpus folders: `quill_fuzz_seeds <tests/fuzz/corpus>`.
#include "services/config/BuildSettings.h"
#include "services/crypto/EncryptHelper.h"
#include "services/crypto/Encrypt.h"

#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>

using namespace Quillborne::Framework;

namespace {

// Builds sample cipher texts with the same encoders the services use and stores each as one corpus
// file: a leading mode byte, then the text. The mode is a char, so 0 goes out as a NUL byte and
// not as the digit, and binary mode keeps cipher bytes unchanged on every platform.
void Write(const std::filesystem::path& file, char mode, const std::string& text)
{
    std::filesystem::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << mode << text;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::cerr << "usage: quill_fuzz_seeds <corpus folder>\n";
        return 2;
    }
    const std::filesystem::path corpus = argv[1];
    const BuildSettings& settings = BuildSettings::Instance();
    const std::string aesKey = settings.Get("EncryptDefaultKey"), aesIv = settings.Get("EncryptDefaultIV");
    const std::string desKey = settings.Get("DesFieldKey");
    const std::string row = R"({"Id":1,"Key":"hello","Value":"Hello"})";
    // The text is encrypted, decrypted and compared first; if the round trip does not give the row
    // back, the seed holds only its mode byte.
    Write(corpus / "cipher_text" / "aes_text", 0, Encrypt::UnAesStr(Encrypt::AesStr(row, aesKey, aesIv), aesKey, aesIv) == row
                                                       ? Encrypt::AesStr(row, aesKey, aesIv) : std::string());
    Write(corpus / "cipher_text" / "des_hyphenated", 1, Encrypt::Des(row, desKey, desKey));
    Write(corpus / "cipher_text" / "des_base64", 2, Encrypt::DESEnCode(row, desKey));
    Write(corpus / "cipher_text" / "des3_hex", 3, Encrypt::Des3(row, aesKey));
    const auto bytes = Encrypt::AesByte(std::span(reinterpret_cast<const std::uint8_t*>(row.data()), row.size()), aesKey, aesIv);
    Write(corpus / "cipher_text" / "aes_bytes", 4, bytes ? std::string(bytes->begin(), bytes->end()) : std::string());

    const std::string save = R"({"StringData":[{"Key":"name","Value":"Quill"}],"IntData":[{"Key":"level","Value":3}],)"
                             R"("FloatData":[{"Key":"volume","Value":0.5}],"BoolData":[{"Key":"muted","Value":false}]})";
    EncryptHelper& cipher = EncryptHelper::Instance();
    // The scoped key must be alive when AesStr runs below, since that call takes no key of its
    // own.
    const EncryptHelper::ScopedKey scoped(cipher, settings.Get("SaveFileKey"), settings.Get("SaveFileIV"));
    // Mode 1 makes the save file target store these bytes as they are and load them with
    // encryption on (1 % 3 = 1).
    Write(corpus / "save_file" / "encrypted_as_stored", 1, cipher.AesStr(save));
    return 0;
}
