/*
 * Applies one sorting order in one of two ways: through the canvas on the object itself, or by a
 * recursive walk over the renderers below it.
 */
#include "ui/widgets/small/LayerSort.h"

#include "platform/engine/ComponentFields.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/Renderer.h"

namespace Quillborne::Framework::UI {

namespace {

void SortRenderers(const Engine::SceneObject& object, int order)
{
    // Ends the whole branch, since nothing under an inactive object is active. Objects activated
    // later keep their old order until Apply runs again.
    if (!object.activeInHierarchy()) return;
    for (Engine::Renderer* renderer : object.GetComponents<Engine::Renderer>()) renderer->SetSortingOrder(order);
    for (int i = 0; i < object.ChildCount(); ++i) SortRenderers(*object.GetChild(i), order);
}

}  // namespace

void LayerSort::Apply()
{
    if (auto* canvas = sceneObject().GetComponent<Engine::Canvas>()) {
        canvas->SetOverrideSorting(true);
        canvas->SetSortingOrder(order);
        // With a canvas, the renderers below it keep their own orders.
        return;
    }
    SortRenderers(sceneObject(), order);
}

void LayerSort::ApplyFields(const nlohmann::json& fields)
{
    Engine::ComponentFields(fields, *this, "LayerSort").Read("order", order);
}

}  // namespace Quillborne::Framework::UI
