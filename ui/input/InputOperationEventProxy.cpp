/*
 * Runs the loaded creators on each frame update and forwards the events they make to InputManager.
 * Init hooks Update to the frame updater, Update calls the creators in turn, and a creator can
 * hand its event to DispatchInputOperationEvent. Both steps do nothing while the proxies are
 * inactive.
 */
#include "ui/input/InputOperationEventProxy.h"

#include "kernel/base/ExceptionText.h"
#include "kernel/log/Log.h"
#include "kernel/updater/FrameUpdater.h"
#include "ui/input/InputManager.h"

namespace Quillborne::Framework::UI {

void InputOperationEventProxy::Init()
{
    FrameUpdater::Event<UpdateEventArgs>& onUpdate = FrameUpdater::Instance().OnFrameUpdate;
    const FrameUpdater::Event<UpdateEventArgs>::Handler update(&InputOperationEventProxy::Update);
    // Removing first keeps a single subscription after repeated calls; otherwise each creator
    // would run several times a frame.
    onUpdate.Remove(update);
    onUpdate.Add(update);
}

void InputOperationEventProxy::Update(const std::any& /*sender*/, UpdateEventArgs& /*args*/)
{
    if (!IInputProxyBase::IsActive()) return;
    // Over a copy: a creator may load or unload creators, itself included.
    const std::vector<Creater> creates = s_creates;
    for (const Creater& entry : creates) {
        try {
            entry.creater->EventTriggerLogic();
        } catch (...) {
            // typeid of the dereferenced pointer gives the creator's own class for the log, not
            // the interface.
            Log::Error("InputOperationEventProxy Update Exception: " + std::string(Engine::Reflect::ShortNameOf(Engine::Reflect::FullNameOf(
                                                                            typeid(*entry.creater)))) +
                       " " + ExceptionText(std::current_exception()));
        }
    }
}

void InputOperationEventProxy::DispatchInputOperationEvent(const IInputOperationEventBase& inputOperationEventBase, std::string_view eventName)
{
    if (!IInputProxyBase::IsActive()) return;
    InputManager::Dispatch(eventName, inputOperationEventBase);
}

}  // namespace Quillborne::Framework::UI
