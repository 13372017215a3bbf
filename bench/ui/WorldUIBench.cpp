// The late pass of world-anchored UI: 500 elements bound to scene objects seen by a
// perspective camera, half of them following objects that move every frame (re-projected and
// moved), half standing (projected and left alone), all in view (target: ours under 50 us a
// pass). Beside it the same work in a plain loop: the same cameras, the same 500 objects, the
// same view test, viewport-to-world map and element moves on 500 elements of its own, with
// the last positions in a plain vector instead of the components and their bindings (target:
// ours at most 2x). Objects are moved outside the timing, to the same places for both sides;
// the sides alternate in one run.
#include "bench/support/Alternation.h"
#include "bench/support/BenchWorld.h"
#include "kernel/module/FrameworkBoot.h"
#include "platform/engine/Camera.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Transform.h"
#include "platform/engine/World.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/RectTransform.h"
#include "services/ServiceModules.h"
#include "ui/windows/UIAnimManager.h"
#include "ui/windows/UILayerManager.h"
#include "ui/windows/UIStackManager.h"
#include "ui/windows/UIManager.h"
#include "ui/windows/WindowComponents.h"
#include "ui/world/WorldUIBindTransform.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

namespace {

using namespace Quillborne::Framework;
using Engine::Vector3;
using QuillBench::BenchWorld;

constexpr int kElements = 500;
constexpr float kViewMargin = 0.2f;

// Exposes the component's late hook, the one the frame calls.
class BenchBind final : public UI::WorldUIBindTransform {
public:
    void RunLatePass() { LateUpdate(); }
};

// A UI root with one camera data (camera at z -100, a camera canvas 100 in front of it), a
// scene camera, 500 followed objects spread over its view, and two sets of 500 elements.
class WorldStage {
public:
    WorldStage()
    {
        RegisterServiceModules();
        UI::RegisterWindowComponents();
        Engine::SceneObject* root = m_world->CreateObject("UIManager");
        auto* layers = root->AddComponent<UI::UILayerManager>();
        root->AddComponent<UI::UIAnimManager>();
        root->AddComponent<UI::UIStackManager>();
        Engine::SceneObject* cameraRoot = Child(root, "UICamera");
        Engine::SceneObject* uiCameraObject = Child(cameraRoot, "Camera");
        uiCameraObject->transform().SetPosition({0, 0, -100});
        auto* uiCamera = uiCameraObject->AddComponent<Engine::Camera>();
        Engine::SceneObject* canvasObject = Child(cameraRoot, "Canvas");
        canvasObject->AddComponent<Engine::RectTransform>();
        auto* canvas = canvasObject->AddComponent<Engine::Canvas>();
        canvas->SetRenderMode(Engine::RenderMode::ScreenSpaceCamera);
        canvas->SetWorldCamera(uiCamera);
        UI::UICameraData data;
        data.m_key = "UICamera";
        data.m_root = Engine::ObjectHandle<Engine::SceneObject>(cameraRoot);
        data.m_camera = Engine::ObjectHandle<Engine::Camera>(uiCamera);
        data.m_canvas = Engine::ObjectHandle<Engine::Canvas>(canvas);
        Engine::SceneObject* layer = Child(canvasObject, "GameUI");
        auto* layerRect = layer->AddComponent<Engine::RectTransform>();
        layerRect->SetAnchorMin({0, 0});
        layerRect->SetAnchorMax({1, 1});
        layerRect->SetSizeDelta({0, 0});
        for (auto* node : {&data.m_GameUILayerParent, &data.m_FixedLayerParent, &data.m_NormalLayerParent,
                           &data.m_TopbarLayerParent, &data.m_PopUpLayerParent})
            *node = Engine::ObjectHandle<Engine::Transform>(&layer->transform());
        layers->UICameraList.push_back(std::move(data));
        UI::UIManager::Init();

        Engine::SceneObject* sceneCameraObject = m_world->CreateObject("SceneCamera");
        sceneCameraObject->transform().SetPosition({0, 0, -10});
        m_sceneCamera = sceneCameraObject->AddComponent<Engine::Camera>();
        m_sceneCamera->SetOrthographic(false);  // a game camera; every point stays in its view

        Engine::SceneObject* binders = m_world->CreateObject("Binders");
        for (int i = 0; i < kElements; ++i) {
            Engine::SceneObject* followed = m_world->CreateObject("Followed" + std::to_string(i));
            followed->transform().SetPosition(Home(i));
            m_followed.push_back(&followed->transform());
            m_ours.push_back(Element(layer, "Ours", i));
            m_plain.push_back(Element(layer, "Plain", i));
            auto* bind = Child(binders, "Bind")->AddComponent<BenchBind>();
            bind->WorldCamera = Engine::ObjectHandle<Engine::Camera>(m_sceneCamera);
            bind->SetUIOffset(kUIOffset);
            bind->SetFollowTransform(m_followed.back());
            bind->SetTargetUI(m_ours.back());
            m_binds.push_back(bind);
        }
        m_oldPos.assign(kElements, Vector3{});
        m_world->Step(1.0f / 60);
    }
    ~WorldStage() { FrameworkBoot::Shutdown(); }

