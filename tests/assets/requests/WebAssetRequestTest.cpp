// Assets fetched from web addresses, by the type asked for.
#include "assets/requests/WebAssetRequest.h"

#include "assets/manager/Assets.h"
#include "platform/engine/assets/AudioClip.h"
#include "tests/assets/manager/AssetsFixture.h"
#include "tests/support/LoopbackServer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace {

using namespace Quillborne::Framework::Assets;
using Quillborne::Testing::AssetsTest;
using Quillborne::Testing::LoopbackServer;

// A mono 16-bit PCM WAV file of `samples` silent frames at 8000 Hz.
std::string Wav(std::uint32_t samples)
{
    // Emits four bytes, lowest first, as WAV requires: 8000 is 0x1F40 and becomes 40 1F 00 00. The
    // braces build the string from a list of characters, so zero bytes are kept and do not end it.
    auto u32 = [](std::uint32_t v) {
        return std::string{static_cast<char>(v & 0xFF), static_cast<char>((v >> 8) & 0xFF),
                           static_cast<char>((v >> 16) & 0xFF), static_cast<char>((v >> 24) & 0xFF)};
    };
    auto u16 = [](std::uint16_t v) { return std::string{static_cast<char>(v & 0xFF), static_cast<char>(v >> 8)}; };
    // One channel of 16-bit samples takes two bytes a frame, so 800 samples give 1600 bytes of
    // data.
    const std::uint32_t data = samples * 2;
    // The RIFF size leaves out its own eight-byte header: 4 bytes for "WAVE", 24 for the format
    // chunk and 8 for the data header make 36, so 800 samples give 1636.
    std::string wav = "RIFF" + u32(36 + data) + "WAVE";
    // The fields in order are chunk size, PCM format, channel count, sample rate, bytes per
    // second, bytes per frame and bits per sample. The rate of 16000 bytes is 8000 frames times 2
    // and must change with them.
    wav += "fmt " + u32(16) + u16(1) + u16(1) + u32(8000) + u32(16000) + u16(2) + u16(16);
    wav += "data" + u32(data) + std::string(data, '\0');
    return wav;
}

// A local server offers one text and one sound, so the requests go through real HTTP without
// leaving the machine.
class WebAssetRequestTest : public AssetsTest {
protected:
    void SetUp() override
    {
        AssetsTest::SetUp();
        AssetsComponent::Instance();
        ASSERT_TRUE(server.Start());
        server.AddFile("/files/Note.txt", "a note");
        server.AddFile("/files/Click.wav", Wav(800));
    }
    void TearDown() override
    {
        // The server stops before the base fixture takes down what it set up.
        server.Stop();
        AssetsTest::TearDown();
    }

    // Requests a served path and steps until it is done, checking that the manager chose the web
    // request class. An error also counts as done, so callers must look at the error themselves.
    std::shared_ptr<AssetRequest> Fetch(const std::string& path, Engine::AssetType type)
    {
        auto request = Assets::LoadAssetAsync(server.Url(path), type);
        EXPECT_NE(dynamic_cast<WebAssetRequest*>(request.get()), nullptr);
        EXPECT_TRUE(StepUntil([&] { return request->isDone(); }));
        return request;
    }

    LoopbackServer server;
};

TEST_F(WebAssetRequestTest, ATextAssetIsReceivedAsText)
{
    auto request = Fetch("/files/Note.txt", Engine::AssetType::Text);
    EXPECT_TRUE(request->error.empty()) << request->error;
    EXPECT_EQ(request->text, "a note");
    EXPECT_TRUE(request->bytes.empty());
    // The body arrives as a plain string and no asset object is made, so callers read the text
    // field and not GetAsset.
    EXPECT_EQ(request->asset, nullptr);
}

TEST_F(WebAssetRequestTest, AnyOtherTypeIsReceivedAsBytes)
{
    // Config has no handling of its own for web addresses, so it stands for the types that fall
    // through to raw bytes.
    auto request = Fetch("/files/Note.txt", Engine::AssetType::Config);
    EXPECT_EQ(std::string(request->bytes.begin(), request->bytes.end()), "a note");
    EXPECT_TRUE(request->text.empty());
    EXPECT_EQ(request->asset, nullptr);
}

TEST_F(WebAssetRequestTest, AnAudioClipIsMadeFromTheBody)
{
    auto request = Fetch("/files/Click.wav", Engine::AssetType::AudioClip);
    EXPECT_TRUE(request->error.empty()) << request->error;
    auto clip = request->GetAsset<Engine::AudioClip>();
    ASSERT_NE(clip, nullptr);
    // The clip is named after the last part of the address without its extension:
    // "/files/Click.wav" gives "Click".
    EXPECT_EQ(clip->name(), "Click");
    EXPECT_EQ(clip->samples(), 800);
}

TEST_F(WebAssetRequestTest, ABodyThatIsNoClipEndsWithTheDecodersError)
{
    // The server delivers this file successfully, so the error can come only from decoding a text
    // as sound.
    auto request = Fetch("/files/Note.txt", Engine::AssetType::AudioClip);
    EXPECT_FALSE(request->error.empty());
    EXPECT_EQ(request->asset, nullptr);
}

TEST_F(WebAssetRequestTest, AnErrorStatusEndsWithTheWebRequestsErrorAndIsLogged)
{
    // The full address is kept because the logged line contains it, followed by the request's
    // error in brackets.
    const std::string url = server.Url("/files/Absent.txt");
    auto request = Fetch("/files/Absent.txt", Engine::AssetType::Text);
    EXPECT_NE(request->error.find("404"), std::string::npos) << request->error;
    Step();
    bool logged = false;
    for (const auto& line : Logged()) logged = logged || line.text == "加载失败：" + url + "(" + request->error + ")";
    EXPECT_TRUE(logged);
}

TEST_F(WebAssetRequestTest, AJarFileAddressIsAWebPathButPlainPathsAreNot)
{
    // Only the class chosen for the address matters here, so neither request is stepped to its
    // end.
    auto jar = Assets::LoadAssetAsync("jar:file:///data/app.apk!/assets/Note.txt", Engine::AssetType::Text);
    EXPECT_NE(dynamic_cast<WebAssetRequest*>(jar.get()), nullptr);
    // The scheme is compared with its case, so an address in capitals is not taken as a web path.
    auto upper = Assets::LoadAssetAsync("HTTP://127.0.0.1/Note.txt", Engine::AssetType::Text);
    EXPECT_EQ(dynamic_cast<WebAssetRequest*>(upper.get()), nullptr);
}

}  // namespace
