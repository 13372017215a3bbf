#include "kernel/fsm/FsmBase.h"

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

std::string ExceptionText(const std::exception_ptr& error)
{
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "unknown exception";
    }
}

void LogFailure(std::string_view what, const std::exception_ptr& error)
{
    Log::Error(Utility::Text::Format("{0} failed: {1}", what, ExceptionText(error)));
}

}  // namespace Detail

}  // namespace Quillborne::Framework::Fsm
