// The console drawn through Dear ImGui and the software rasteriser, saved as PNG and read back
// with libpng: the badge's white text lies where the badge's items were drawn, and nowhere else.
#include "debug/host/Debugger.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Screen.h"
#include "platform/gui/DrawRasterizer.h"
#include "platform/gui/Gui.h"
#include "platform/gui/RgbaImage.h"
#include "platform/gui/imgui/ImGuiBackend.h"
#include "tests/support/EngineFixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace {

using Quillborne::DebugConsole::Debugger;

constexpr std::uint32_t kBackdrop = Engine::PackRgba(20, 24, 40);

class ConsolePictureTest : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        Engine::Screen::SetSize(960, 540);
        gui = static_cast<Engine::ImGuiBackend*>(Engine::GUI::SetBackend(std::make_unique<Engine::ImGuiBackend>()));
        host = world().CreateObject("Debugger")->AddComponent<Debugger>();
    }
    void TearDown() override
    {
        Engine::GUI::SetBackend(nullptr);
        Debugger::DefaultWindowScale = 1;
        EngineTest::TearDown();
    }

    // The first item of the last pass whose name starts with `prefix`.
    std::optional<Engine::Rect> Item(std::string_view prefix) const
    {
        for (const auto& [name, rect] : gui->LastItemRects())
            if (name.starts_with(prefix)) return rect;
        return std::nullopt;
    }

    // The last pass rasterised over a plain backdrop, saved and read back.
    Engine::RgbaImage PictureReadBack()
    {
        Engine::DrawRasterizer raster;
        raster.SetTexture(Engine::ImGuiBackend::kFontTexture,
                          Engine::RgbaImage(gui->FontAtlasWidth(), gui->FontAtlasHeight(), gui->FontAtlasRgba()));
        Engine::RgbaImage picture(Engine::Screen::width(), Engine::Screen::height(), kBackdrop);
        raster.Draw(gui->LastFrame(), picture);
        const auto file = dataRoot() / "console.png";
        std::string error;
        EXPECT_TRUE(picture.SavePng(file, error)) << error;
        std::optional<Engine::RgbaImage> read = Engine::RgbaImage::LoadPng(file, error);
        EXPECT_TRUE(read.has_value()) << error;
        return read ? std::move(*read) : Engine::RgbaImage();
    }

    static bool White(std::uint32_t rgba)
    {
        const auto channel = [rgba](int shift) { return (rgba >> shift) & 0xff; };
        return channel(0) >= 230 && channel(8) >= 230 && channel(16) >= 230;
    }

    static int WhitePixels(const Engine::RgbaImage& picture, const Engine::Rect& area)
    {
        int count = 0;
        for (int y = static_cast<int>(area.y); y < static_cast<int>(area.yMax()) && y < picture.height(); ++y)
            for (int x = static_cast<int>(area.x); x < static_cast<int>(area.xMax()) && x < picture.width(); ++x)
                count += White(picture.At(x, y)) ? 1 : 0;
        return count;
    }

    Engine::ImGuiBackend* gui = nullptr;
    Debugger* host = nullptr;
};

TEST_F(ConsolePictureTest, TheBadgesWhiteTextIsWhereTheBadgeWasDrawn)
{
    // A window ImGui meets for the first time shows from its second pass on.
    StepFrames(3);
    const std::optional<Engine::Rect> badge = Item("<b><color=#ffffffff><b>");
    const std::optional<Engine::Rect> fps = Item("<color=#ffffffff><b>FPS</b></color>");
    ASSERT_TRUE(badge && fps);
    // The badge starts at the host's icon rect, scaled: 1.5 x 960 / 960.
    EXPECT_NEAR(badge->x, Debugger::DefaultIconRect.x * 1.5f, 1.0f);
    EXPECT_NEAR(badge->y, Debugger::DefaultIconRect.y * 1.5f, 1.0f);

    const Engine::RgbaImage picture = PictureReadBack();
    ASSERT_EQ(picture.width(), 960);
    ASSERT_EQ(picture.height(), 540);
    EXPECT_GT(WhitePixels(picture, *fps), 10) << "the white FPS label";
    EXPECT_GT(WhitePixels(picture, *badge), WhitePixels(picture, *fps)) << "the white frame rate in the title too";
    // Nothing else is drawn: the rest of the screen is the backdrop.
    const float right = badge->xMax() + 2;
    EXPECT_EQ(WhitePixels(picture, {right, 0, 960 - right, 540}), 0);
    EXPECT_EQ(picture.At(900, 500), kBackdrop);
}

TEST_F(ConsolePictureTest, TheOpenedConsoleShowsItsTitleAndTabs)
{
    host->ShowFullWindow = true;
    StepFrames(3);
    const std::optional<Engine::Rect> title = Item("<b>DEBUGGER</b>");
    const std::optional<Engine::Rect> close = Item("<Toolbar>/<b>Close</b>");
    ASSERT_TRUE(title && close);
    const Engine::RgbaImage picture = PictureReadBack();
    EXPECT_GT(WhitePixels(picture, *close), 10);
    // The full window covers its rect (640 x 380 units at 1.5): no backdrop inside it.
    EXPECT_NE(picture.At(static_cast<int>(640 * 1.5f) - 20, static_cast<int>(380 * 1.5f) / 2), kBackdrop);
}

}  // namespace
