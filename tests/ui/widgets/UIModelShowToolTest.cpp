// Model previews: where they stand, the camera and texture each gets, disposal (texture
// released, the rest moved down), model swaps through the pool or a load, the legacy form,
// and the drag that turns a model.
#include "ui/widgets/UIModelShowTool.h"

#include "assets/hotfix/FrameworkConstant.h"
#include "platform/engine/Camera.h"
#include "platform/engine/LayerMask.h"
#include "platform/engine/RenderTexture.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/World.h"
#include "platform/engine/pool/PoolGroup.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/EventSystem.h"
#include "platform/engine/ui/EventTrigger.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/SkinnedMeshRenderer.h"
#include "kernel/base/QuillborneFrameworkException.h"
#include "tests/ui/widgets/WidgetFixture.h"
#include "ui/input/Empty4Raycast.h"
#include "ui/widgets/ModelRotate.h"

#include <gmock/gmock.h>

#include <cmath>

using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace Quillborne::Framework::UI::Testing {
namespace {

using AssetPath = FrameworkConstant::AssetPath;
using Engine::SceneObject;
using Engine::Vector3;

// A model whose body is a skinned mesh that casts and receives shadows.
std::shared_ptr<Engine::SceneObjectTemplate> ModelTemplate(const std::string& name)
{
    // Shadows start switched on, so a test can see that the preview switches them off.
    return ReadTemplate(name, R"({"name": ")" + name + R"(", "children": [
        {"name": "Body", "components": [{"type": "Engine.SkinnedMeshRenderer", "castShadows": true, "receiveShadows": true}]}]})");
}

// Compares with a tolerance because the previews stand near 5000, where neighbouring floats are
// about 0.0005 apart. An exact comparison could fail on rounding alone.
void ExpectNear(const Vector3& actual, const Vector3& expected)
{
    EXPECT_NEAR(actual.x, expected.x, 1e-3f);
    EXPECT_NEAR(actual.y, expected.y, 1e-3f);
    EXPECT_NEAR(actual.z, expected.z, 1e-3f);
}

// The model's yaw, from where its local forward points (degrees, -180..180).
float Yaw(const SceneObject& object)
{
    // Forward (0, 0, 1) gives 0 and (1, 0, 0) gives 90. Half a turn may come out as 180 or -180,
    // so the tests take the absolute value there.
    const Vector3 forward = object.transform().localRotation() * Vector3{0, 0, 1};
    return std::atan2(forward.x, forward.z) * 180.0f / 3.14159265f;
}

// Fixture with pools for two models. The list of previews and the texture count are static and
// outlast a test, so SetUp empties the first and remembers the second.
class UIModelShowToolTest : public WidgetTest {
protected:
    void SetUp() override
    {
        WidgetTest::SetUp();
        // Previews of earlier worlds are gone: unlisted now, so each test starts with none.
        UIModelShowTool::ResetModelShowPosition();
        // The count runs on across tests, so they compare with this starting value and not with
        // zero.
        textures = Engine::RenderTexture::CreatedCount();
        MakePool(ModelTemplate("Hero"));
        MakePool(ModelTemplate("Slime"));
    }

    int textures = 0;
};

