/*
 * Loads a UI template, makes an instance of it under a root object and settles the load on each
 * path: a failure unloads the request, a success ties it to the instance. The caller's root handle
 * is the state kept between calls, read and filled by PoolRoot.
 */
#include "ui/messages/MessageTemplate.h"

#include "assets/hotfix/FrameworkConstant.h"
#include "assets/manager/Assets.h"
#include "kernel/log/Log.h"
#include "platform/engine/World.h"
#include "platform/engine/assets/SceneObjectTemplate.h"
#include "platform/engine/pool/PoolGroup.h"
#include "ui/windows/UIManager.h"

namespace Quillborne::Framework::UI {

namespace {

// The handle yields null once its object is gone; the root is then made anew in the pool group's
// world.
Engine::SceneObject* PoolRoot(const std::string& owner, const std::string& rootName,
                              Engine::ObjectHandle<Engine::SceneObject>& poolRoot)
{
    if (Engine::SceneObject* root = poolRoot.Get()) return root;
    Engine::PoolGroup* group = UIManager::UIPoolGroup();
    if (group == nullptr) {
        Log::Error(owner + ": no UI pool group \"" + UIManager::UIGroupName + "\" to hold " + rootName);
        return nullptr;
    }
    Engine::SceneObject* root = group->sceneObject().GetWorld().CreateObject(rootName);
    root->SetParent(&group->sceneObject());
    poolRoot = root->Handle();
    return root;
}

}  // namespace

Engine::SceneObject* MessageTemplate::Instantiate(const std::string& owner, const std::string& templateName,
                                                  const std::string& rootName,
                                                  Engine::ObjectHandle<Engine::SceneObject>& poolRoot)
{
    const std::string path = FrameworkConstant::AssetPath::GetUI(templateName);
    auto request = Assets::Assets::LoadAsset(path, Engine::AssetType::SceneObjectTemplate);
    // Null both when there is no request and when the request holds no such template.
    auto made = request ? request->GetAsset<Engine::SceneObjectTemplate>() : nullptr;
    if (made == nullptr) {
        Log::Error(owner + ": no template " + path + (request && !request->error.empty() ? ": " + request->error : ""));
        if (request) Assets::Assets::UnloadAsset(request);
        return nullptr;
    }
    Engine::SceneObject* root = PoolRoot(owner, rootName, poolRoot);
    // Without a root nothing is instantiated; PoolRoot has already logged why.
    Engine::SceneObject* instance = root == nullptr ? nullptr : made->Instantiate(root);
    if (instance == nullptr) {
        // No instance will hold the template, so the reference is given back here.
        Assets::Assets::UnloadAsset(request);
        return nullptr;
    }
    // The template stays loaded while an instance lives.
    request->Require(instance);
    return instance;
}

}  // namespace Quillborne::Framework::UI
