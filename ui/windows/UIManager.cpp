// The window manager's accessors of the shared modules and the UI pool group.
#include "ui/windows/UIManager.h"

#include "kernel/module/FrameworkBoot.h"
#include "platform/engine/pool/PoolGroupTable.h"
#include "services/language/ILanguageManager.h"
#include "services/pool/IScenePoolManager.h"

namespace Quillborne::Framework::UI {

namespace {
bool s_isEscapeWork = true;
}

Event::IEventManager* UIManager::EventMgr() { return FrameworkBoot::Event(); }

LanguageManager::ILanguageManager* UIManager::LanguageMgr()
{
    return FrameworkBoot::GetModule<LanguageManager::ILanguageManager>();
}

Engine::PoolGroup* UIManager::UIPoolGroup()
{
    auto* pools = FrameworkBoot::GetModule<ObjectPool::IScenePoolManager>();
    if (pools == nullptr) return nullptr;
    if (Engine::PoolGroup* group = pools->GetWholeGroups().Get("UIGroup")) return group;
    return pools->CreatePoolGroup("UIGroup");
}

Engine::SceneObject* UIManager::UIManagerGo() { return nullptr; }
UI::UILayerManager* UIManager::UILayerManager() { return nullptr; }
UI::UIStackManager* UIManager::UIStackManager() { return nullptr; }
UI::UIAnimManager* UIManager::UIAnimManager() { return nullptr; }

bool UIManager::IsEscapeWork() { return s_isEscapeWork; }
void UIManager::IsEscapeWork(bool value) { s_isEscapeWork = value; }

}  // namespace Quillborne::Framework::UI