// A preview's height follows its place in the list, 5000 + 20 * place, which puts the third at
// 5040. When the first is disposed, the others each move up a place in the list and so 20 down in
// the world.
TEST_F(UIModelShowToolTest, PreviewsStandTwentyApartAndDisposingOneReleasesItsTextureAndMovesTheRestDown)
{
    auto first = UIModelShowTool::CreateModelData("Hero");
    auto second = UIModelShowTool::CreateModelData("Slime");
    auto third = UIModelShowTool::CreateModelData("Hero");
    ASSERT_TRUE(first && second && third);
    EXPECT_EQ(Engine::RenderTexture::CreatedCount(), textures + 3);
    ExpectNear(first->top->transform().position(), {5000, 5000, 5000});
    ExpectNear(second->top->transform().position(), {5000, 5020, 5000});
    ExpectNear(third->top->transform().position(), {5000, 5040, 5000});
    EXPECT_EQ(UIModelShowTool::modelShowList(), (std::vector{first, second, third}));

    // The model is fetched beforehand, since the test follows this object back to the pool after
    // its preview is gone.
    SceneObject* model = first->model.Get();
    // The test still holds the data, so its texture can be examined after the preview has left the
    // list.
    UIModelShowTool::DisposeModelShow(first);
    EXPECT_FALSE(first->renderTexture->IsCreated());
    EXPECT_EQ(Engine::RenderTexture::CreatedCount(), textures + 2);
    EXPECT_EQ(UIModelShowTool::modelShowList(), (std::vector{second, third}));
    ExpectNear(second->top->transform().position(), {5000, 5000, 5000});
    ExpectNear(third->top->transform().position(), {5000, 5020, 5000});
    // The preview's objects are checked after a frame, while the texture, list and positions have
    // already changed within the call.
    Frame();
    EXPECT_FALSE(first->top.IsAlive());
    // The model went back to the pool, not down with the preview.
    ASSERT_NE(model, nullptr);
    EXPECT_FALSE(model->activeSelf());
    EXPECT_FALSE(UIBase::UIPoolGroup()->IsSpawned(*model));

    // Null is refused with an exception, not ignored.
    EXPECT_THROW(UIModelShowTool::DisposeModelShow(nullptr), QuillborneFrameworkException);
}

// Pins the defaults. Camera, Root and model hang below one another, so moving the top object moves
// the whole preview.
TEST_F(UIModelShowToolTest, APreviewWithoutSettingsLooksAtTheTurnedModelTenAheadOnTheUILayer)
{
    auto data = UIModelShowTool::CreateModelData("Hero");
    ASSERT_NE(data, nullptr);
    const int ui = Engine::LayerMask::NameToLayer("UI");
    SceneObject* top = data->top.Get();
    EXPECT_EQ(top->name(), "UIShowModelCamera");
    Engine::Camera* camera = data->camera.Get();
    EXPECT_EQ(camera->sceneObject().name(), "Camera");
    EXPECT_EQ(camera->sceneObject().Parent(), top);
    EXPECT_TRUE(camera->orthographic());
    EXPECT_FLOAT_EQ(camera->orthographicSize(), 0.72f);
    EXPECT_FLOAT_EQ(camera->fieldOfView(), 60);
    EXPECT_EQ(camera->clearFlags(), Engine::CameraClearFlags::SolidColor);
    // Alpha is 0, so the picture is transparent around the model.
    EXPECT_EQ(camera->backgroundColor(), (Engine::Color{0, 0, 0, 0}));
    EXPECT_EQ(camera->depth(), 100);
    EXPECT_FLOAT_EQ(camera->nearClipPlane(), 0.2f);
    EXPECT_FLOAT_EQ(camera->farClipPlane(), 20);
    // The camera draws a single layer, so the model and its children have to be put on that layer
    // or the picture stays empty.
    EXPECT_EQ(camera->cullingMask(), 1 << ui);

    SceneObject* root = data->root.Get();
    EXPECT_EQ(root->name(), "Root");
    EXPECT_EQ(root->Parent(), &camera->sceneObject());
    ExpectNear(root->transform().localPosition(), {0, 0, 10});
    // Root is turned by half a turn, which makes the model face the camera.
    EXPECT_NEAR(std::abs(Yaw(*root)), 180, 1e-3f);
    SceneObject* model = data->model.Get();
    EXPECT_EQ(model->Parent(), root);
    ExpectNear(model->transform().localPosition(), {0, 0, 0});
    EXPECT_EQ(model->layer(), ui);
    SceneObject* body = model->FindChild("Body");
    // The layer reaches the child objects too, not just the model's top object.
    EXPECT_EQ(body->layer(), ui);
    auto* skinned = body->GetComponent<Engine::SkinnedMeshRenderer>();
    EXPECT_FALSE(skinned->castShadows());
    EXPECT_FALSE(skinned->receiveShadows());
    // The camera sees the model at the centre of its picture, 10 ahead.
    ExpectNear(camera->WorldToViewportPoint(model->transform().position()), {0.5f, 0.5f, 10});

    const auto& texture = data->renderTexture;
    EXPECT_EQ(camera->targetTexture(), texture);
    EXPECT_EQ(texture->width(), 512);
    EXPECT_EQ(texture->height(), 512);
    EXPECT_EQ(texture->depth(), 100);
    EXPECT_FALSE(texture->useMipMap());
    EXPECT_EQ(texture->anisoLevel(), 1);
    EXPECT_TRUE(texture->IsCreated());
}

