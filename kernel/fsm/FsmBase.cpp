#include "kernel/fsm/FsmBase.h"

#include "kernel/base/ExceptionText.h"
#include "kernel/fsm/FsmManager.h"
#include "kernel/fsm/TypeNamePair.h"
#include "kernel/log/Log.h"

namespace Quillborne::Framework::Fsm {

FsmBase::~FsmBase() { EndLife(); }

std::string FsmBase::FullName() const { return TypeNamePair(&OwnerType(), m_Name).ToString(); }

void FsmBase::BeginLife()
{
    EndLife();
    // The last life's record serves again when no handle to it is left: a pooled machine
    // comes back to life without an allocation.
    if (m_SpareLife && m_SpareLife.use_count() == 1) {
        m_Life = std::move(m_SpareLife);
        m_Life->fsm = this;
    } else {
        m_SpareLife.reset();
        m_Life = std::make_shared<FsmLife>(FsmLife{this});
    }
    ++m_LifeSerial;
}

void FsmBase::EndLife()
{
    if (!m_Life) return;
    m_Life->fsm = nullptr;
    m_SpareLife = std::move(m_Life);
    ++m_LifeSerial;
}

void FsmBase::ResetRun(void (*step)(FsmRunRecord&, float, float))
{
    // A record still in a manager's table (a machine released straight to the pool) stops there.
    m_Run->state = nullptr;
    m_Run->time = 0;
    m_OwnRun = FsmRunRecord{this, nullptr, step, 0, 0};
    m_Run = &m_OwnRun;
    m_Manager = nullptr;
}

bool FsmBase::IsBeingStepped() const { return m_Manager != nullptr && m_Manager->OutermostStepOf(this) != nullptr; }

void FsmBase::KeepUntilStepEnds(std::shared_ptr<void> states)
{
    m_Manager->m_Kept.emplace_back(m_Manager->OutermostStepOf(this), std::move(states));
}

namespace Detail {

void LogFailure(std::string_view what, const std::exception_ptr& error)
{
    Log::Error(Utility::Text::Format("{0} failed: {1}", what, ExceptionText(error)));
}

}  // namespace Detail

}  // namespace Quillborne::Framework::Fsm
