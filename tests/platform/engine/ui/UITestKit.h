// Helpers for the UI toolkit tests: canvases, boxes with an image, an event system and a
// component that notes every pointer event it gets.
#pragma once

#include "platform/engine/SceneObject.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/EventSystem.h"
#include "platform/engine/ui/Graphic.h"
#include "platform/engine/ui/RectTransform.h"
#include "tests/support/EngineFixture.h"

#include <string>
#include <vector>

namespace UITestKit {

using Engine::SceneObject;
using Engine::Vector2;

// Notes "<kind> <object>" for each pointer event, into a journal the fixture clears.
class Recorder : public Engine::Component,
                 public Engine::IPointerDownHandler,
                 public Engine::IPointerUpHandler,
                 public Engine::IPointerClickHandler,
                 public Engine::IBeginDragHandler,
                 public Engine::IDragHandler,
                 public Engine::IEndDragHandler,
                 public Engine::IScrollHandler {
public:
    static std::vector<std::string>& Journal()
    {
        static std::vector<std::string> journal;
        return journal;
    }
    void OnPointerDown(const Engine::PointerEventData&) override { Note("down"); }
    void OnPointerUp(const Engine::PointerEventData&) override { Note("up"); }
    void OnPointerClick(const Engine::PointerEventData&) override { Note("click"); }
    void OnBeginDrag(const Engine::PointerEventData&) override { Note("begin"); }
    void OnDrag(const Engine::PointerEventData& data) override
    {
        Note("drag " + std::to_string(static_cast<int>(data.delta.x)));
    }
    void OnEndDrag(const Engine::PointerEventData&) override { Note("end"); }
    void OnScroll(const Engine::PointerEventData&) override { Note("scroll"); }

private:
    void Note(const std::string& kind) { Journal().push_back(kind + " " + sceneObject().name()); }
};

// Only clicks.
class ClickRecorder : public Engine::Component, public Engine::IPointerClickHandler {
public:
    void OnPointerClick(const Engine::PointerEventData&) override { Recorder::Journal().push_back("click " + sceneObject().name()); }
};

class UITest : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        Recorder::Journal().clear();
    }

    static std::vector<std::string>& Journal() { return Recorder::Journal(); }

    // An overlay canvas with a raycaster over the default 1080 x 1920 screen.
    SceneObject* MakeCanvas(const std::string& name, int sortingOrder = 0, SceneObject* parent = nullptr)
    {
        SceneObject* object = world().CreateObject(name);
        if (parent) object->SetParent(parent);
        object->AddComponent<Engine::RectTransform>();
        auto* canvas = object->AddComponent<Engine::Canvas>();
        canvas->SetSortingOrder(sortingOrder);
        if (parent) canvas->SetOverrideSorting(true);
        object->AddComponent<Engine::GraphicRaycaster>();
        return object;
    }

    // A box with an image, anchored at the middle of its parent: on an overlay canvas of the
    // default screen its middle is at (540 + x, 960 + y) pixels.
    SceneObject* MakeBox(SceneObject* parent, const std::string& name, Vector2 anchored = {}, Vector2 size = {100, 100})
    {
        SceneObject* object = world().CreateObject(name);
        object->SetParent(parent);
        auto* rect = object->AddComponent<Engine::RectTransform>();
        rect->SetSizeDelta(size);
        rect->SetAnchoredPosition(anchored);
        object->AddComponent<Engine::Image>();
        return object;
    }

    Engine::EventSystem& Events()
    {
        if (!m_events) m_events = world().CreateObject("EventSystem")->AddComponent<Engine::EventSystem>();
        return *m_events;
    }

    std::vector<std::string> HitNames(Vector2 point)
    {
        std::vector<std::string> names;
        for (Engine::Graphic* graphic : Events().RaycastAll(point)) names.push_back(graphic->sceneObject().name());
        return names;
    }

    static constexpr Vector2 Middle{540, 960};

private:
    Engine::EventSystem* m_events = nullptr;
};

}  // namespace UITestKit
