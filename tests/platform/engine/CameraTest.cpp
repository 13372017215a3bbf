// The camera's viewport and pixel maps (orthographic and perspective, checked against values
// worked out by hand), render texture storage and the layer name table.
#include "platform/engine/Camera.h"
#include "platform/engine/LayerMask.h"
#include "platform/engine/RenderTexture.h"
#include "platform/engine/Screen.h"
#include "tests/support/EngineFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <stdexcept>

namespace {

using Engine::Camera;
using Engine::LayerMask;
using Engine::RenderTexture;
using Engine::Vector3;

using CameraTest = EngineTest;

void ExpectNear(const Vector3& actual, const Vector3& expected, float tolerance = 1e-4f)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

TEST_F(CameraTest, ViewportPointsMatchHandWorkedValuesAndComeBackExactly)
{
    Engine::Screen::SetSize(1000, 500);  // aspect 2
    Camera* camera = world().CreateObject("Eye")->AddComponent<Camera>();
    camera->sceneObject().transform().SetPosition({10, 20, 30});
    const float tan30 = std::tan(30.0f * 3.14159265f / 180.0f);  // half of a 60 degree view
    struct Case {
        bool orthographic;
        Vector3 world;
        Vector3 viewport;
    };
    // Orthographic size 5: 10 units high, 20 wide. Perspective 60 degrees: at depth d the view
    // is 2 d tan 30 high and twice that wide.
    const Case cases[] = {
        {true, {10, 20, 37}, {0.5f, 0.5f, 7}},
        {true, {20, 25, 31}, {1, 1, 1}},
        {true, {5, 17.5f, 32}, {0.25f, 0.25f, 2}},
        {false, {10, 20, 34}, {0.5f, 0.5f, 4}},
        {false, {10 + 2 * 4 * tan30, 20, 34}, {1, 0.5f, 4}},  // the right edge at depth 4
        {false, {10, 20 - 10 * tan30, 40}, {0.5f, 0, 10}},    // the bottom edge at depth 10
        {false, {10 + 2 * tan30, 20 + 0.5f * tan30, 32}, {0.75f, 0.625f, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.orthographic ? "orthographic " : "perspective ") << c.world.x << ","
                                        << c.world.y << "," << c.world.z);
        camera->SetOrthographic(c.orthographic);
        ExpectNear(camera->WorldToViewportPoint(c.world), c.viewport);
        ExpectNear(camera->ViewportToWorldPoint(c.viewport), c.world);
        // Pixels are the viewport over the screen's 1000 x 500.
        ExpectNear(camera->WorldToScreenPoint(c.world), {c.viewport.x * 1000, c.viewport.y * 500, c.viewport.z}, 1e-2f);
        ExpectNear(camera->ScreenToWorldPoint({c.viewport.x * 1000, c.viewport.y * 500, c.viewport.z}), c.world, 1e-3f);
    }
}

TEST_F(CameraTest, ATurnedPerspectiveCameraMirrorsPointsBehindItAndNeverDividesByZero)
{
    Camera* camera = world().CreateObject("Eye")->AddComponent<Camera>();
    camera->SetOrthographic(false);
    camera->SetFieldOfView(90);  // half height = depth
    // Turned 180 degrees about y: it looks down world -z, its right is world -x.
    camera->sceneObject().transform().SetRotation(Engine::Quaternion::Euler(0, 180, 0));
    const float aspect = camera->aspect();

    const Vector3 ahead = camera->WorldToViewportPoint({-1, 1, -2});
    ExpectNear(ahead, {0.5f + 1 / (4 * aspect), 0.75f, 2});

    // The same offsets behind: negative depth, and x, y on the far side of the centre.
    const Vector3 behind = camera->WorldToViewportPoint({-1, 1, 2});
    EXPECT_LT(behind.z, 0);
    ExpectNear(behind, {0.5f - 1 / (4 * aspect), 0.25f, -2});
    ExpectNear(camera->ViewportToWorldPoint(behind), {-1, 1, 2});

    camera->sceneObject().transform().SetRotation(Engine::Quaternion::Identity());
    const Vector3 onPlane = camera->WorldToViewportPoint({3, 4, 0});
    EXPECT_TRUE(std::isfinite(onPlane.x) && std::isfinite(onPlane.y));
    ExpectNear(onPlane, {0.5f, 0.5f, 0});
}

TEST_F(CameraTest, ATargetTextureGivesTheCameraItsPixelsAndAspect)
{
    Engine::Screen::SetSize(1080, 1920);
    Camera* camera = world().CreateObject("Eye")->AddComponent<Camera>();
    EXPECT_EQ(camera->pixelWidth(), 1080);
    EXPECT_FLOAT_EQ(camera->aspect(), 1080.0f / 1920.0f);
    EXPECT_TRUE(camera->isActiveAndEnabled());

    camera->SetTargetTexture(std::make_shared<RenderTexture>(512, 256, 24));
    EXPECT_EQ(camera->pixelWidth(), 512);
    EXPECT_EQ(camera->pixelHeight(), 256);
    EXPECT_FLOAT_EQ(camera->aspect(), 2);
    // Size 5 and aspect 2: the right edge is 10 units out, at pixel 512.
    ExpectNear(camera->WorldToScreenPoint({10, 0, 1}), {512, 128, 1}, 1e-3f);

    camera->sceneObject().SetActive(false);
    EXPECT_FALSE(camera->isActiveAndEnabled());
}

TEST_F(CameraTest, TemplateFieldsSetTheViewAndRefuseABadFieldOfView)
{
    Camera* camera = world().CreateObject("Eye")->AddComponent<Camera>();
    camera->ApplyFields(nlohmann::json::parse(R"({"orthographic": false, "fieldOfView": 40, "clearFlags": "SolidColor"})"));
    EXPECT_FALSE(camera->orthographic());
    EXPECT_EQ(camera->fieldOfView(), 40);
    EXPECT_EQ(camera->clearFlags(), Engine::CameraClearFlags::SolidColor);
    for (const char* bad : {R"({"fieldOfView": 0})", R"({"fieldOfView": 180})", R"({"clearFlags": "Fog"})"}) {
        SCOPED_TRACE(bad);
        const int errors = CountLogged(Engine::LogType::Error) + CountLogged(Engine::LogType::Warning);
        camera->ApplyFields(nlohmann::json::parse(bad));
        EXPECT_GT(CountLogged(Engine::LogType::Error) + CountLogged(Engine::LogType::Warning), errors);
    }
    EXPECT_EQ(camera->fieldOfView(), 40);
    EXPECT_EQ(camera->clearFlags(), Engine::CameraClearFlags::SolidColor);
    // The projection follows the field of view read, not the default nor a refused one.
    const float tan20 = std::tan(20.0f * 3.14159265f / 180.0f);
    EXPECT_NEAR(camera->ViewHeightAt(3), 6 * tan20, 1e-5f);
    camera->SetFieldOfView(90);
    EXPECT_NEAR(camera->ViewHeightAt(3), 6, 1e-5f);
}

TEST_F(CameraTest, ARenderTextureHoldsStorageOnlyBetweenCreateAndRelease)
{
    const int before = RenderTexture::CreatedCount();
    auto texture = std::make_shared<RenderTexture>(512, 512, 100);
    EXPECT_EQ(texture->depth(), 100);
    EXPECT_FALSE(texture->IsCreated());
    EXPECT_EQ(RenderTexture::CreatedCount(), before);
    EXPECT_TRUE(texture->Create());
    EXPECT_TRUE(texture->Create());
    EXPECT_TRUE(texture->IsCreated());
    EXPECT_EQ(RenderTexture::CreatedCount(), before + 1);
    texture->Release();
    texture->Release();
    EXPECT_FALSE(texture->IsCreated());
    EXPECT_EQ(RenderTexture::CreatedCount(), before);

    // A texture that goes while created gives its storage back too.
    texture->Create();
    texture.reset();
    EXPECT_EQ(RenderTexture::CreatedCount(), before);
}

TEST_F(CameraTest, LayersAreFoundByNameFromTheProjectTable)
{
    struct Case {
        const char* name;
        int layer;
    };
    for (const Case& c : {Case{"Default", 0}, Case{"TransparentFX", 1}, Case{"Ignore Raycast", 2}, Case{"Water", 4},
                          Case{"UI", 5}, Case{"Nowhere", -1}, Case{"", -1}, Case{"ui", -1}}) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(LayerMask::NameToLayer(c.name), c.layer);
        if (c.layer >= 0) {
            EXPECT_EQ(LayerMask::LayerToName(c.layer), c.name);
        }
    }
    EXPECT_EQ(LayerMask::LayerToName(3), "");
    EXPECT_EQ(LayerMask::LayerToName(32), "");
    EXPECT_EQ(LayerMask::GetMask({"UI", "Water", "Nowhere"}), (1 << 5) | (1 << 4));

    LayerMask::SetLayerName(31, "Preview");
    EXPECT_EQ(LayerMask::NameToLayer("Preview"), 31);
    EXPECT_EQ(static_cast<unsigned>(LayerMask::GetMask({"Preview"})), 1u << 31);
    EXPECT_THROW(LayerMask::SetLayerName(32, "Out"), std::out_of_range);
    EXPECT_THROW(LayerMask::SetLayerName(-1, "Out"), std::out_of_range);
}

}  // namespace