    // The moving half takes its place for this round, the same for both sides.
    void MoveObjects(int round)
    {
        const float shift = 0.25f * static_cast<float>(round % 8);
        for (int i = 0; i < kElements; i += 2) m_followed[i]->SetPosition(Home(i) + Vector3{shift, 0.5f * shift, 0});
    }

    void OursPass()
    {
        for (BenchBind* bind : m_binds) bind->RunLatePass();
    }

    // The same per element, as a plain loop would do it: the camera looked up and its object's
    // active flag read once, the followed point projected once for both the view test and the
    // viewport-to-world map through the UI camera, and the move when the position changed.
    void PlainPass()
    {
        const Engine::Camera& ui = *UI::UIManager::GetCamera();
        if (!m_sceneCamera->sceneObject().activeInHierarchy()) return;
        for (int i = 0; i < kElements; ++i) {
            const Vector3 point = m_followed[i]->position();
            const Vector3 view = m_sceneCamera->WorldToViewportPoint(point);
            if (!(view.z > 0 && view.x >= -kViewMargin && view.x <= 1 + kViewMargin && view.y >= -kViewMargin &&
                  view.y <= 1 + kViewMargin))
                continue;
            const Vector3 placed = ui.ViewportToWorldPoint(view);
            if (placed == m_oldPos[i]) continue;
            m_oldPos[i] = placed;
            Engine::Transform& moved = m_plain[i]->sceneObject().transform();
            moved.SetPosition(placed);
            Vector3 local = moved.localPosition();
            local.z = 0;
            moved.SetLocalPosition(local + kUIOffset);
        }
    }

    // Both sides put every element at the same place.
    bool Agree() const
    {
        for (int i = 0; i < kElements; ++i) {
            const Engine::Transform& ours = m_ours[i]->sceneObject().transform();
            if (ours.localPosition() != m_plain[i]->sceneObject().transform().localPosition()) return false;
        }
        return true;
    }

private:
    static constexpr Vector3 kUIOffset{0, 40, 0};

    // Spread over a grid inside the view, 10 in front of the scene camera.
    static Vector3 Home(int i)
    {
        return {-2.0f + 0.2f * static_cast<float>(i % 20), -3.0f + 0.25f * static_cast<float>(i / 20), 0};
    }

    Engine::SceneObject* Child(Engine::SceneObject* parent, const std::string& name)
    {
        Engine::SceneObject* made = m_world->CreateObject(name);
        made->SetParent(parent);
        return made;
    }
    Engine::RectTransform* Element(Engine::SceneObject* layer, const char* side, int i)
    {
        auto* rect = Child(layer, side + std::to_string(i))->AddComponent<Engine::RectTransform>();
        rect->SetSizeDelta({120, 30});
        return rect;
    }

    BenchWorld m_world{"worldui"};
    Engine::Camera* m_sceneCamera = nullptr;
    std::vector<Engine::Transform*> m_followed;
    std::vector<Engine::RectTransform*> m_ours;
    std::vector<Engine::RectTransform*> m_plain;
    std::vector<BenchBind*> m_binds;
    std::vector<Vector3> m_oldPos;
};

void BM_WorldUILatePassVsPlainLoop(benchmark::State& state)
{
    WorldStage stage;
    int round = 1;
    auto ours = [&] {
        stage.MoveObjects(round);
        return QuillBench::TimeBatch(1, [&] { stage.OursPass(); });
    };
    auto plain = [&] {
        stage.MoveObjects(round);
        return QuillBench::TimeBatch(1, [&] { stage.PlainPass(); });
    };
    const QuillBench::SideTotals totals = QuillBench::RunAlternating(state, ours, plain, [&] { ++round; });
    if (!stage.Agree()) state.SkipWithError("the two sides placed the elements differently");
    const double passes = static_cast<double>(state.iterations());
    const double oursUs = std::chrono::duration<double, std::micro>(totals.ours).count() / passes;
    const double plainUs = std::chrono::duration<double, std::micro>(totals.baseline).count() / passes;
    const double ratio = oursUs / plainUs;
    state.counters["ours_us"] = oursUs;
    state.counters["plain_us"] = plainUs;
    state.counters["ours_vs_plain"] = ratio;
    const bool met = oursUs < 50 && ratio <= 2;
    std::printf("WorldUI late pass, %d bound elements, half moving: ours %.2f us, plain loop %.2f us, ratio %.2f "
                "(target ours < 50 us and ratio <= 2, %s)\n",
                kElements, oursUs, plainUs, ratio, met ? "met" : "NOT MET");
}
BENCHMARK(BM_WorldUILatePassVsPlainLoop)->Iterations(4000);

}  // namespace
