// The procedure module: creates the procedure machine in the state machine manager, starts it at
// the entrance procedure and answers which procedure runs. The machine manager steps it.
#pragma once

#include "kernel/fsm/IFsmManager.h"
#include "kernel/module/QuillborneFrameworkModule.h"
#include "kernel/procedure/IProcedureManager.h"

namespace Quillborne::Framework::Procedure {

class ProcedureManager final : public QuillborneFrameworkModule, public IProcedureManager {
public:
    ProcedureManager() = default;
    ~ProcedureManager() override;
    ProcedureManager(const ProcedureManager&) = delete;
    ProcedureManager& operator=(const ProcedureManager&) = delete;

    // Below the state machine manager's 90: shut down first, while that one still holds the machine.
    int Priority() const override { return 80; }
    void Update(float elapseSeconds, float realElapseSeconds) override;
    // Destroys the procedure machine through its manager and forgets both.
    void Shutdown() override;

    ProcedureBase* CurrentProcedure() const override;
    const std::type_info* EntranceProcedureType() const override;
    float CurrentProcedureTime() const override;

    using IProcedureManager::GetProcedure;
    using IProcedureManager::HasProcedure;
    using IProcedureManager::Initialize;
    using IProcedureManager::StartProcedure;

    // A second Initialize throws "Already exist FSM '{0}'." with the procedure machine's key,
    // whichever state machine manager it names.
    void Initialize(Fsm::IFsmManager* fsmManager, std::vector<std::unique_ptr<ProcedureBase>> procedures) override;
    void StartProcedure(const std::type_info* procedureType) override;
    bool HasProcedure(const std::type_info* procedureType) const override;
    ProcedureBase* GetProcedure(const std::type_info* procedureType) const override;

private:
    // The live procedure machine; a machine destroyed behind this module's back reads as not initialised.
    ProcedureOwner& Machine() const;

    Fsm::IFsmManager* m_FsmManager = nullptr;
    Fsm::FsmHandle<IProcedureManager> m_ProcedureFsm;
    const std::type_info* m_EntranceProcedureType = nullptr;
};

}  // namespace Quillborne::Framework::Procedure