TEST_F(UIModelShowToolTest, AGivenSizeIsAPerspectiveCamerasFieldOfViewAndWithoutOneItsViewIsSixtyDegrees)
{
    struct Case {
        // Empty means that the option was not given, which leads to different defaults for the two
        // camera values.
        std::optional<float> size;
        float orthographicSize;
        float fieldOfView;
    };
    // A given 30 sets both the orthographic size and the field of view. With nothing given they
    // part, 0.72 and 60.
    for (const Case& c : {Case{30.0f, 30, 30}, Case{std::nullopt, 0.72f, 60}}) {
        // The -1 only labels the run without a size in failure output.
        SCOPED_TRACE(c.size.value_or(-1));
        UIModelShowOptions options;
        options.orthographic = false;
        options.orthographicSize = c.size;
        auto data = UIModelShowTool::CreateModelData("Hero", "UI", options);
        ASSERT_NE(data, nullptr);
        EXPECT_FALSE(data->camera->orthographic());
        EXPECT_FLOAT_EQ(data->camera->fieldOfView(), c.fieldOfView);
        EXPECT_FLOAT_EQ(data->camera->orthographicSize(), c.orthographicSize);
    }
}

TEST_F(UIModelShowToolTest, AMissingTemplateOrLayerIsLoggedAndLeavesNothingBehind)
{
    struct Case {
        const char* templateName;
        const char* layerName;
        const char* logged;
    };
    // The first case fails on the model, which has no pool, and the second on the layer, although
    // its model has one.
    for (const Case& c : {Case{"Ghost", "UI", "请先加载Vorplat"},
                          Case{"Hero", "Nowhere", "UIModelShowTool.CreateModelData: no layer is named \"Nowhere\""}}) {
        SCOPED_TRACE(c.templateName);
        log.Clear();
        EXPECT_EQ(UIModelShowTool::CreateModelData(c.templateName, c.layerName), nullptr);
        EXPECT_THAT(log.Errors(), ElementsAre(c.logged));
        // Neither failure may leave a listed preview, a texture or a camera object in the world.
        EXPECT_THAT(UIModelShowTool::modelShowList(), IsEmpty());
        EXPECT_EQ(Engine::RenderTexture::CreatedCount(), textures);
        EXPECT_EQ(world().Find("UIShowModelCamera"), nullptr);
    }
    // In the layer case Hero was available, so this makes sure that no model stays handed out.
    EXPECT_TRUE(UIBase::UIPoolGroup()->GetPool("Hero")->SpawnedCount() == 0);
}

TEST_F(UIModelShowToolTest, TheLegacyFormMakesAnUnlistedPreviewOrLogsAMissingTemplate)
{
    // The texture starts out non-null, so the check below shows that a failed call clears it.
    std::shared_ptr<Engine::RenderTexture> tex = std::make_shared<Engine::RenderTexture>(1, 1, 0);
    EXPECT_EQ(UIModelShowTool::Create("Ghost", tex), nullptr);
    EXPECT_EQ(tex, nullptr);
    EXPECT_THAT(log.Errors(), ElementsAre("请先加载Vorplat"));
    EXPECT_EQ(world().Find("UIModelShow"), nullptr);

    // The model is the return value and the texture comes back through the second argument.
    SceneObject* model = UIModelShowTool::Create("Hero", tex);
    ASSERT_NE(model, nullptr);
    ASSERT_NE(tex, nullptr);
    // This form does not add its preview to the list, so neither the spacing nor the moving down
    // applies to it.
    EXPECT_THAT(UIModelShowTool::modelShowList(), IsEmpty());
    // The caller gets just the model, so the test climbs from it through Root and Camera to the
    // top object.
    SceneObject* root = model->Parent();
    SceneObject* eye = root->Parent();
    EXPECT_EQ(root->name(), "Root");
    EXPECT_EQ(eye->name(), "Camera");
    EXPECT_EQ(eye->Parent()->name(), "UIModelShow");
    // The height of 5000 sits on the camera here, and the model is 100 ahead of it, not 10.
    ExpectNear(eye->transform().localPosition(), {0, 5000, 0});
    ExpectNear(root->transform().localPosition(), {0, 0, 100});
    EXPECT_NEAR(std::abs(Yaw(*root)), 180, 1e-3f);
    auto* camera = eye->GetComponent<Engine::Camera>();
    EXPECT_TRUE(camera->orthographic());
    EXPECT_FLOAT_EQ(camera->orthographicSize(), 0.72f);
    EXPECT_EQ(camera->backgroundColor(), (Engine::Color{0, 0, 0, 5.0f / 255}));
    EXPECT_EQ(camera->depth(), 100);
    EXPECT_EQ(camera->cullingMask(), 1 << Engine::LayerMask::NameToLayer("UI"));
    EXPECT_EQ(camera->targetTexture(), tex);
    EXPECT_EQ(tex->width(), 512);
    EXPECT_EQ(tex->depth(), 100);
    EXPECT_EQ(model->FindChild("Body")->layer(), Engine::LayerMask::NameToLayer("UI"));
}

