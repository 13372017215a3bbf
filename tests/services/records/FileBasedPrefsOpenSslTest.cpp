// The encrypted save file read back by the openssl command-line tool, with the key and IV
// bytes derived by the AES text rule: the file is plain AES-128-CBC in Base64, nothing more.
#include "services/crypto/Encrypt.h"
#include "services/records/FileBasedPrefs.h"
#include "tests/services/records/RecordsFixture.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <memory>

namespace Quillborne::Framework::Testing {
namespace {

std::string Hex(const Encrypt::Bytes& bytes) { return Encrypt::Bytes2Str(bytes, "{0:x2}"); }

// The command's standard output; none when it fails.
std::optional<std::string> OutputOf(const std::string& command)
{
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(::popen(command.c_str(), "r"), ::pclose);
    if (!pipe) return std::nullopt;
    std::string out;
    char buffer[4096];
    while (const std::size_t got = std::fread(buffer, 1, sizeof buffer, pipe.get())) out.append(buffer, got);
    if (::pclose(pipe.release()) != 0) return std::nullopt;
    return out;
}

using FileBasedPrefsOpenSsl = RecordsTest;

TEST_F(FileBasedPrefsOpenSsl, TheCommandLineToolDecryptsTheSaveFileToTheFourArrays)
{
    // scripts/install-deps.sh installs the tool: without it the cross-check fails, never skips.
    ASSERT_EQ(std::system("command -v openssl >/dev/null 2>&1"), 0) << "openssl is not on PATH (make deps installs it)";

    FileBasedPrefs::SetString("name", "Ann \xE2\x98\x85");
    FileBasedPrefs::SetInt("coins", -42);
    FileBasedPrefs::SetFloat("volume", 0.5f);
    FileBasedPrefs::SetBool("music", true);
    ASSERT_TRUE(FileBasedPrefs::ManualySave());
    ASSERT_TRUE(std::filesystem::exists(EncryptedSaveFile()));

    const std::string key = Hex(Encrypt::FormatByte(SaveFileKey(), TextEncoding::UTF8));
    const std::string iv = Hex(Encrypt::FormatByte(SaveFileIV(), TextEncoding::UTF8));
    ASSERT_EQ(key.size(), 32u);
    ASSERT_EQ(iv.size(), 32u);
    const auto plain = OutputOf("openssl enc -d -aes-128-cbc -K " + key + " -iv " + iv + " -base64 -A -in '" +
                           EncryptedSaveFile().string() + "' 2>/dev/null");
    ASSERT_TRUE(plain.has_value()) << "openssl could not decrypt the save file";

    const nlohmann::ordered_json model = nlohmann::ordered_json::parse(*plain);
    std::vector<std::string> members;
    for (const auto& [name, value] : model.items()) members.push_back(name);
    EXPECT_EQ(members, (std::vector<std::string>{"StringData", "IntData", "FloatData", "BoolData"}));
    EXPECT_EQ(model["StringData"], nlohmann::ordered_json::parse(R"([{"Key":"name","Value":"Ann \u2605"}])"));
    EXPECT_EQ(model["IntData"], nlohmann::ordered_json::parse(R"([{"Key":"coins","Value":-42}])"));
    EXPECT_EQ(model["FloatData"], nlohmann::ordered_json::parse(R"([{"Key":"volume","Value":0.5}])"));
    EXPECT_EQ(model["BoolData"], nlohmann::ordered_json::parse(R"([{"Key":"music","Value":true}])"));
    // Pure ASCII: the non-ASCII character travels as an escape.
    for (char c : *plain) EXPECT_LT(static_cast<unsigned char>(c), 0x80);
}

}  // namespace
}  // namespace Quillborne::Framework::Testing
