// Helpers for the bundle, asset and scene tests: an engine fixture with a bundle folder, small
// real PNG and WAV files, raw zip archives for broken bundles, and a registered probe component.
#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/assets/AssetBundleWriter.h"
#include "platform/engine/assets/ComponentRegistry.h"
#include "tests/support/EngineFixture.h"

#include <nlohmann/json.hpp>
#include <zip.h>
#include <zlib.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

namespace BundleTestKit {

namespace fs = std::filesystem;

// Most significant byte first, as PNG stores its numbers: 640 (0x280) gives 00 00 02 80.
inline std::string BigEndian(std::uint32_t value)
{
    return {static_cast<char>(value >> 24), static_cast<char>(value >> 16), static_cast<char>(value >> 8),
            static_cast<char>(value)};
}

// Least significant byte first, as WAV stores its numbers: LittleEndian(8000, 4) gives 40 1F 00
// 00. Bits above the asked width are dropped. Ask for at most 4 bytes, as shifting a 32-bit value
// by 32 or more is undefined.
inline std::string LittleEndian(std::uint32_t value, int bytes)
{
    std::string out;
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>(value >> (8 * i)));
    return out;
}

// A PNG chunk is length, type, data and CRC. The length counts the data alone while the CRC covers
// type and data, which is why the two are joined first.
inline std::string Chunk(const std::string& type, const std::string& data)
{
    std::string typed = type + data;
    const auto crc = static_cast<std::uint32_t>(
        crc32(0L, reinterpret_cast<const Bytef*>(typed.data()), static_cast<uInt>(typed.size())));
    return BigEndian(static_cast<std::uint32_t>(data.size())) + typed + BigEndian(crc);
}

// A PNG with a real header (RGBA, 8 bits) and an empty image stream.
inline std::string Png(std::uint32_t width, std::uint32_t height, char depth = 8, char colourType = 6)
{
    // 4 + 4 + 5 = 13 bytes. The braces make a string of five characters, zeros included; the zeros
    // are the compression, filter and interlace methods.
    const std::string ihdr = BigEndian(width) + BigEndian(height) + std::string{depth, colourType, 0, 0, 0};
    return std::string("\x89PNG\r\n\x1a\n", 8) + Chunk("IHDR", ihdr) + Chunk("IDAT", "") + Chunk("IEND", "");
}

// The defaults are 16-bit mono PCM at 8000 Hz, so Wav({}, 4000) lasts half a second.
struct WavFormat {
    int tag = 1;
    int channels = 1;
    std::uint32_t rate = 8000;
    int bits = 16;
};

// A WAV of `frames` silent sample frames.
inline std::string Wav(const WavFormat& f, std::uint32_t frames)
{
    // Bytes in one frame across the channels: 2 channels of 16 bits give 4. The byte rate, frame
    // size and data length follow from it and so agree with each other; zero channels give 0 and
    // an empty "data" chunk.
    const std::uint32_t block = static_cast<std::uint32_t>(f.channels * f.bits / 8);
    std::string fmt = LittleEndian(static_cast<std::uint32_t>(f.tag), 2) + LittleEndian(static_cast<std::uint32_t>(f.channels), 2) +
                      LittleEndian(f.rate, 4) + LittleEndian(f.rate * block, 4) + LittleEndian(block, 2) +
                      LittleEndian(static_cast<std::uint32_t>(f.bits), 2);
    const std::string data(frames * block, '\0');
    std::string body = "WAVE";
    body += "fmt " + LittleEndian(static_cast<std::uint32_t>(fmt.size()), 4) + fmt;
    body += "data" + LittleEndian(static_cast<std::uint32_t>(data.size()), 4) + data;
    return "RIFF" + LittleEndian(static_cast<std::uint32_t>(body.size()), 4) + body;
}