TEST_F(UIModelShowToolTest, ChangingTheModelUsesThePoolOrLoadsTheTemplateAndKeepsTheLayer)
{
    // A layer other than UI, so that a swapped-in model which fell back to UI would be noticed.
    Engine::LayerMask::SetLayerName(8, "Preview");
    auto data = UIModelShowTool::CreateModelData("Hero", "Preview");
    ASSERT_NE(data, nullptr);
    SceneObject* hero = data->model.Get();

    // Slime has a pool, so the swap is finished within the call: Hero goes back and Slime takes
    // its place under Root.
    data->ChangeModel("Slime");
    EXPECT_FALSE(hero->activeSelf());
    EXPECT_FALSE(UIBase::UIPoolGroup()->IsSpawned(*hero));
    SceneObject* slime = data->model.Get();
    ASSERT_NE(slime, nullptr);
    EXPECT_EQ(slime->name(), "Slime");
    EXPECT_EQ(slime->Parent(), data->root.Get());
    EXPECT_EQ(slime->FindChild("Body")->layer(), 8);

    // Not pooled yet: two changes while it loads make one pool and place one model.
    Serve(AssetPath::GetUIModelShow("Dragon"), ModelTemplate("Dragon"));
    data->ChangeModel("Dragon");
    data->ChangeModel("Dragon");
    // The old model leaves when the change is asked for, so the preview stands empty until the
    // load arrives. Code that reads the model has to allow for that.
    EXPECT_FALSE(data->model.IsAlive());
    Frame();
    ASSERT_TRUE(UIBase::UIPoolGroup()->HasPool("Dragon"));
    SceneObject* dragon = data->model.Get();
    ASSERT_NE(dragon, nullptr);
    EXPECT_EQ(dragon->name(), "Dragon");
    EXPECT_EQ(dragon->Parent(), data->root.Get());
    EXPECT_EQ(dragon->layer(), 8);
    // Both requests were for Dragon, yet one object was taken from the pool.
    EXPECT_EQ(UIBase::UIPoolGroup()->GetPool("Dragon")->SpawnedCount(), 1);

    // A load that arrives after a later change, or after the preview went, places nothing.
    Serve(AssetPath::GetUIModelShow("Golem"), ModelTemplate("Golem"));
    data->ChangeModel("Golem");
    // Hero is pooled and is placed at once, while Golem is still loading. The later request wins,
    // whenever the earlier load arrives.
    data->ChangeModel("Hero");
    Frame();
    EXPECT_EQ(data->model->name(), "Hero");
    // The late load still leaves a pool for Golem, ready for another change, but nothing is taken
    // from it.
    EXPECT_EQ(UIBase::UIPoolGroup()->GetPool("Golem")->SpawnedCount(), 0);

    Serve(AssetPath::GetUIModelShow("Imp"), ModelTemplate("Imp"));
    data->ChangeModel("Imp");
    // The load is still on its way when the preview goes. The test keeps the data alive, so the
    // arriving load must notice for itself that the preview is gone.
    UIModelShowTool::DisposeModelShow(data);
    Frame();
    EXPECT_EQ(UIBase::UIPoolGroup()->GetPool("Imp")->SpawnedCount(), 0);
    EXPECT_FALSE(data->model.IsAlive());
}

