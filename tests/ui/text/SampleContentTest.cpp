// The shipped sample content: the style file among the built-in resources and the fonts of the
// built UI bundle, a title styled in traditional Chinese ending with its traditional font.
#include "assets/manager/Assets.h"
#include "tests/ui/text/TextFixture.h"
#include "ui/text/UITextStyleManager.h"

#include "platform/engine/Resources.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <thread>

namespace Quillborne::Framework::UI::Testing {
namespace {

const std::filesystem::path Built = QUILL_BUILT_DATA_DIR;

class SampleContentTest : public TextTest {
protected:
    // Frames until `done` holds, with a moment between them for the bundle reads; false after
    // a few seconds of wall-clock time.
    template <class F>
    bool FramesUntil(F&& done)
    {
        const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!done()) {
            if (std::chrono::steady_clock::now() > limit) return false;
            Frame();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }
};

TEST_F(SampleContentTest, ATitleInTraditionalChineseGetsTheTraditionalFontOfTheUIBundle)
{
    ASSERT_TRUE(std::filesystem::exists(Built / "streaming" / "Bundles" / "versions.bundle"))
        << "the sample bundles are not built under " << Built;
    // A manager on the built content, current over the fixture's until it goes.
    auto assets = std::make_unique<Assets::Assets>();
    assets->basePath = (Built / "streaming" / "Bundles").string() + "/";
    assets->platform = "Linux";
    std::optional<std::string> started;
    Assets::Assets::Initialize([&](const std::string& error) { started = error; });
    ASSERT_TRUE(FramesUntil([&] { return started.has_value(); }));
    ASSERT_EQ(*started, "");

    Engine::Resources::SetRoot(QUILL_SAMPLE_RESOURCES);
    UITextStyleManager::Init();
    Engine::Text* text = MakeText("Title");
    UITextStyleManager::SetText(*text, "Title", 41);
    EXPECT_EQ(text->fontSize(), 30);
    EXPECT_EQ(text->lineSpacing(), 1.25f);
    ASSERT_TRUE(FramesUntil([&] { return text->font() != nullptr; }));
    EXPECT_EQ(text->font()->name(), "SansTC");
    EXPECT_EQ(text->font()->advance(), 0.625f);
    EXPECT_TRUE(log.Errors().empty());

    world().Destroy(&text->sceneObject());
    Frame();
    UITextStyleManager::styleDataDic.clear();
    Engine::Resources::SetRoot({});
}

}  // namespace
}  // namespace Quillborne::Framework::UI::Testing
