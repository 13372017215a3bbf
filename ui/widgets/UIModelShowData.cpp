// A preview's model swaps and its disposal.
#include "ui/widgets/UIModelShowData.h"

#include "assets/hotfix/FrameworkConstant.h"
#include "kernel/log/Log.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/World.h"
#include "platform/engine/pool/PoolGroup.h"
#include "ui/widgets/UITemplatePools.h"
#include "ui/windows/UIManager.h"

namespace Quillborne::Framework::UI {

namespace {

// Swaps the model of a preview and takes the preview down. ChangeModel gives the old model back
// and spawns the new one at once when its pool exists, or from a callback when the template has to
// be loaded first; both ways end in Place. The counter m_change ties a spawn to its request, and
// Dispose raises it too, so late callbacks do nothing.
void SetLayerBelow(Engine::SceneObject& object, int layer)
{
    object.SetLayer(layer);
    for (int i = 0; i < object.ChildCount(); ++i) SetLayerBelow(*object.GetChild(i), layer);
}

void GiveBack(Engine::SceneObject& spawned)
{
    if (Engine::PoolGroup* group = UIManager::UIPoolGroup(); group != nullptr && group->IsSpawned(spawned))
        (void)group->Despawn(spawned);
    spawned.SetActive(false);
}

}  // namespace

void UIModelShowData::Place(Engine::SceneObject& spawned, int layer)
{
    spawned.SetParent(root.Get(), false);
    spawned.transform().SetLocalPosition({0, 0, 0});
    spawned.transform().SetLocalRotation(Engine::Quaternion::Identity());
    spawned.transform().SetLocalScale({1, 1, 1});
    SetLayerBelow(spawned, layer);
    model = Engine::ObjectHandle<Engine::SceneObject>(&spawned);
}

void UIModelShowData::ChangeModel(const std::string& modelName)
{
    if (Engine::SceneObject* old = model.Get()) {
        m_layer = old->layer();
        GiveBack(*old);
    }
    model = {};
    // The spawn below captures this number. If A is requested as change 1 and B as change 2, A's
    // late callback compares 1 with 2 and returns.
    const std::uint64_t change = ++m_change;
    if (!root.IsAlive()) {
        Log::Error("UIModelShowData.ChangeModel: the preview of " + modelName + " is disposed");
        return;
    }
    // Held weakly, a pending load does not keep a dropped preview alive.
    std::weak_ptr<UIModelShowData> weak = weak_from_this();
    auto spawn = [weak, change, modelName] {
        auto self = weak.lock();
        Engine::PoolGroup* group = UIManager::UIPoolGroup();
        if (!self || self->m_change != change || !self->root.IsAlive() || group == nullptr) return;
        if (Engine::SceneObject* spawned = group->Spawn(modelName)) self->Place(*spawned, self->m_layer);
    };
    Engine::PoolGroup* group = UIManager::UIPoolGroup();
    if (group != nullptr && group->HasPool(modelName)) {
        spawn();
        return;
    }
    UITemplatePools::Load(modelName, FrameworkConstant::AssetPath::GetUIModelShow(modelName), spawn);
}

void UIModelShowData::Dispose()
{
    ++m_change;  // a model still loading is not placed any more
    // The model hangs below the top object, so it goes back to the pool before that object is
    // destroyed.
    if (Engine::SceneObject* shown = model.Get()) GiveBack(*shown);
    model = {};
    if (Engine::SceneObject* object = top.Get())
        if (Engine::World* world = Engine::World::Current()) world->Destroy(object);
}

}  // namespace Quillborne::Framework::UI
