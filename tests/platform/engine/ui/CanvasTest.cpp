// Canvases over the screen and through a camera, the camera's maps, the screen, keys and messages.
#include "platform/engine/Camera.h"
#include "platform/engine/Input.h"
#include "platform/engine/Message.h"
#include "platform/engine/Screen.h"
#include "platform/engine/Time.h"
#include "tests/platform/engine/ui/UITestKit.h"

#include <gtest/gtest.h>

#include <any>

namespace {

using namespace UITestKit;
using Engine::Canvas;
using Engine::RectTransform;
using Engine::Vector3;

using CanvasTest = UITest;

// The tests set a screen size or a camera and check where canvases and their children end up, in
// world units and in pixels. Most numbers rest on the default screen of 1080 by 1920, whose centre
// is (540, 960). Positions pass through float scales and rotations, so they are compared within a
// thousandth. The later tests turn to the screen itself, to keys and to messages, with small
// components that record what reached them and in which frame.
void ExpectNear(const Vector3& actual, const Vector3& expected)
{
    EXPECT_NEAR(actual.x, expected.x, 1e-3f);
    EXPECT_NEAR(actual.y, expected.y, 1e-3f);
    EXPECT_NEAR(actual.z, expected.z, 1e-3f);
}

TEST_F(CanvasTest, AnOverlayCanvasIsTheScreenInPixelsAndFollowsItsSizeAndScale)
{
    SceneObject* holder = world().CreateObject("UIRoot");
    // A scaled parent that must have no effect: the scale checked in the loop below is the
    // canvas's scale factor alone, without this 2.
    holder->transform().SetLocalScale({2, 2, 2});
    SceneObject* object = MakeCanvas("Canvas");
    object->SetParent(holder);
    auto* canvas = object->GetComponent<Canvas>();
    auto* rect = object->GetComponent<RectTransform>();
    SceneObject* topRight = MakeBox(object, "TopRight", {-50, -50});
    auto* corner = topRight->GetComponent<RectTransform>();
    corner->SetAnchorMin({1, 1});
    corner->SetAnchorMax({1, 1});
    // Set again once both anchors are at the top right, so that the offset is measured from that
    // corner: 1080 - 50 = 1030 and 1920 - 50 = 1870.
    corner->SetAnchoredPosition({-50, -50});
    canvas->Refresh();
    EXPECT_EQ(rect->rect().size(), (Vector2{1080, 1920}));
    ExpectNear(topRight->transform().position(), {1030, 1870, 0});

    struct Case {
        int width, height;
        float scale;
        Vector2 canvasSize;
        Vector3 cornerWorld;
    };
    // At scale 2 a canvas unit covers two pixels. The canvas measures 720 / 2 = 360 by 1280 / 2 =
    // 640, and the offset of 50 becomes 100 pixels: 720 - 100 = 620 and 1280 - 100 = 1180.
    const Case cases[] = {
        {720, 1280, 1, {720, 1280}, {670, 1230, 0}},
        {720, 1280, 2, {360, 640}, {620, 1180, 0}},
    };
    for (const Case& c : cases) {
        // Refresh is not called in this loop: a new size or scale must show without it.
        Engine::Screen::SetSize(c.width, c.height);
        canvas->SetScaleFactor(c.scale);
        EXPECT_EQ(rect->rect().size(), c.canvasSize);
        EXPECT_EQ(corner->anchoredPosition(), (Vector2{-50, -50})) << "the child keeps its anchored place";
        ExpectNear(topRight->transform().position(), c.cornerWorld);
        ExpectNear(object->transform().lossyScale(), {c.scale, c.scale, c.scale});
    }
    // A scale of zero is refused with an error, and the last good value, 2, stays.
    canvas->SetScaleFactor(0);
    EXPECT_EQ(canvas->scaleFactor(), 2);
    EXPECT_EQ(CountLogged(Engine::LogType::Error), 1);
}

TEST_F(CanvasTest, TheSortingCanvasIsTheRootOrTheNearestOverridingOneAbove)
{
    SceneObject* root = MakeCanvas("Root");
    SceneObject* plain = world().CreateObject("Plain");
    plain->SetParent(root);
    // Does not override the sorting, so it sorts with "Root", its nearest active canvas above that
    // counts.
    auto* inner = plain->AddComponent<Canvas>();
    SceneObject* overriding = MakeCanvas("Overriding", 3, plain);
    SceneObject* deep = world().CreateObject("Deep");
    deep->SetParent(overriding);
    auto* deepest = deep->AddComponent<Canvas>();

    EXPECT_TRUE(root->GetComponent<Canvas>()->isRootCanvas());
    EXPECT_FALSE(inner->isRootCanvas());
    EXPECT_EQ(inner->rootCanvas(), root->GetComponent<Canvas>());
    EXPECT_EQ(overriding->GetComponent<Canvas>()->rootCanvas(), overriding->GetComponent<Canvas>());
    // The search upwards stops at the overriding canvas and does not go on to "Root".
    EXPECT_EQ(deepest->rootCanvas(), overriding->GetComponent<Canvas>());
    root->GetComponent<Canvas>()->SetEnabled(false);
    EXPECT_EQ(inner->rootCanvas(), inner) << "a disabled canvas above does not count";
}

TEST_F(CanvasTest, ACameraMapsWorldToScreenAndBackAndItsCanvasFillsItsView)
{
    SceneObject* eye = world().CreateObject("Camera");
    auto* camera = eye->AddComponent<Engine::Camera>();
    camera->SetOrthographicSize(10);  // 20 units over 1920 pixels
    eye->transform().SetLocalPosition({1, 2, -5});
    eye->transform().SetLocalRotation(Engine::Quaternion::AngleAxis(90, {0, 0, 1}));
    struct Case {
        Vector3 world, screen;
    };
    // A unit is 1920 / 20 = 96 pixels, and the third screen value is the distance from the camera
    // at z = -5: z = 0 gives 5 and z = 7 gives 12. After the quarter turn world left is screen up,
    // so a point one unit to the left lands 96 pixels higher.
    const Case cases[] = {
        {{1, 2, 0}, {540, 960, 5}},
        {{1, 3, 0}, {540 + 96, 960, 5}},  // the camera is turned: world up is screen right
        {{0, 2, 7}, {540, 960 + 96, 12}},
    };
    for (const Case& c : cases) {
        ExpectNear(camera->WorldToScreenPoint(c.world), c.screen);
        // The way back needs the depth in z as well, since a pixel alone does not fix a point in
        // the world.
        ExpectNear(camera->ScreenToWorldPoint(c.screen), c.world);
    }

    SceneObject* object = MakeCanvas("Seen");
    auto* canvas = object->GetComponent<Canvas>();
    canvas->SetRenderMode(Engine::RenderMode::ScreenSpaceCamera);
    canvas->SetPlaneDistance(50);
    canvas->SetWorldCamera(camera);
    EXPECT_EQ(canvas->eventCamera(), camera);
    const auto corners = object->GetComponent<RectTransform>()->GetWorldCorners();
    // Corner 0 is the bottom left and corner 2 the top right. They land on the corners of the
    // screen at the plane distance, although the camera is moved and turned.
    ExpectNear(camera->WorldToScreenPoint(corners[0]), {0, 0, 50});
    ExpectNear(camera->WorldToScreenPoint(corners[2]), {1080, 1920, 50});
    world().DestroyImmediate(eye);
    EXPECT_EQ(canvas->eventCamera(), nullptr) << "a gone camera reads as none: the canvas acts as an overlay";
}

TEST_F(CanvasTest, ACanvasThroughAPerspectiveCameraFillsItsViewAndTakesPointsWhereTheyShow)
{
    SceneObject* eye = world().CreateObject("Camera");
    auto* camera = eye->AddComponent<Engine::Camera>();
    camera->SetOrthographic(false);
    camera->SetFieldOfView(90);  // at depth 50 the view is 100 units high
    eye->transform().SetLocalPosition({3, 0, -5});
    SceneObject* object = MakeCanvas("Seen");
    auto* canvas = object->GetComponent<Canvas>();
    canvas->SetRenderMode(Engine::RenderMode::ScreenSpaceCamera);
    canvas->SetPlaneDistance(50);
    canvas->SetWorldCamera(camera);
    const auto corners = object->GetComponent<RectTransform>()->GetWorldCorners();
    ExpectNear(camera->WorldToScreenPoint(corners[0]), {0, 0, 50});
    ExpectNear(camera->WorldToScreenPoint(corners[2]), {1080, 1920, 50});
    // The height follows from the angle: 2 * 50 * tan(45°) = 100.
    EXPECT_NEAR(corners[2].y - corners[0].y, 100, 1e-3f);

    // A box off the centre: its middle on the screen falls inside it, a point beside it not.
    SceneObject* box = MakeBox(object, "Box", {300, 400}, {100, 100});
    auto* rect = box->GetComponent<RectTransform>();
    const Engine::Vector2 middle = RectTransform::WorldToScreenPoint(camera, box->transform().position());
    // A canvas unit still shows as one pixel, so the box's offset of (300, 400) from the centre
    // can be added directly to (540, 960).
    EXPECT_NEAR(middle.x, 540 + 300, 1e-2f);
    EXPECT_NEAR(middle.y, 960 + 400, 1e-2f);
    EXPECT_TRUE(RectTransform::RectangleContainsScreenPoint(*rect, middle, camera));
    // The box is 100 wide, so its edge lies 50 from the middle, and a point 60 away is 10 outside.
    EXPECT_FALSE(RectTransform::RectangleContainsScreenPoint(*rect, {middle.x + 60, middle.y}, camera));
}

TEST_F(CanvasTest, EachWorldStartsOnTheDefaultScreenAndABadSizeIsRefused)
{
    EXPECT_EQ(Engine::Screen::width(), 1080);
    EXPECT_EQ(Engine::Screen::height(), 1920);
    Engine::Screen::SetSize(800, 600);
    Engine::Screen::SetSafeArea({0, 40, 800, 520});
    EXPECT_EQ(Engine::Screen::safeArea(), (Engine::Rect{0, 40, 800, 520}));
    // One bad side refuses the whole size; the width stays 800 and an error is logged.
    Engine::Screen::SetSize(0, 600);
    EXPECT_EQ(Engine::Screen::width(), 800);
    EXPECT_EQ(CountLogged(Engine::LogType::Error), 1);
    // Making a world puts the shared screen back to its default size and the safe area to the full
    // screen, even while the fixture's world still exists.
    Engine::World fresh;
    EXPECT_EQ(Engine::Screen::width(), 1080);
    EXPECT_EQ(Engine::Screen::safeArea(), (Engine::Rect{0, 0, 1080, 1920}));
}

// Reads Escape in its update.
class KeyReader : public Engine::Component {
public:
    std::vector<int> framesDown;

protected:
    void Update() override
    {
        // The key is read before the press below, so a press made in this Update is first noted in
        // the next frame.
        if (Engine::Input::GetKeyDown(Engine::KeyCode::Escape)) framesDown.push_back(Engine::Time::frameCount());
        if (pressInFrame == Engine::Time::frameCount()) Engine::Input::PressKey(Engine::KeyCode::Escape);
    }

public:
    // No frame has the number -1, so a reader presses nothing until a test sets this.
    int pressInFrame = -1;
};

TEST_F(CanvasTest, AKeyIsDownFromItsPressUntilTheEndOfTheFrameItWasPressedFor)
{
    auto* reader = world().CreateObject("Reader")->AddComponent<KeyReader>();
    Step();
    // Pressed between frames 1 and 2: it reads as down at once, is seen by the Update of frame 2
    // and is gone when that frame ends.
    Engine::Input::PressKey(Engine::KeyCode::Escape);
    EXPECT_TRUE(Engine::Input::GetKeyDown(Engine::KeyCode::Escape));
    EXPECT_FALSE(Engine::Input::GetKeyDown(Engine::KeyCode::Return));
    Step();  // frame 2
    EXPECT_FALSE(Engine::Input::GetKeyDown(Engine::KeyCode::Escape));
    reader->pressInFrame = 4;
    StepFrames(4);  // frames 3 to 6
    EXPECT_EQ(reader->framesDown, (std::vector<int>{2, 5})) << "a press inside frame 4 holds through frame 5";
    EXPECT_FALSE(Engine::Input::GetKeyDown(Engine::KeyCode::Escape));
}

class Listener : public Engine::Component, public Engine::MessageReceiver {
public:
    std::vector<int> got;
    bool ReceiveMessage(std::string_view name, const std::any& argument) override
    {
        if (name != "InitItem") return false;
        // any_cast throws std::bad_any_cast when the argument is not exactly an int; the last
        // check of the message test relies on this.
        got.push_back(std::any_cast<int>(argument));
        return true;
    }
};

TEST_F(CanvasTest, AMessageReachesEveryEnabledReceiverThatTakesIt)
{
    SceneObject* item = world().CreateObject("Item");
    auto* first = item->AddComponent<Listener>();
    auto* second = item->AddComponent<Listener>();
    // One more component on the object, yet the result stays 2: SendMessage counts the receivers
    // that took the message, not the components.
    item->AddComponent<RectTransform>();
    EXPECT_EQ(Engine::SendMessage(*item, "InitItem", 3), 2);
    second->SetEnabled(false);
    EXPECT_EQ(Engine::SendMessage(*item, "InitItem", 4), 1);
    EXPECT_EQ(Engine::SendMessage(*item, "OnShow"), 0) << "nobody takes it: dropped";
    EXPECT_EQ(first->got, (std::vector<int>{3, 4}));
    EXPECT_EQ(second->got, (std::vector<int>{3}));
    // The name matches but the argument is a string, so the enabled listener throws. It does not
    // count as having taken the message, and the disabled one is not asked, which leaves one
    // logged exception.
    EXPECT_EQ(Engine::SendMessage(*item, "InitItem", std::string("bad")), 0);
    EXPECT_EQ(CountLogged(Engine::LogType::Exception), 1) << "a receiver that fails is logged";
}

}  // namespace
