#include "app/component/ProcedureComponent.h"

#include "kernel/base/QuillborneFrameworkException.h"
#include "kernel/fsm/IFsmManager.h"
#include "kernel/module/FrameworkBoot.h"

#include <algorithm>
#include <typeinfo>

namespace Quillborne::AppComponent {

using Framework::FrameworkBoot;
using Framework::QuillborneFrameworkException;

ProcedureComponent::ProcedureBase* ProcedureComponent::CurrentProcedure()
{
    return Forward(static_cast<ProcedureBase*>(nullptr), [](auto& procedures) { return procedures.CurrentProcedure(); });
}

void ProcedureComponent::Start(std::vector<std::unique_ptr<ProcedureBase>> procedures, ProcedureBase* entranceProcedure)
{
    auto* manager = Module();
    if (manager == nullptr) return;
    // Checked before the machine is made, so a bad entrance leaves no machine that never starts.
    const bool listed = entranceProcedure != nullptr &&
                        std::any_of(procedures.begin(), procedures.end(),
                                    [entranceProcedure](const auto& procedure) { return procedure.get() == entranceProcedure; });
    if (!listed) throw QuillborneFrameworkException("Entrance procedure is invalid.");
    const std::type_info& entranceType = typeid(*entranceProcedure);

    manager->Initialize(FrameworkBoot::GetModule<Framework::Fsm::IFsmManager>(), std::move(procedures));
    // Kept once the machine owns it, before it is entered: its OnEnter may ask for it.
    m_EntranceProcedure = entranceProcedure;
    manager->StartProcedure(&entranceType);
}

}  // namespace Quillborne::AppComponent