// Adds what a real drag needs: a canvas with a raycaster, an event system and an image to hit,
// with AddDrag linking the image to the model. The tests send pointer positions through the event
// system instead of calling the rotation directly.
class ModelDragTest : public UIModelShowToolTest {
protected:
    void SetUp() override
    {
        UIModelShowToolTest::SetUp();
        SceneObject* canvas = world().CreateObject("Canvas");
        canvas->AddComponent<Engine::RectTransform>();
        canvas->AddComponent<Engine::Canvas>();
        canvas->AddComponent<Engine::GraphicRaycaster>();
        events = world().CreateObject("EventSystem")->AddComponent<Engine::EventSystem>();
        // With no threshold, the first move already counts as a drag, so small steps are not
        // swallowed.
        events->SetDragThreshold(0);
        // A 400 x 400 image in the middle of the screen (540, 960).
        image = world().CreateObject("ModelImage");
        image->SetParent(canvas);
        // Around the centre (540, 960) this covers x from 340 to 740 and y from 760 to 1160. Each
        // press in the tests falls inside.
        image->AddComponent<Engine::RectTransform>()->SetSizeDelta({400, 400});
        // Gives the raycaster something to hit on an object without a visible picture.
        image->AddComponent<Empty4Raycast>();
        data = UIModelShowTool::CreateModelData("Hero");
        model = data->model.Get();
        UIModelShowTool::AddDrag(image, model);
    }

    // One drag from `from` through each x offset in turn, then the release.
    void Drag(Engine::Vector2 from, std::initializer_list<float> steps)
    {
        events->PointerDown(from);
        // Offsets are measured from the start and not from the previous step: {10, 30} moves to 10
        // and then to 30, a second step of 20.
        for (float dx : steps) events->PointerMove({from.x + dx, from.y});
        // Reads the last offset, so the list must not be empty.
        events->PointerUp({from.x + *(std::end(steps) - 1), from.y});
    }

    Engine::EventSystem* events = nullptr;
    SceneObject* image = nullptr;
    std::shared_ptr<UIModelShowData> data;
    SceneObject* model = nullptr;
};

// A step turns the model by the change in x since the recorded position. The first has nothing to
// compare with, so it just records.
TEST_F(ModelDragTest, TheFirstStepRecordsThePointerAndEachPixelRightTurnsTheModelOneDegreeBack)
{
    auto* rotate = model->GetComponent<ModelRotate>();
    ASSERT_NE(rotate, nullptr);
    EXPECT_EQ(rotate->rotateSpeed, 1);
    // AddDrag puts two entries on the image.
    EXPECT_EQ(image->GetComponent<Engine::EventTrigger>()->triggers().size(), 2u);

    events->PointerDown({500, 960});
    events->PointerMove({510, 960});
    EXPECT_NEAR(Yaw(*model), 0, 1e-3f);
    EXPECT_EQ(rotate->mousePos, (Engine::Vector2{510, 960}));
    events->PointerMove({525, 960});
    // From 510 to 525 is 15 pixels, at speed 1 a turn of -15 degrees.
    EXPECT_NEAR(Yaw(*model), -15, 1e-3f);
    // Up and down movement does not turn it.
    events->PointerMove({525, 1000});
    EXPECT_NEAR(Yaw(*model), -15, 1e-3f);
    events->PointerUp({525, 1000});
}

TEST_F(ModelDragTest, ANewDragStartsWhereThePointerIsAndNeverJumps)
{
    Drag({400, 960}, {10, 30});  // records at +10, turns by 20
    EXPECT_NEAR(Yaw(*model), -20, 1e-3f);
    // The next drag starts 100 pixels away from where that one ended: only its own
    // movement turns the model.
    Drag({530, 960}, {5, 15});
    // Records at 535 and ends at 545, so 10 more degrees. Had the old position 430 been kept, the
    // first step alone would have added 105.
    EXPECT_NEAR(Yaw(*model), -30, 1e-3f);

    // A second AddDrag replaces the entries: one rotation per step, not two.
    UIModelShowTool::AddDrag(image, model);
    EXPECT_EQ(image->GetComponent<Engine::EventTrigger>()->triggers().size(), 2u);
}

}  // namespace
}  // namespace Quillborne::Framework::UI::Testing