// A file that cannot be opened reads as an empty string.
inline std::string ReadAll(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void WriteAll(const fs::path& file, const std::string& content)
{
    fs::create_directories(file.parent_path());
    // The temporary stream closes at the end of this statement, so the file is complete on return.
    std::ofstream(file, std::ios::binary | std::ios::trunc) << content;
}

// A zip with exactly these entries (stored, not compressed, so a test can find and spoil them).
inline void WriteZip(const fs::path& file, const std::vector<std::pair<std::string, std::string>>& entries)
{
    fs::create_directories(file.parent_path());
    int code = 0;
    zip_t* archive = zip_open(file.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    // A failed ASSERT leaves only this function; the calling test goes on.
    ASSERT_NE(archive, nullptr);
    for (const auto& [name, content] : entries) {
        // libzip does not copy the buffer and reads it in zip_close, so the entries must stay
        // alive and unchanged until then. The 0 tells it not to free them.
        zip_source_t* source = zip_source_buffer(archive, content.data(), content.size(), 0);
        const zip_int64_t index = zip_file_add(archive, name.c_str(), source, ZIP_FL_ENC_UTF_8);
        ASSERT_GE(index, 0) << name;
        zip_set_file_compression(archive, static_cast<zip_uint64_t>(index), ZIP_CM_STORE, 0);
    }
    ASSERT_EQ(zip_close(archive), 0);
}

// Nothing is checked, so a test can build a bad index as well. The braces become a JSON object
// because each inner pair starts with a string.
inline std::string Index(const nlohmann::json& assets, const nlohmann::json& scenes = nlohmann::json::array())
{
    return nlohmann::json{{"assets", assets}, {"scenes", scenes}}.dump();
}

// Notes what it saw when it woke, into a journal the fixture clears.
class Probe : public Engine::Component {
public:
    // One journal serves the whole process, so lines of an earlier test would remain without the
    // clearing in BundleTest::SetUp.
    static std::vector<std::string>& Journal()
    {
        static std::vector<std::string> journal;
        return journal;
    }

    void ApplyFields(const nlohmann::json& fields)
    {
        // Stored before the throw, so a probe that refuses its fields has its label already.
        label = fields.value("label", "");
        if (fields.value("throw", false)) throw std::runtime_error("bad fields");
    }

    std::string label;

protected:
    void Awake() override
    {
        // Records the order of building: the label shows only if the fields were applied before
        // waking, and the count only if the children were attached by then.
        Journal().push_back("Awake " + sceneObject().name() + " label=" + label +
                            " children=" + std::to_string(sceneObject().ChildCount()));
    }
    void Start() override { Journal().push_back("Start " + sceneObject().name()); }
    void Update() override { Journal().push_back("Update " + sceneObject().name()); }
    void OnDestroy() override { Journal().push_back("OnDestroy " + sceneObject().name()); }
};

// Takes no fields.
class Plain : public Engine::Component {};

inline constexpr const char* ProbeName = "Tests.Assets.Probe";
inline constexpr const char* PlainName = "Tests.Assets.Plain";

class BundleTest : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        // Test scenes name their component types by these strings, so both are registered before a
        // test body builds any content.
        Engine::ComponentRegistry::Register<Probe>(ProbeName);
        Engine::ComponentRegistry::Register<Plain>(PlainName);
        Probe::Journal().clear();
    }

    fs::path BundlePath(const std::string& name) const { return dataRoot() / "bundles" / name; }

    fs::path Write(const std::string& name, const Engine::AssetBundleWriter& writer) const
    {
        const fs::path file = BundlePath(name);
        // EXPECT, because ASSERT needs a function that returns void. The path is returned even
        // when writing failed.
        EXPECT_TRUE(writer.Write(file)) << writer.lastError();
        return file;
    }

    static std::vector<std::string>& Journal() { return Probe::Journal(); }

    int Errors() const { return CountLogged(Engine::LogType::Error); }

    // Looks through messages of any log type, not errors alone.
    bool LoggedContaining(const std::string& part) const
    {
        for (const auto& line : Logged())
            if (line.text.find(part) != std::string::npos) return true;
        return false;
    }
};

}  // namespace BundleTestKit
