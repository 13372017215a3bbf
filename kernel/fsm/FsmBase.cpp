#include "kernel/fsm/FsmBase.h"

#include "kernel/base/ExceptionText.h"
#include "kernel/fsm/TypeNamePair.h"
#include "kernel/log/Log.h"

namespace Quillborne::Framework::Fsm {

FsmBase::~FsmBase() { EndLife(); }

std::string FsmBase::FullName() const { return TypeNamePair(&OwnerType(), m_Name).ToString(); }

void FsmBase::BeginLife()
{
    EndLife();
    m_Life = std::make_shared<FsmLife>(FsmLife{this});
    ++m_LifeSerial;
}

void FsmBase::EndLife()
{
    if (!m_Life) return;
    m_Life->fsm = nullptr;
    m_Life.reset();
    ++m_LifeSerial;
}

namespace Detail {

void LogFailure(std::string_view what, const std::exception_ptr& error)
{
    Log::Error(Utility::Text::Format("{0} failed: {1}", what, ExceptionText(error)));
}

}  // namespace Detail

}  // namespace Quillborne::Framework::Fsm
