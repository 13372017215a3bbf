/*
 * Lifts one control above the guide's mask and later puts it back. Enabling the component only
 * raises RunGuide; the next Update lowers it and applies the highlight once. SetHeightLight notes
 * in status what it adds and what it overwrites, and ClearGuide works from that record, so the two
 * must change together.
 */
#include "ui/guide/GuideHeightLightComponent.h"

#include "platform/engine/SceneObject.h"
#include "platform/engine/World.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/EventSystem.h"

#include <nlohmann/json.hpp>

namespace Quillborne::Framework::UI {

void GuideHeightLightComponent::Update()
{
    if (!RunGuide) return;
    RunGuide = false;
    SetHeightLight();
}

void GuideHeightLightComponent::SetHeightLight()
{
    Engine::SceneObject& object = sceneObject();
    auto* canvas = object.GetComponent<Engine::Canvas>();
    if (canvas == nullptr) {
        canvas = object.AddComponent<Engine::Canvas>();
        status.isCreateCanvas = true;
    }
    if (object.GetComponent<Engine::GraphicRaycaster>() == nullptr) {
        (void)object.AddComponent<Engine::GraphicRaycaster>();
        status.isCreateGraphic = true;
    }
    // Applied again after a re-enabling: the canvas already carries the guide's sorting, and
    // recording it would lose the sorting the control had before the highlight.
    if (!m_applied) {
        status.OldOverrideSorting = canvas->overrideSorting();
        status.OldSortingOrder = canvas->sortingOrder();
        status.oldSortingLayerName = canvas->sortingLayerName();
    }
    canvas->SetOverrideSorting(true);
    canvas->SetSortingOrder(order);
    canvas->SetSortingLayerName(GuideSortingLayer);
    m_applied = true;
}

void GuideHeightLightComponent::ClearGuide()
{
    Engine::SceneObject& object = sceneObject();
    Engine::World& world = object.GetWorld();
    m_applied = false;
    // Drops a highlight that OnEnable asked for but Update has not applied yet; otherwise it would
    // come back on the next frame.
    RunGuide = false;
    // The raycaster is dealt with before the canvas, since two of the paths below return early.
    if (auto* raycaster = object.GetComponent<Engine::GraphicRaycaster>(); raycaster != nullptr && status.isCreateGraphic)
        world.DestroyImmediate(raycaster);
    auto* canvas = object.GetComponent<Engine::Canvas>();
    if (canvas == nullptr) return;
    if (status.isCreateCanvas) {
        world.DestroyImmediate(canvas);
        return;
    }
    canvas->SetOverrideSorting(status.OldOverrideSorting);
    canvas->SetSortingOrder(status.OldSortingOrder);
    canvas->SetSortingLayerName(status.oldSortingLayerName);
}

void GuideHeightLightComponent::ApplyFields(const nlohmann::json& fields)
{
    // A missing or non-integer order, such as 2.5 or "2", leaves the present value. A highlight
    // already applied keeps its old order until SetHeightLight runs again.
    if (auto it = fields.find("order"); it != fields.end() && it->is_number_integer()) order = it->get<int>();
}

}  // namespace Quillborne::Framework::UI
