// Sprites loaded by name: UITool into images and sprite renderers, ImageLoadComponent into
// its own image; each target shows its newest load and holds one reference, to what it
// shows. And UITool's pointer-over-UI test.
#include "assets/hotfix/FrameworkConstant.h"
#include "assets/manager/Assets.h"
#include "platform/engine/Input.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/assets/Texture2D.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/EventSystem.h"
#include "platform/engine/ui/Graphic.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Renderer.h"
#include "tests/ui/widgets/SmallWidgetFixture.h"
#include "ui/input/Empty4Raycast.h"
#include "ui/widgets/small/ImageLoadComponent.h"
#include "ui/widgets/small/SpriteLoadSlot.h"
#include "ui/widgets/small/UITool.h"

#include <gmock/gmock.h>

using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace Quillborne::Framework::UI::Testing {
namespace {

using AssetPath = FrameworkConstant::AssetPath;
using Assets::AssetRequest;

// Serves three small textures by name, each at both paths that GetImageSprite builds, with and
// without "Temp". They measure 32 x 16, so a native size cannot be mistaken for the 100 x 100 a
// new RectTransform has, and the unequal sides would reveal a swap of width and height. Any other
// name, such as "missing", is not served and its load fails.
class SpriteLoadTest : public SmallWidgetTest {
protected:
    void SetUp() override
    {
        SmallWidgetTest::SetUp();
        for (const char* name : {"coin", "gem", "star"}) {
            auto texture = std::make_shared<Engine::Texture2D>(name, 32, 16);
            textures[name] = texture;
            Serve(AssetPath::GetImageSprite("Temp", name), texture);
            Serve(AssetPath::GetImageSprite(name), texture);
        }
    }

    Engine::Image* MakeImage(const std::string& name = "Img_Icon")
    {
        Engine::SceneObject* object = world().CreateObject(name);
        object->AddComponent<Engine::RectTransform>();
        return object->AddComponent<Engine::Image>();
    }

    // The references the manager's request of that sprite holds (0 when it has none).
    static int References(const std::shared_ptr<AssetRequest>& request) { return request ? request->refCount() : 0; }

    std::map<std::string, std::shared_ptr<Engine::Texture2D>> textures;
};

TEST_F(SpriteLoadTest, SetImageSpriteShowsTheSpriteAtItsNativeSizeWhenAsked)
{
    Engine::Image* image = MakeImage();
    // The last argument asks for the native size: the rect goes from 100 x 100 to the texture's 32
    // x 16 once the load has ended.
    UITool::SetImageSprite(image, "coin", true);
    EXPECT_FALSE(image->sprite());  // asynchronous
    Frame();
    EXPECT_EQ(image->sprite(), textures["coin"]);
    EXPECT_EQ(image->overrideSprite(), textures["coin"]);
    EXPECT_EQ(image->sceneObject().GetComponent<Engine::RectTransform>()->sizeDelta(), (Engine::Vector2{32, 16}));

    Engine::Image* other = MakeImage("Img_Other");
    UITool::SetImageSprite(other, "gem", false);
    Frame();
    EXPECT_EQ(other->sprite(), textures["gem"]);
    // Without that argument the rect keeps the size it was created with, though the sprite is
    // shown.
    EXPECT_EQ(other->sceneObject().GetComponent<Engine::RectTransform>()->sizeDelta(), (Engine::Vector2{100, 100}));
}

TEST_F(SpriteLoadTest, SetImageSpriteRefusesANullNameOrImage)
{
    Engine::Image* image = MakeImage();
    UITool::SetImageSprite(image, std::nullopt);
    UITool::SetImageSprite(nullptr, "coin");
    EXPECT_THAT(log.Errors(), ElementsAre("set_icon Image name 不能为 null !", "set_icon Image 不能为 null !"));
    // No slot component has been added to the image's object, so the refusal comes before any load
    // is set up.
    EXPECT_EQ(image->sceneObject().GetComponent<SpriteLoadSlot>(), nullptr);
}

TEST_F(SpriteLoadTest, AFailedLoadIsLoggedLeavesTheImageAsItWasAndKeepsNoReference)
{
    Engine::Image* image = MakeImage();
    UITool::SetImageSprite(image, "coin");
    Frame();
    UITool::SetImageSprite(image, "missing");
    // Pending is the request still running and Held the one whose sprite is shown. It has to be
    // taken before Frame, during which the load ends.
    auto failed = SpriteLoadSlot::Of(*image).Pending(*image);
    Frame();
    EXPECT_EQ(image->sprite(), textures["coin"]);
    EXPECT_THAT(log.Errors(), ElementsAre("SetImageSprite 加载失败，查看资源是否存在，图片格式是否正确:missing"));
    EXPECT_EQ(References(failed), 0);
    // The coin is still shown, so its request keeps its one reference although a later load was
    // tried.
    EXPECT_EQ(References(SpriteLoadSlot::Of(*image).Held(*image)), 1);
}

TEST_F(SpriteLoadTest, ANewSpriteGivesBackTheReferenceOfTheOneItReplaces)
{
    Engine::Image* image = MakeImage();
    UITool::SetImageSprite(image, "coin");
    Frame();
    // Kept in a local because the slot moves on to the gem's request; the coin's count can then
    // still be read.
    auto coin = SpriteLoadSlot::Of(*image).Held(*image);
    EXPECT_EQ(References(coin), 1);

    UITool::SetImageSprite(image, "gem");
    Frame();
    EXPECT_EQ(image->sprite(), textures["gem"]);
    EXPECT_EQ(References(coin), 0);
    EXPECT_EQ(References(SpriteLoadSlot::Of(*image).Held(*image)), 1);
}

TEST_F(SpriteLoadTest, ALateOlderLoadNeverOverwritesANewerOne)
{
    // Another user's load of the gem runs ahead, so the gem load begun second ends first.
    auto early = Assets::Assets::LoadAssetAsync(AssetPath::GetImageSprite("Temp", "gem"), Engine::AssetType::Texture);
    Engine::Image* image = MakeImage();
    std::vector<std::string> order;
    // Notes the real order in which the loads end, for the check of the premise below.
    early->completed += [&order](AssetRequest&) { order.push_back("gem"); };
    UITool::SetImageSprite(image, "coin");
    // Must be read before the gem is asked for, since the slot's pending request is replaced then.
    auto coin = SpriteLoadSlot::Of(*image).Pending(*image);
    coin->completed += [&order](AssetRequest&) { order.push_back("coin"); };
    UITool::SetImageSprite(image, "gem");
    Frame();
    // Asserted, not just expected: had the coin ended first, the gem would be shown in any case
    // and the checks below would prove nothing about late loads.
    ASSERT_THAT(order, ElementsAre("gem", "coin"));

    EXPECT_EQ(image->sprite(), textures["gem"]);
    EXPECT_EQ(References(coin), 0);   // the superseded load gave its reference back
    EXPECT_EQ(References(early), 2);  // the other user's and the image's
    // Returns the test's own reference, taken by LoadAssetAsync above.
    early->Release();
}

TEST_F(SpriteLoadTest, DestroyingTheImageGivesBackWhatItHoldsAndWhatWasStillLoading)
{
    Engine::Image* image = MakeImage();
    UITool::SetImageSprite(image, "coin");
    Frame();
    auto coin = SpriteLoadSlot::Of(*image).Held(*image);
    // From here the slot has both kinds of request at once: the coin held for display and the gem
    // pending. Destroying the object must give back both.
    UITool::SetImageSprite(image, "gem");
    auto gem = SpriteLoadSlot::Of(*image).Pending(*image);
    world().Destroy(&image->sceneObject());
    // Two frames leave time for the object's removal and for the end of the gem load, so a late
    // completion that took or kept a reference would show in the counts.
    Frame();
    Frame();
    EXPECT_EQ(References(coin), 0);
    EXPECT_EQ(References(gem), 0);
}

TEST_F(SpriteLoadTest, SetSpriteRenderShowsTheWholeTexturePivotedAtItsCentre)
{
    Engine::SceneObject* object = world().CreateObject("Coin");
    auto* renderer = object->AddComponent<Engine::SpriteRenderer>();
    UITool::SetSpriteRender(object, "coin");
    Frame();
    EXPECT_EQ(renderer->sprite(), textures["coin"]);
    EXPECT_EQ(renderer->spriteRect(), (Engine::Rect{0, 0, 32, 16}));
    EXPECT_EQ(renderer->spritePivot(), (Engine::Vector2{0.5f, 0.5f}));

    UITool::SetSpriteRender(object, "missing");
    Frame();
    // Unlike the image in the failed load above, which keeps its old sprite, the renderer is
    // emptied when a load fails. The coin is no longer shown, so no reference is held for it
    // either.
    EXPECT_FALSE(renderer->sprite());
    EXPECT_THAT(log.Errors(), ElementsAre("加载图片失败：missing"));
    EXPECT_EQ(References(SpriteLoadSlot::Of(*renderer).Held(*renderer)), 0);
}

TEST_F(SpriteLoadTest, SetSpriteRenderWithoutARendererIsLoggedAndLoadsNothing)
{
    UITool::SetSpriteRender(world().CreateObject("Plain"), "coin");
    UITool::SetSpriteRender(nullptr, "coin");
    // One error for the object that has no renderer and one for the null object.
    EXPECT_EQ(log.Errors().size(), 2u);
    EXPECT_TRUE(Assets::Assets::LoadingAssets().empty());
}

// ---- ImageLoadComponent ----

class ImageLoadComponentTest : public SpriteLoadTest {
protected:
    // Builds the loader on an inactive object, so iconName is set before Awake runs; the image is
    // added before the loader for the same reason. The test starts the loading by activating
    // `object`. With `withImage` false, `image` stays null and must not be dereferenced.
    ImageLoadComponent* MakeLoader(const std::string& icon, bool withImage = true)
    {
        object = MakeInactive("Img_Loaded");
        if (withImage) image = object->AddComponent<Engine::Image>();
        auto* loader = object->AddComponent<ImageLoadComponent>();
        loader->iconName = icon;
        return loader;
    }

    Engine::SceneObject* object = nullptr;
    Engine::Image* image = nullptr;
};

TEST_F(ImageLoadComponentTest, CreationAndTheFirstEnablingStartOneLoad)
{
    ImageLoadComponent* loader = MakeLoader("coin");
    int completions = 0;
    object->SetActive(true);  // Awake, then OnEnable, before any frame
    auto request = SpriteLoadSlot::Of(*image).Pending(*image);
    ASSERT_NE(request, nullptr);
    // Awake and OnEnable both ran in SetActive, yet one reference was taken. A second load of the
    // same sprite would share the request and raise this to 2.
    EXPECT_EQ(References(request), 1);
    request->completed += [&completions](AssetRequest&) { ++completions; };
    Frame();
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(image->sprite(), textures["coin"]);
    EXPECT_EQ(loader->loadImage.Get(), image);
    EXPECT_EQ(References(request), 1);

    // Enabled again with its sprite: nothing is loaded.
    object->SetActive(false);
    object->SetActive(true);
    // Null means no load is under way, so the second enabling asked for nothing.
    EXPECT_EQ(SpriteLoadSlot::Of(*image).Pending(*image), nullptr);
}

TEST_F(ImageLoadComponentTest, EnablingWithoutASpriteLoadsAgain)
{
    ImageLoadComponent* loader = MakeLoader("missing");
    object->SetActive(true);
    Frame();
    EXPECT_FALSE(image->sprite());
    // The failed load leaves loadImage set but no sprite. The next enabling therefore has to go by
    // the missing sprite, not by whether the image was found.
    EXPECT_EQ(loader->loadImage.Get(), image);

    // The name is read anew at each load, so changing the field is enough for the next enabling to
    // fetch the gem.
    loader->iconName = "gem";
    object->SetActive(false);
    object->SetActive(true);
    Frame();
    EXPECT_EQ(image->sprite(), textures["gem"]);
}

TEST_F(ImageLoadComponentTest, LoadImageWhileTheSameLoadRunsStartsNoOtherAndANewNameSupersedesIt)
{
    ImageLoadComponent* loader = MakeLoader("coin");
    object->SetActive(true);
    auto coin = SpriteLoadSlot::Of(*image).Pending(*image);
    // Null here means that no new load was begun: the pending request stays the same object and
    // its count stays 1.
    EXPECT_EQ(loader->LoadImage(), nullptr);
    EXPECT_EQ(SpriteLoadSlot::Of(*image).Pending(*image), coin);
    EXPECT_EQ(References(coin), 1);

    loader->iconName = "star";
    // With another name the call does start a load, though the coin's is still running. The coin
    // is then superseded: the star is shown and the coin's reference is returned.
    loader->LoadImage();
    Frame();
    EXPECT_EQ(image->sprite(), textures["star"]);
    EXPECT_EQ(References(coin), 0);
}

TEST_F(ImageLoadComponentTest, AnObjectWithoutAnImageIsLogged)
{
    ImageLoadComponent* loader = MakeLoader("coin", false);
    object->SetActive(true);
    // One activation logs the error twice, as Awake and OnEnable each look for the image. The
    // check stands before the explicit LoadImage call, so it covers the activation alone.
    EXPECT_THAT(log.Errors(), ElementsAre(" Dont have Image!!!", " Dont have Image!!!"));
    EXPECT_EQ(loader->LoadImage(), nullptr);
    EXPECT_TRUE(Assets::Assets::LoadingAssets().empty());
}

// ---- IsHitUI ----

class IsHitUITest : public SmallWidgetTest {
protected:
    void SetUp() override
    {
        SmallWidgetTest::SetUp();
        Engine::SceneObject* canvas = world().CreateObject("Canvas");
        canvas->AddComponent<Engine::RectTransform>();
        canvas->AddComponent<Engine::Canvas>();
        canvas->AddComponent<Engine::GraphicRaycaster>();
        events = world().CreateObject("EventSystem")->AddComponent<Engine::EventSystem>();
        // An invisible 100 x 100 raycast target in the middle of the screen (540, 960).
        Engine::SceneObject* area = world().CreateObject("Area");
        area->SetParent(canvas);
        // Centred on (540, 960), the area spans x 490 to 590 and y 910 to 1010; the point (10, 10)
        // used below lies well outside.
        area->AddComponent<Engine::RectTransform>()->SetSizeDelta({100, 100});
        target = area->AddComponent<Empty4Raycast>();
    }

    Engine::EventSystem* events = nullptr;
    Empty4Raycast* target = nullptr;
};

TEST_F(IsHitUITest, TheHitTestSeesAnInvisibleRaycastTargetUnderThePointer)
{
    Engine::Input::SetPointerPosition({540, 960});
    // Takes the pointer position from Input and leaves its findings in the static hit() and
    // eventDatas(), so these are read after the call.
    EXPECT_TRUE(UITool::IsHitUI());
    ASSERT_EQ(UITool::hit().size(), 1u);
    EXPECT_EQ(UITool::hit()[0].Get(), target);
    EXPECT_EQ(UITool::eventDatas().position, (Engine::Vector2{540, 960}));
    EXPECT_EQ(UITool::eventDatas().pressPosition, (Engine::Vector2{540, 960}));

    Engine::Input::SetPointerPosition({10, 10});
    EXPECT_FALSE(UITool::IsHitUI());
    // The list had one entry after the first call. It must be emptied by a call that hits nothing,
    // or callers would see the old target.
    EXPECT_THAT(UITool::hit(), IsEmpty());
}

TEST_F(IsHitUITest, WithoutAnEventSystemNothingIsHit)
{
    Engine::Input::SetPointerPosition({540, 960});
    // The pointer is over the target, so the missing event system is the one reason for the result
    // to be false.
    world().DestroyImmediate(&events->sceneObject());
    EXPECT_FALSE(UITool::IsHitUI());
    EXPECT_THAT(UITool::hit(), IsEmpty());
}

}  // namespace
}  // namespace Quillborne::Framework::UI::Testing
