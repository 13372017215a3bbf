/*
 * Checks that a background picture is scaled evenly on all axes so that it covers its canvas. The
 * fixture builds a canvas from a reference resolution and an actual size, and hangs a picture with
 * the adapter below it. The adapter works while the world is stepped, so each test builds its
 * objects, steps, and only then reads the local scale.
 */
#include "assets/startup/BackgroundAdapter.h"
#include "platform/engine/Transform.h"
#include "tests/support/EngineFixture.h"

#include <gtest/gtest.h>

using Quillborne::Framework::Assets::BackgroundAdapter;

namespace {

class BackgroundAdapterTest : public EngineTest {
protected:
    Engine::CanvasScaler* MakeCanvas(Engine::Vector2 reference, Engine::Vector2 size)
    {
        Engine::SceneObject* canvas = world().CreateObject("Canvas");
        auto* scaler = canvas->AddComponent<Engine::CanvasScaler>();
        scaler->SetReferenceResolution(reference);
        scaler->SetCanvasSize(size);
        return scaler;
    }

    Engine::SceneObject* MakeBackground(Engine::SceneObject* parent)
    {
        Engine::SceneObject* picture = world().CreateObject("Background");
        picture->SetParent(parent);
        picture->AddComponent<BackgroundAdapter>();
        return picture;
    }
};

}  // namespace

TEST_F(BackgroundAdapterTest, ThePictureTakesTheLargerRatioSoItCoversTheCanvas)
{
    struct Case {
        Engine::Vector2 reference, canvas;
        float scale;
    };
    // The scale is the larger of the width and height ratios: 2400/1920 gives 1.25 against 1, and
    // 2160/1080 gives 2 against 1. In the last case both ratios are 0.5, so the picture may also
    // shrink.
    for (const Case& c : {Case{{1080, 1920}, {1080, 2400}, 1.25f}, Case{{1080, 1920}, {2160, 1920}, 2.0f},
                          Case{{1080, 1920}, {540, 960}, 0.5f}}) {
        Engine::CanvasScaler* scaler = MakeCanvas(c.reference, c.canvas);
        // An object between canvas and picture makes the adapter find the scaler further up than
        // its direct parent.
        Engine::SceneObject* holder = world().CreateObject("Holder");
        holder->SetParent(&scaler->sceneObject());
        Engine::SceneObject* picture = MakeBackground(holder);
        Step();
        EXPECT_EQ(picture->transform().localScale(), (Engine::Vector3{c.scale, c.scale, c.scale}));
    }
}

TEST_F(BackgroundAdapterTest, TheScaleFollowsTheCanvasEveryFrame)
{
    Engine::CanvasScaler* scaler = MakeCanvas({100, 100}, {100, 100});
    Engine::SceneObject* picture = MakeBackground(&scaler->sceneObject());
    Step();
    EXPECT_EQ(picture->transform().localScale().x, 1.0f);
    // The height ratio is now 300/100 while the width ratio stays 1, so the next step must give 3.
    scaler->SetCanvasSize({100, 300});
    Step();
    EXPECT_EQ(picture->transform().localScale().y, 3.0f);
}

TEST_F(BackgroundAdapterTest, WithoutACanvasOrWithAZeroReferenceThePictureKeepsScaleOne)
{
    Engine::SceneObject* alone = MakeBackground(nullptr);
    // A zero reference leaves no ratio to divide by, so the picture must keep scale one.
    Engine::CanvasScaler* broken = MakeCanvas({0, 0}, {100, 100});
    Engine::SceneObject* underBroken = MakeBackground(&broken->sceneObject());
    Step();
    EXPECT_EQ(alone->transform().localScale(), (Engine::Vector3{1, 1, 1}));
    EXPECT_EQ(underBroken->transform().localScale(), (Engine::Vector3{1, 1, 1}));
}
