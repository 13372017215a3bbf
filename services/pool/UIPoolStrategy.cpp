// Layers of pooled UI objects.
#include "services/pool/UIPoolStrategy.h"

#include "platform/engine/SceneObject.h"
#include "platform/engine/Transform.h"

namespace Quillborne::Framework::ObjectPool {

// Moves pooled UI objects between two layers as they change state. The three hooks differ only in
// the layer they pass to SetSceneObjectLayer, and no state is kept between calls.
void UIPoolStrategy::ProcessRootContainer(Engine::Transform& container) { SetSceneObjectLayer(container, IdleLayer); }

void UIPoolStrategy::OnSpawn(Engine::Transform& result) { SetSceneObjectLayer(result, UsedLayer); }

void UIPoolStrategy::OnRecycle(Engine::Transform& result) { SetSceneObjectLayer(result, IdleLayer); }

void UIPoolStrategy::SetSceneObjectLayer(Engine::Transform& root, int layer)
{
    root.sceneObject().SetLayer(layer);
    // Recurses depth first, each object before its children, and skips a null child. The cost
    // grows with the size of the tree on every spawn and recycle.
    for (int i = 0; i < root.childCount(); ++i)
        if (Engine::Transform* child = root.GetChild(i)) SetSceneObjectLayer(*child, layer);
}

}  // namespace Quillborne::Framework::ObjectPool
