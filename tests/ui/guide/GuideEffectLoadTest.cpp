// Effect templates the guide window loads on demand: the load that makes the pool keeps the
// template, and a load that ends after the window went, or after the pool was made, gives
// its hold back so the template can unload.
#include "assets/hotfix/FrameworkConstant.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/World.h"
#include "platform/engine/pool/PoolGroup.h"
#include "tests/ui/widgets/WidgetFixture.h"
#include "ui/guide/GuideWindowBase.h"

#include <gmock/gmock.h>

namespace Quillborne::Framework::UI::Testing {
namespace {

using AssetPath = FrameworkConstant::AssetPath;

class GuideEffectLoadTest : public WidgetTest {
protected:
    void SetUp() override
    {
        WidgetTest::SetUp();
        Serve(AssetPath::GetUIEffect("Sparkle"),
              ReadTemplate("Sparkle", R"({"name": "Sparkle", "components": [{"type": "Engine.RectTransform"}]})"));
        window = world().CreateObject("GuideWindow")->AddComponent<GuideWindowBase>();
    }

    int Holds() const
    {
        const std::string path = (dataRoot() / "content" / AssetPath::GetUIEffect("Sparkle")).string();
        return Assets::Assets::AssetRequests().at(path)->refCount();
    }

    GuideWindowBase* window = nullptr;
};

TEST_F(GuideEffectLoadTest, OnlyTheLoadThatMakesThePoolKeepsTheTemplate)
{
    EXPECT_EQ(window->CreateEffect("Sparkle"), nullptr);
    EXPECT_EQ(window->CreateEffect("Sparkle"), nullptr);  // asked again before the first ends
    Frame();
    ASSERT_TRUE(UIBase::UIPoolGroup()->HasPool("Sparkle"));
    EXPECT_EQ(window->effects().size(), 2u);
    EXPECT_EQ(Holds(), 1);
}

TEST_F(GuideEffectLoadTest, ALoadEndingAfterTheWindowWentGivesTheTemplateBack)
{
    EXPECT_EQ(window->CreateEffect("Sparkle"), nullptr);
    world().DestroyImmediate(&window->sceneObject());
    Frame();
    EXPECT_FALSE(UIBase::UIPoolGroup()->HasPool("Sparkle"));
    EXPECT_EQ(Holds(), 0);
}

}  // namespace
}  // namespace Quillborne::Framework::UI::Testing
