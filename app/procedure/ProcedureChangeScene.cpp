/*
 * Entry puts the game speed back to normal, then reads the next scene's name and the
 * loading-window flag from the machine's data into members. The loading window opens only when the
 * flag asks for it and the UI manager can make it. Whoever requests a scene change must set both
 * items before this state is entered.
 */
#include "app/procedure/ProcedureChangeScene.h"

#include "app/boot/AppBoot.h"
#include "app/constant/Constant.h"
#include "assets/hotfix/FrameworkConstant.h"
#include "assets/manager/Assets.h"
#include "kernel/log/Log.h"
#include "kernel/utility/Text.h"
#include "kernel/variable/Variable.h"
#include "platform/engine/pool/PoolGroup.h"
#include "ui/windows/UIManager.h"

#include <exception>

namespace Quillborne::App {

namespace {

using Framework::Log;

// The request's item of that class; none (logged) for an item of another class.
template <typename TVar>
std::shared_ptr<TVar> Item(Framework::Procedure::ProcedureOwner& machine, std::string_view name)
{
    // An item of the wrong class makes the read throw; catching it here lets OnEnter treat it like
    // a missing item and use its defaults.
    try {
        return machine.GetData<TVar>(name);
    } catch (const std::exception& e) {
        Log::Error(Framework::Utility::Text::Format("ProcedureChangeScene: the item '{0}' is unreadable and counts as absent: {1}",
                                                    std::string(name), std::string(e.what())));
        return nullptr;
    }
}

// Whether the UI manager can make a window of that name: a template pool of the name, or its
// template in the asset bundles.
bool UIKnows(const std::string& name)
{
    // The pool is asked first because a pooled template is enough by itself, even with no asset
    // manager present.
    Engine::PoolGroup* group = Framework::UI::UIManager::UIPoolGroup();
    if (group != nullptr && group->HasPool(name)) return true;
    // The bundle table is read only once a current asset manager exists.
    if (!Framework::Assets::Assets::HasCurrent()) return false;
    return Framework::Assets::Assets::AssetToBundles().contains(Framework::FrameworkConstant::AssetPath::GetUI(name));
}

}  // namespace

void ProcedureChangeScene::OnEnter(Framework::Procedure::ProcedureOwner* procedureOwner)
{
    ProcedureBase::OnEnter(procedureOwner);
    AppComponent::AppBoot::Instance()->ResetNormalGameSpeed();
    std::shared_ptr<Framework::VarString> sceneName = Item<Framework::VarString>(*procedureOwner, Constant::Procedure::NextSceneName);
    std::shared_ptr<Framework::VarBool> needLoadingUI = Item<Framework::VarBool>(*procedureOwner, Constant::Procedure::IsNeedLoadingUI);
    // Both members are assigned on every entry, so a missing item gives an empty name or false and
    // not the value of an earlier scene change.
    m_nextSceneName = sceneName ? sceneName->Value() : std::string();
    m_isNeedLoadingUI = needLoadingUI ? needLoadingUI->Value() : false;
    if (!m_isNeedLoadingUI) return;
    // Checked before opening, so an unknown window costs a log line and the procedure carries on.
    if (!UIKnows(SceneLoadingWindowName)) {
        Log::Error("ProcedureChangeScene: no '{0}' is known to the UI manager; the scene changes without it.",
                   std::string(SceneLoadingWindowName));
        return;
    }
    (void)Framework::UI::UIManager::OpenUIWindow(SceneLoadingWindowName);
}

}  // namespace Quillborne::App
