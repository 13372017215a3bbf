/*
 * Turns a template name into an item in the scene in two steps: the call itself only starts an
 * asynchronous load, and the completion handler makes the copy, names it and hangs it under the
 * parent.
 */
#include "ui/widgets/UITools.h"

#include "assets/hotfix/FrameworkConstant.h"
#include "assets/manager/Assets.h"
#include "kernel/log/Log.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/assets/SceneObjectTemplate.h"
#include "ui/widgets/Placement.h"

namespace Quillborne::Framework::UI {

void UITools::CreateUiItem(const std::string& name, Engine::SceneObject* parent)
{
    auto request = Assets::Assets::LoadAssetAsync(FrameworkConstant::AssetPath::GetUIItemTemplate(name),
                                                  Engine::AssetType::SceneObjectTemplate);
    // Kept because a null handle alone is ambiguous later: with false it means top level, with
    // true it means the parent is gone and no copy is made.
    const bool parented = parent != nullptr;
    Engine::ObjectHandle<Engine::SceneObject> parentHandle(parent);
    request->completed += [name, parented, parentHandle](Assets::AssetRequest& done) {
        // The copy does not need the template once it is made.
        struct ReleaseAtEnd {
            // The destructor gives the load back on each early return of the handler as well as at
            // its end.
            Assets::AssetRequest& request;
            ~ReleaseAtEnd() { request.Release(); }
        } release{done};
        auto templateAsset = done.GetAsset<Engine::SceneObjectTemplate>();
        if (!templateAsset) {
            Log::Error("CreateItem error dont find :" + name);
            return;
        }
        Engine::SceneObject* target = parentHandle.Get();
        if (parented && target == nullptr) return;
        Engine::SceneObject* instance = templateAsset->Instantiate();
        if (instance == nullptr) return;
        instance->SetName(name);
        if (target != nullptr) {
            Placement::SetParentKeepingWorld(*instance, target);
            // Follows the parenting because keeping the world placement can rewrite the local
            // scale: a copy of world scale 1 under a parent scaled by 2 would end at 0.5.
            instance->transform().SetLocalScale({1, 1, 1});
        }
    };
}

}  // namespace Quillborne::Framework::UI
