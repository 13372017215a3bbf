/*
 * Feeds bytes built in memory to the PNG, WAV, JSON and scene-tree readers and checks both what
 * they return and how they refuse. The inputs come from the BundleTestKit builders, and a damaged
 * file is mostly a sound one with a few bytes replaced at a known offset, so that a single check
 * has to catch it. The refusal tables pair an input with words that the error must contain, so
 * they depend on the wording of the messages and on which check runs first. No world and no disk
 * file take part.
 */
#include "platform/engine/assets/AssetDecoder.h"
#include "platform/engine/assets/AudioClip.h"
#include "platform/engine/assets/SceneObjectTemplate.h"
#include "platform/engine/assets/Texture2D.h"

#include "tests/platform/engine/assets/BundleTestKit.h"

#include <gtest/gtest.h>

namespace {

using namespace BundleTestKit;
using Engine::AssetDecoder;
using Engine::AssetType;

// Png writes an empty IDAT chunk, so the size can only have come from IHDR: the pixels are not
// needed to load a texture here.
TEST(Texture2DFromPng, TheSizeComesFromTheHeader)
{
    std::string error;
    const auto texture = Engine::Texture2D::FromPng("Icon", Png(640, 48), error);
    ASSERT_TRUE(texture) << error;
    EXPECT_EQ(texture->width(), 640);
    EXPECT_EQ(texture->height(), 48);
    EXPECT_EQ(texture->name(), "Icon");
    EXPECT_EQ(texture->type(), AssetType::Texture);
    // One-bit grey and four-bit palette are legal PNG pairs of depth and colour type. A check that
    // took only whole-byte depths would fail on these two.
    EXPECT_TRUE(Engine::Texture2D::FromPng("Grey", Png(1, 1, 1, 0), error)) << "one-bit grey";
    EXPECT_TRUE(Engine::Texture2D::FromPng("Palette", Png(3, 2, 4, 3), error));
}

TEST(Texture2DFromPng, AnythingButASoundPngHeaderIsRefused)
{
    // The signature fills bytes 0 to 7, the IHDR length and type 8 to 15, its 13 data bytes 16 to
    // 28 and the CRC 29 to 32. Flipping a bit of byte 30 spoils the stored CRC and leaves size and
    // format valid.
    std::string spoiledCrc = Png(4, 4);
    spoiledCrc[30] ^= 0x01;
    // The cuts at 8 and 20 bytes stop right after the signature and right after the width. The
    // IDAT row has the 13-byte length of an IHDR, so only its type is wrong. A width of 0x80000000
    // is one above the 2^31 - 1 that PNG allows. The last three rows give a palette 16 bits, give
    // RGBA 4 bits, and use colour type 5, which PNG does not define.
    const std::pair<std::string, const char*> cases[] = {
        {"", "not a PNG"},
        {"GIF89a....", "not a PNG"},
        {Png(4, 4).substr(0, 8), "ends inside its header"},
        {Png(4, 4).substr(0, 20), "ends inside its header"},
        {std::string("\x89PNG\r\n\x1a\n", 8) + Chunk("IDAT", std::string(13, 'x')), "IHDR"},
        {spoiledCrc, "CRC"},
        {Png(0, 4), "invalid size"},
        {Png(4, 0), "invalid size"},
        {Png(0x80000000u, 4), "invalid size"},
        {Png(4, 4, 16, 3), "pixel format"},
        {Png(4, 4, 4, 6), "pixel format"},
        {Png(4, 4, 8, 5), "pixel format"},
    };
    for (const auto& [bytes, reason] : cases) {
        // A fresh string for each row, so that words left by an earlier refusal cannot satisfy a
        // later one.
        std::string error;
        EXPECT_FALSE(Engine::Texture2D::FromPng("x", bytes, error)) << reason;
        EXPECT_NE(error.find(reason), std::string::npos) << error;
    }
}

TEST(AudioClipFromWav, TheFormatAndLengthComeFromTheHeader)
{
    std::string error;
    // Two channels of 16 bits make a 4-byte frame, so the 16000 data bytes hold 4000 frames, and
    // 4000 / 8000 Hz is 0.5 s. samples() counts frames, not the 8000 single values.
    const auto clip = Engine::AudioClip::FromWav("Click", Wav({1, 2, 8000, 16}, 4000), error);
    ASSERT_TRUE(clip) << error;
    EXPECT_EQ(clip->channels(), 2);
    EXPECT_EQ(clip->frequency(), 8000);
    EXPECT_EQ(clip->samples(), 4000);
    EXPECT_FLOAT_EQ(clip->length(), 0.5f);

    // Tag 3 marks float data: 88200 frames at 44100 Hz last 2 s.
    const auto floats = Engine::AudioClip::FromWav("F", Wav({3, 1, 44100, 32}, 44100 * 2), error);
    ASSERT_TRUE(floats) << error;
    EXPECT_FLOAT_EQ(floats->length(), 2.0f);
}

TEST(AudioClipFromWav, OtherChunksArePassedOverWithTheirPadding)
{
    std::string wav = Wav({1, 1, 8000, 8}, 80);
    // An odd-sized "LIST" chunk (padded to even) between "fmt " and "data".
    const std::string list = "LIST" + LittleEndian(3, 4) + "abc" + std::string(1, '\0');
    // The RIFF id, size and "WAVE" take 12 bytes, the "fmt " header 8 and its body 16, so "data"
    // begins at offset 36. The inserted chunk declares 3 bytes but fills 4; a reader that skipped
    // only 3 would look for the next chunk one byte early.
    wav.insert(12 + 8 + 16, list);
    // The RIFF size leaves out the 8 bytes of its own id and size. It has to grow by the 12
    // inserted bytes, or the end of the samples would lie outside the declared size.
    wav.replace(4, 4, LittleEndian(static_cast<std::uint32_t>(wav.size() - 8), 4));
    std::string error;
    const auto clip = Engine::AudioClip::FromWav("L", wav, error);
    ASSERT_TRUE(clip) << error;
    EXPECT_EQ(clip->samples(), 80);
}

// 0xFFFE in the first field marks the extensible form, and the tag that counts opens the 16-byte
// sub-format, here 1 followed by 14 filler bytes. The clip loads with that filler, so the rest of
// the sub-format is not compared with the standard one. 800 data bytes at 2 bytes a frame give 400
// samples.
TEST(AudioClipFromWav, TheExtensibleFormNamesItsRealFormat)
{
    // A 40-byte "fmt " chunk whose sub-format starts with the PCM tag.
    const std::string fmt = LittleEndian(0xFFFE, 2) + LittleEndian(1, 2) + LittleEndian(8000, 4) + LittleEndian(16000, 4) +
                            LittleEndian(2, 2) + LittleEndian(16, 2) + LittleEndian(22, 2) + LittleEndian(16, 2) +
                            LittleEndian(4, 4) + LittleEndian(1, 2) + std::string(14, '\x01');
    const std::string data(800, '\0');
    const std::string body = "WAVEfmt " + LittleEndian(40, 4) + fmt + "data" + LittleEndian(800, 4) + data;
    std::string error;
    const auto clip = Engine::AudioClip::FromWav("E", "RIFF" + LittleEndian(static_cast<std::uint32_t>(body.size()), 4) + body, error);
    ASSERT_TRUE(clip) << error;
    EXPECT_EQ(clip->samples(), 400);
}

TEST(AudioClipFromWav, BadHeadersAreRefused)
{
    // The sound file is 244 bytes, a 44-byte header and 200 of data, with a RIFF size of 236. The
    // edits below rely on fixed offsets: 4 for the RIFF size, 28 for the byte rate, 32 for the
    // frame size and 40 for the data size.
    const std::string good = Wav({1, 1, 8000, 16}, 100);
    std::string shortRiff = good;
    // Promises 244 bytes after the size field, where 236 follow.
    shortRiff.replace(4, 4, LittleEndian(static_cast<std::uint32_t>(good.size()), 4));
    std::string dataTooLong = good;
    dataTooLong.replace(40, 4, LittleEndian(100000, 4));
    std::string badAlign = good;
    // One 16-bit channel needs 2-byte frames and 8000 * 2 = 16000 bytes a second, so the 3 here
    // and the 1 below contradict the other fields.
    badAlign.replace(32, 2, LittleEndian(3, 2));
    std::string badRate = good;
    badRate.replace(28, 4, LittleEndian(1, 4));
    const std::string noData = good.substr(0, 36);
    std::string noDataRiff = noData;
    // 28 is 36 - 8, the true size of the cut file. With the old 236 the RIFF size check would
    // refuse it first, and the missing "data" chunk would not be what is tested.
    noDataRiff.replace(4, 4, LittleEndian(28, 4));
    const std::pair<std::string, const char*> cases[] = {
        {"", "not a RIFF/WAVE"},
        {"RIFX" + good.substr(4), "not a RIFF/WAVE"},
        {good.substr(0, 60), "shorter than its RIFF header"},
        {shortRiff, "shorter than its RIFF header"},
        {dataTooLong, "runs past the end"},
        {badAlign, "disagrees"},
        {badRate, "disagrees"},
        {noDataRiff, "lacks"},
        {Wav({2, 1, 8000, 16}, 10), "neither PCM nor float"},
        {Wav({1, 1, 8000, 12}, 10), "unsupported PCM"},
        {Wav({3, 1, 8000, 16}, 10), "unsupported float"},
        {Wav({1, 0, 8000, 16}, 10), "no channels"},
        {Wav({1, 1, 0, 16}, 10), "no channels or no sample rate"},
    };
    for (const auto& [bytes, reason] : cases) {
        std::string error;
        EXPECT_FALSE(Engine::AudioClip::FromWav("x", bytes, error)) << reason;
        EXPECT_NE(error.find(reason), std::string::npos) << reason << " -> " << error;
    }
}

// Both chunks are well formed and only their order is wrong. The format tells how many bytes make
// a frame, so data met first cannot be measured.
TEST(AudioClipFromWav, DataBeforeItsFormatIsRefused)
{
    const std::string body = "WAVEdata" + LittleEndian(4, 4) + std::string(4, '\0') + "fmt " + LittleEndian(16, 4) +
                             LittleEndian(1, 2) + LittleEndian(1, 2) + LittleEndian(8000, 4) + LittleEndian(16000, 4) +
                             LittleEndian(2, 2) + LittleEndian(16, 2);
    std::string error;
    EXPECT_FALSE(Engine::AudioClip::FromWav("x", "RIFF" + LittleEndian(static_cast<std::uint32_t>(body.size()), 4) + body, error));
    EXPECT_NE(error.find("before"), std::string::npos) << error;
}

TEST(AssetDecoder, EachTypeReadsItsOwnContent)
{
    // The explicit length of 3 keeps the NUL and the "b"; made from the bare literal, the string
    // would end after "a".
    auto text = AssetDecoder::Decode(AssetType::Text, "T", std::string("a\0b", 3));
    ASSERT_TRUE(text.asset);
    EXPECT_EQ(std::static_pointer_cast<Engine::TextAsset>(text.asset)->bytes(), std::string("a\0b", 3));

    auto config = AssetDecoder::Decode(AssetType::Config, "C", R"({"m_versionCode": 7})");
    ASSERT_TRUE(config.asset);
    EXPECT_EQ(std::static_pointer_cast<Engine::ConfigAsset>(config.asset)->document()["m_versionCode"], 7);

    // The text is neither JSON nor a PNG nor a WAV, so one input serves all four types.
    for (const AssetType type : {AssetType::Config, AssetType::SceneObjectTemplate, AssetType::Texture, AssetType::AudioClip}) {
        const auto bad = AssetDecoder::Decode(type, "X", "{ nope");
        EXPECT_FALSE(bad.asset) << Engine::ToString(type);
        EXPECT_FALSE(bad.error.empty());
    }
    // "[]" is sound JSON, so the refusal is owed to the type and not to the text.
    for (const AssetType type : {AssetType::Any, AssetType::Scene, AssetType::AssetBundle})
        EXPECT_FALSE(AssetDecoder::Decode(type, "X", "[]").asset) << Engine::ToString(type);
}

// The extension is matched without regard to case, and a name without one counts as Text. So does
// .json: the extension alone does not make a Config.
TEST(AssetDecoder, FileTypesFollowTheExtension)
{
    EXPECT_EQ(AssetDecoder::TypeOfFile("a.PNG"), AssetType::Texture);
    EXPECT_EQ(AssetDecoder::TypeOfFile("a.wav"), AssetType::AudioClip);
    EXPECT_EQ(AssetDecoder::TypeOfFile("UIManager.vorplat"), AssetType::SceneObjectTemplate);
    EXPECT_EQ(AssetDecoder::TypeOfFile("AppConfig.json"), AssetType::Text);
    EXPECT_EQ(AssetDecoder::TypeOfFile("noextension"), AssetType::Text);
}

TEST(TemplateNodeParse, MalformedTreesAreRefusedWithTheirPlace)
{
    std::string deep = R"({"name": "x"})";
    // Wrapping one leaf MaxTreeDepth times gives MaxTreeDepth + 1 levels.
    for (int i = 0; i < Engine::BundleFormat::MaxTreeDepth; ++i) deep = R"({"children": [)" + deep + "]}";
    // 1e300 is a valid JSON number but too large for a float. The row with two children puts a
    // sound one first, so the reported path has to count siblings as well as depth.
    const std::pair<std::string, const char*> cases[] = {
        {"[]", "the root: an object is expected"},
        {R"({"name": 3})", "name: a text"},
        {R"({"active": "yes"})", "active:"},
        {R"({"layer": 32})", "layer:"},
        {R"({"layer": -1})", "layer:"},
        {R"({"layer": 1.5})", "layer:"},
        {R"({"position": [1, 2]})", "position:"},
        {R"({"rotation": [0, 0, 0]})", "rotation:"},
        {R"({"scale": [1, "2", 3]})", "scale:"},
        {R"({"scale": [1, 1e300, 3]})", "scale:"},
        {R"({"components": {}})", "components: a list"},
        {R"({"components": [{"label": "no type"}]})", "components[0]"},
        {R"({"components": [{"type": ""}]})", "components[0]"},
        {R"({"children": [{}, {"children": [{"layer": 99}]}]})", "children[1].children[0].layer"},
        {deep, "nested too deeply"},
    };
    for (const auto& [text, reason] : cases) {
        std::string error;
        // The texts are all well-formed JSON, as json::parse would throw otherwise; the refusal is
        // therefore made by TemplateNode::Parse. The message is cut to 60 characters for the sake
        // of the deep tree.
        EXPECT_FALSE(Engine::TemplateNode::Parse(nlohmann::json::parse(text), error)) << text.substr(0, 60);
        EXPECT_NE(error.find(reason), std::string::npos) << reason << " -> " << error;
    }
}

TEST(TemplateNodeParse, ATreeKeepsEveryField)
{
    std::string error;
    // The unknown key at the end is passed over, not refused.
    const auto node = Engine::TemplateNode::Parse(nlohmann::json::parse(R"({
        "name": "Window", "active": false, "layer": 5,
        "position": [1, 2, 3], "rotation": [0, 0, 0.5, 0.5], "scale": [2, 2, 2],
        "components": [{"type": "A.B", "label": "hi"}],
        "children": [{"name": "Title"}],
        "unknownKey": true})"), error);
    ASSERT_TRUE(node) << error;
    EXPECT_EQ(node->name, "Window");
    EXPECT_FALSE(node->active);
    EXPECT_EQ(node->layer, 5);
    EXPECT_EQ(node->position, (Engine::Vector3{1, 2, 3}));
    EXPECT_EQ(node->rotation, (Engine::Quaternion{0, 0, 0.5f, 0.5f}));
    ASSERT_EQ(node->components.size(), 1u);
    EXPECT_EQ(node->components[0].type, "A.B");
    EXPECT_EQ(node->components[0].fields, nlohmann::json({{"label", "hi"}})) << "the type is not a field";
    ASSERT_EQ(node->children.size(), 1u);
    EXPECT_EQ(node->children[0].name, "Title");
    // The child leaves "active" out and gets true although its parent is inactive: the flag is the
    // node's own and is not inherited.
    EXPECT_TRUE(node->children[0].active);
}

// A single object, which would do as a template, is not a scene. One bad tree refuses the whole
// list even when the tree before it is sound, and the error path then opens with the index in the
// list.
TEST(TemplateNodeParse, SceneContentIsAListOfTrees)
{
    std::string error;
    const auto roots = Engine::TemplateNode::ParseScene(R"([{"name": "A"}, {"name": "B"}])", error);
    ASSERT_TRUE(roots) << error;
    ASSERT_EQ(roots->size(), 2u);
    EXPECT_EQ((*roots)[1].name, "B");
    EXPECT_FALSE(Engine::TemplateNode::ParseScene(R"({"name": "A"})", error));
    EXPECT_FALSE(Engine::TemplateNode::ParseScene(R"([{"name": "A"}, {"layer": "x"}])", error));
    EXPECT_NE(error.find("[1].layer"), std::string::npos) << error;
}

}  // namespace
