// The hot-update module: calls the supplied actions, each guarded.
#include "assets/hotfix/HotfixManager.h"

#include "platform/engine/Guarded.h"

#include <utility>

namespace Quillborne::Framework::Hotfix {

void HotfixManager::Update(float elapseSeconds, float realElapseSeconds)
{
    if (!_hotfixUpdate) return;
    // A copy: the action may replace itself while it runs.
    UpdateAction action = _hotfixUpdate;
    Engine::InvokeGuarded("HotfixManager.Update", [&] { action(elapseSeconds, realElapseSeconds); });
}

void HotfixManager::Shutdown()
{
    if (!_hotfixOnDestroy) return;
    OnDestroyAction action = _hotfixOnDestroy;
    Engine::InvokeGuarded("HotfixManager.Shutdown", [&] { action(); });
}

void HotfixManager::SetHotfixUpdateAction(UpdateAction action) { _hotfixUpdate = std::move(action); }

void HotfixManager::SetHotfixOnDestroyAction(OnDestroyAction action) { _hotfixOnDestroy = std::move(action); }

}  // namespace Quillborne::Framework::Hotfix
