#include "kernel/procedure/ProcedureManager.h"

#include "kernel/base/QuillborneFrameworkException.h"
#include "kernel/utility/Text.h"

#include <exception>
#include <utility>

namespace Quillborne::Framework::Procedure {

ProcedureManager::~ProcedureManager()
{
    // A live machine means its manager still stands (destroying a manager destroys its machines).
    if (!m_ProcedureFsm || m_FsmManager == nullptr) return;
    try {
        Shutdown();
    } catch (...) {
        Fsm::Detail::LogFailure("Procedure manager shutdown", std::current_exception());
    }
}

void ProcedureManager::Update(float elapseSeconds, float realElapseSeconds)
{
    (void)elapseSeconds, (void)realElapseSeconds;
}

void ProcedureManager::Shutdown()
{
    // Forget first, so the module is empty even when a procedure's hook throws below.
    Fsm::FsmHandle<IProcedureManager> fsm = std::exchange(m_ProcedureFsm, {});
    Fsm::IFsmManager* fsmManager = std::exchange(m_FsmManager, nullptr);
    m_EntranceProcedureType = nullptr;
    if (fsmManager != nullptr && fsm) fsmManager->DestroyFsm(fsm);
}

ProcedureBase* ProcedureManager::CurrentProcedure() const
{
    // Every state of the machine came in as a procedure.
    return static_cast<ProcedureBase*>(Machine().CurrentState());
}

const std::type_info* ProcedureManager::EntranceProcedureType() const
{
    Machine();
    return m_EntranceProcedureType;
}

float ProcedureManager::CurrentProcedureTime() const { return Machine().CurrentStateTime(); }

void ProcedureManager::Initialize(Fsm::IFsmManager* fsmManager, std::vector<std::unique_ptr<ProcedureBase>> procedures)
{
    if (fsmManager == nullptr) throw QuillborneFrameworkException("FSM manager is invalid.");
    // A second machine, perhaps in another manager, would leave the first one running unowned.
    if (m_ProcedureFsm)
        throw QuillborneFrameworkException(Utility::Text::Format(
            "Already exist FSM '{0}'.", Fsm::TypeNamePair::Of<IProcedureManager>().ToString()));

    std::vector<std::unique_ptr<Fsm::FsmState<IProcedureManager>>> states;
    states.reserve(procedures.size());
    for (auto& procedure : procedures) states.push_back(std::move(procedure));
    // Nothing is kept unless the machine was made.
    m_ProcedureFsm = fsmManager->CreateFsm<IProcedureManager>(this, std::move(states));
    m_FsmManager = fsmManager;
    m_EntranceProcedureType = nullptr;
}

void ProcedureManager::StartProcedure(const std::type_info* procedureType)
{
    ProcedureOwner& fsm = Machine();
    const bool wasRunning = fsm.IsRunning();
    const std::type_info* previous = std::exchange(m_EntranceProcedureType, procedureType);
    try {
        fsm.Start(procedureType);
    } catch (...) {
        // A refused start leaves the entrance as it was; one whose OnEnter failed did start there.
        ProcedureOwner* machine = m_ProcedureFsm.Get();
        const bool started = !wasRunning && machine != nullptr && machine->IsRunning();
        if (!started) m_EntranceProcedureType = previous;
        throw;
    }
}

bool ProcedureManager::HasProcedure(const std::type_info* procedureType) const
{
    return Machine().HasState(procedureType);
}

ProcedureBase* ProcedureManager::GetProcedure(const std::type_info* procedureType) const
{
    return static_cast<ProcedureBase*>(Machine().GetState(procedureType));
}

ProcedureOwner& ProcedureManager::Machine() const
{
    ProcedureOwner* fsm = m_ProcedureFsm.Get();
    if (fsm == nullptr) throw QuillborneFrameworkException("You must initialize procedure first.");
    return *fsm;
}

}  // namespace Quillborne::Framework::Procedure
