// The widget base's assets: cached requests and their callers, loads that end after the
// widget let go, sprites loaded into images, item templates loaded into pools, and
// UITools.CreateUiItem.
#include "ui/widgets/UIBase.h"

#include "assets/hotfix/FrameworkConstant.h"
#include "platform/engine/Camera.h"
#include "platform/engine/RenderTexture.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/World.h"
#include "platform/engine/assets/Texture2D.h"
#include "platform/engine/pool/PoolGroup.h"
#include "platform/engine/ui/Graphic.h"
#include "tests/ui/widgets/WidgetFixture.h"
#include "ui/widgets/UIModelShowTool.h"
#include "ui/widgets/UITools.h"

#include <gmock/gmock.h>

using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace Quillborne::Framework::UI::Testing {
namespace {

using Engine::AssetType;
using AssetPath = FrameworkConstant::AssetPath;

// Gives each test an initialised "BagWindow" widget with three named children. Init's 0 ends up in
// its event key, "BagWindow@0". Of the textures only the coin is served, so other paths fail to
// load.
class UIBaseAssetsTest : public WidgetTest {
protected:
    void SetUp() override
    {
        WidgetTest::SetUp();
        widget = MakeWidget("BagWindow", {"Content", "Img_A", "Img_B"});
        widget->Init(std::nullopt, 0);
        Serve("Textures/coin.png", std::make_shared<Engine::Texture2D>("coin", 4, 4));
    }

    // The reports a CacheOneAsset caller gets, as "<name> true|false".
    UIBase::LoadDoneCallBack Recorder(const std::string& who)
    {
        // `who` is captured by value because the callback may run frames later, when Recorder's
        // argument is gone. Through `this` it writes to the fixture's list, which outlives the
        // widgets' loads.
        return [this, who](const std::string& name, bool success) {
            reports.push_back(who + " " + name + (success ? " true" : " false"));
        };
    }

    UIBase* widget = nullptr;
    std::vector<std::string> reports;
};

TEST_F(UIBaseAssetsTest, EveryCallerOfALoadHearsItsRealResultOnceItEnds)
{
    auto request = widget->CacheOneAsset("Textures/coin.png", AssetType::Texture, Recorder("first"));
    auto again = widget->CacheOneAsset("Textures/coin.png", AssetType::Texture, Recorder("second"));
    ASSERT_NE(request, nullptr);
    // The second call joins the running load and gets the same request, but its callback is kept
    // as well: both report after the frame, in the order they were given.
    EXPECT_EQ(again, request);
    EXPECT_EQ(widget->GetCachedAssetState("Textures/coin.png"), AssetCachedState::Loading);
    EXPECT_THAT(reports, IsEmpty());

    Frame();
    EXPECT_THAT(reports, ElementsAre("first Textures/coin.png true", "second Textures/coin.png true"));
    EXPECT_EQ(widget->GetCachedAssetState("Textures/coin.png"), AssetCachedState::LoadSuccess);
    EXPECT_EQ(widget->GetCachedAsset("Textures/coin.png"), request);

    // Once done, a caller hears at once.
    widget->CacheOneAsset("Textures/coin.png", AssetType::Texture, Recorder("third"));
    // No Frame has run since the call, so the report came from within CacheOneAsset.
    EXPECT_EQ(reports.back(), "third Textures/coin.png true");
    EXPECT_EQ(widget->GetCachedAssetState("Textures/other.png"), AssetCachedState::NotLoad);
}

TEST_F(UIBaseAssetsTest, AFailedLoadIsReportedFalseToEveryCallerAndLogged)
{
    widget->CacheOneAsset("Textures/missing.png", AssetType::Texture, Recorder("first"));
    widget->CacheOneAsset("Textures/missing.png", AssetType::Texture, Recorder("second"));
    Frame();
    // Asked after the load has failed, and reported false without another frame. The failure is
    // cached: a single error is logged for the three calls.
    widget->CacheOneAsset("Textures/missing.png", AssetType::Texture, Recorder("third"));

    EXPECT_THAT(reports, ElementsAre("first Textures/missing.png false", "second Textures/missing.png false",
                                     "third Textures/missing.png false"));
    EXPECT_EQ(widget->GetCachedAssetState("Textures/missing.png"), AssetCachedState::LoadFail);
    EXPECT_THAT(log.Errors(), ElementsAre("load done, async load fail"));
}

TEST_F(UIBaseAssetsTest, ALoadThatEndsAfterTheWidgetLetItsAssetsGoIsDropped)
{
    // Runs once for each way of letting go, ClearCachedAsset and then Dispose. The `<< dispose` on
    // the checks tells which round failed.
    for (bool dispose : {false, true}) {
        UIBase* owner = MakeWidget("Owner", {});
        owner->Init(std::nullopt, 0);
        auto request = owner->CacheOneAsset("Textures/coin.png", AssetType::Texture, Recorder("owner"));
        // The count is compared with its value before the release, so the check asks for exactly
        // one reference to be returned.
        const int held = request->refCount();
        if (dispose)
            owner->Dispose();
        else
            owner->ClearCachedAsset();
        EXPECT_EQ(request->refCount(), held - 1) << dispose;
        EXPECT_EQ(owner->GetCachedAsset("Textures/coin.png"), nullptr);

        Frame();
        EXPECT_THAT(reports, IsEmpty()) << dispose;
        // The load has ended by now, but its result must not be put back into the cache: the state
        // is NotLoad, not LoadSuccess.
        EXPECT_EQ(owner->GetCachedAssetState("Textures/coin.png"), AssetCachedState::NotLoad) << dispose;
    }
}

TEST_F(UIBaseAssetsTest, ALoadThatEndsAfterTheWidgetIsDestroyedTouchesNothing)
{
    UIBase* owner = MakeWidget("Owner", {});
    auto request = owner->CacheOneAsset("Textures/coin.png", AssetType::Texture, Recorder("owner"));
    // The same path is also requested through the sprite call, so the 0 after the destruction
    // means that neither call has left a reference.
    owner->SetImageSprite({}, "Textures/coin.png");
    world().DestroyImmediate(&owner->sceneObject());
    EXPECT_EQ(request->refCount(), 0);

    Frame();
    EXPECT_THAT(reports, IsEmpty());
    // Read again after the load has ended: the late completion neither takes a reference nor
    // returns one a second time.
    EXPECT_EQ(request->refCount(), 0);
}

TEST_F(UIBaseAssetsTest, SpritesReachTheImagesAndTheirRequestsAreGivenBack)
{
    auto* a = widget->GetSceneObject("Img_A")->AddComponent<Engine::Image>();
    auto* b = widget->GetSceneObject("Img_B")->AddComponent<Engine::Image>();
    // The old sprite lets the check below tell a failed load that clears the image from one that
    // leaves it alone.
    b->SetSprite(std::make_shared<Engine::Texture2D>("old", 1, 1));

    widget->SetImageSprite({a}, "Textures/coin.png");
    widget->SetImageSpriteSync({a}, "Textures/coin.png");
    widget->SetImageSprite({b}, "Textures/missing.png");
    // The manager keys its requests by the full path under the content folder, not by the short
    // path the widget is given.
    const std::string coin = (dataRoot() / "content" / "Textures/coin.png").string();
    // The two calls for the coin share one request with a reference each. When the loads have
    // ended, the image shows one sprite and the count drops from 2 to 1.
    EXPECT_EQ(Assets::Assets::AssetRequests().at(coin)->refCount(), 2);
    Frame();

    ASSERT_NE(a->sprite(), nullptr);
    EXPECT_EQ(a->sprite()->name(), "coin");
    EXPECT_EQ(b->sprite(), nullptr);
    // One reference stays while the widget shows the sprite; Dispose gives it back.
    auto coinRequest = Assets::Assets::AssetRequests().at(coin);
    EXPECT_EQ(coinRequest->refCount(), 1);
    widget->Dispose();
    EXPECT_EQ(coinRequest->refCount(), 0);
}

TEST_F(UIBaseAssetsTest, ASpriteLoadStillRunningAtDisposeIsGivenBackAndSetsNothing)
{
    auto* a = widget->GetSceneObject("Img_A")->AddComponent<Engine::Image>();
    widget->SetImageSprite({a}, "Textures/coin.png");
    const std::string coin = (dataRoot() / "content" / "Textures/coin.png").string();
    auto request = Assets::Assets::AssetRequests().at(coin);

    widget->Dispose();
    // The reference is returned by Dispose itself, before any frame has run and while the load is
    // still going.
    EXPECT_EQ(request->refCount(), 0);
    Frame();
    // The image outlives the Dispose, so the late result could still have been set on it; it is
    // not.
    EXPECT_EQ(a->sprite(), nullptr);
    EXPECT_EQ(request->refCount(), 0);
}

TEST_F(UIBaseAssetsTest, AnItemWhosePoolIsMissingComesAfterOneLoadOfItsTemplate)
{
    Serve(AssetPath::GetUIItemTemplate("Cell"), CellTemplate());

    // With no pool for "Cell" the call returns null and starts loading the template. The caller
    // has to ask again once the pool exists.
    EXPECT_EQ(widget->CreateItem("Cell", "Content"), nullptr);
    // A second call before the load ends starts no second load and makes no second pool.
    EXPECT_EQ(widget->CreateItem("Cell", "Content"), nullptr);
    EXPECT_FALSE(UIBase::UIPoolGroup()->HasPool("Cell"));
    Frame();
    EXPECT_TRUE(UIBase::UIPoolGroup()->HasPool("Cell"));
    EXPECT_THAT(log.Errors(), IsEmpty());

    UIBase* cell = widget->CreateItem("Cell", "Content");
    ASSERT_NE(cell, nullptr);
    // The item's key is the widget's own key, an underscore, and the item's name with its number.
    EXPECT_EQ(cell->UIEventKey(), "BagWindow@0_Cell@0");
    EXPECT_TRUE(cell->sceneObject().activeSelf());

    // A template that does not load makes no pool.
    EXPECT_EQ(widget->CreateItem("Slot", "Content"), nullptr);
    Frame();
    EXPECT_FALSE(UIBase::UIPoolGroup()->HasPool("Slot"));
}

TEST_F(UIBaseAssetsTest, AnItemLoadEndingAfterItsPoolWasMadeGivesTheTemplateBack)
{
    Serve(AssetPath::GetUIItemTemplate("Cell"), CellTemplate());
    EXPECT_EQ(widget->CreateItem("Cell", "Content"), nullptr);
    MakePool(CellTemplate());  // made another way while the load is in flight
    Frame();
    const std::string path = (dataRoot() / "content" / AssetPath::GetUIItemTemplate("Cell")).string();
    // The pool made in the meantime stays in use, so the template loaded for a second one is not
    // needed and its request drops to 0.
    EXPECT_EQ(Assets::Assets::AssetRequests().at(path)->refCount(), 0);
    EXPECT_NE(widget->CreateItem("Cell", "Content"), nullptr);
}

TEST_F(UIBaseAssetsTest, CreateUiItemMakesANamedCopyUnderTheParentAndGivesTheLoadBack)
{
    Serve(AssetPath::GetUIItemTemplate("Cell"), CellTemplate());
    Engine::SceneObject* content = widget->GetSceneObject("Content");
    // The parent is scaled by 2 so that the check on the copy means something: its local scale
    // must be 1, where keeping its world size would have made it 0.5.
    content->transform().SetLocalScale({2, 2, 2});

    UITools::CreateUiItem("Cell", content);
    UITools::CreateUiItem("Nothing", content);
    Frame();

    Engine::SceneObject* copy = content->FindChild("Cell");
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->transform().localScale(), (Engine::Vector3{1, 1, 1}));
    EXPECT_THAT(log.Errors(), ElementsAre("CreateItem error dont find :Nothing"));
    const std::string path = (dataRoot() / "content" / AssetPath::GetUIItemTemplate("Cell")).string();
    // The copy exists on its own, so the template's reference is returned after success as well as
    // after failure.
    EXPECT_EQ(Assets::Assets::AssetRequests().at(path)->refCount(), 0);
}

TEST_F(UIBaseAssetsTest, APreviewNeedsItsModelPoolAndGoesWithTheWidget)
{
    UIModelShowTool::ResetModelShowPosition();  // unlists the previews of earlier worlds
    // The counter is static and may include textures from elsewhere, so the end of the test
    // compares with this starting value instead of 0.
    const int textures = Engine::RenderTexture::CreatedCount();
    auto* raw = widget->GetSceneObject("Img_A")->AddComponent<Engine::RawImage>();
    Serve(AssetPath::GetUIModelShow("Hero"), CellTemplate("Hero"));

    // As with items, the first call finds no pool, returns null and loads the model; the call
    // after the frame succeeds.
    EXPECT_EQ(widget->SetRawImageByModelShowCamera("Img_A", "Hero", "UI"), nullptr);
    Frame();
    EXPECT_TRUE(UIBase::UIPoolGroup()->HasPool("Hero"));
    UIModelShowOptions options;
    // Set against the default, which is orthographic: the second preview, made without options,
    // shows that the flag applies to the first alone.
    options.orthographic = false;
    auto preview = widget->SetRawImageByModelShowCamera("Img_A", "Hero", "UI", options);
    ASSERT_NE(preview, nullptr);
    EXPECT_EQ(raw->texture(), preview->renderTexture);
    EXPECT_FALSE(preview->camera->orthographic());
    auto second = widget->CreateModelShow("Hero", "UI");
    ASSERT_NE(second, nullptr);
    EXPECT_TRUE(second->camera->orthographic());
    EXPECT_EQ(UIModelShowTool::modelShowList().size(), 2u);
    widget->RemoveModelShowCamera(second);
    // Removing a preview frees its texture at once, while `second` still keeps the record
    // readable. The first preview stays listed.
    EXPECT_FALSE(second->renderTexture->IsCreated());
    EXPECT_EQ(UIModelShowTool::modelShowList().size(), 1u);

    widget->Dispose();
    // The previews' objects are checked for destruction after a frame, not directly after Dispose.
    Frame();
    EXPECT_FALSE(preview->top.IsAlive());
    EXPECT_FALSE(second->top.IsAlive());
    EXPECT_TRUE(UIModelShowTool::modelShowList().empty());
    // Back at the starting value: both the preview removed by hand and the one left to Dispose
    // have given up their textures.
    EXPECT_EQ(Engine::RenderTexture::CreatedCount(), textures);
}

}  // namespace
}  // namespace Quillborne::Framework::UI::Testing
