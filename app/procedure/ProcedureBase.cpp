/*
 * Keeps the pointer to the owning machine in step with the procedure's life: set at init and again
 * at entry, cleared at destroy. Each hook calls the framework's base hook first.
 */
#include "app/procedure/ProcedureBase.h"

#include "kernel/log/Log.h"
#include "platform/reflect/TypeName.h"

#include <string>

namespace Quillborne::App {

// The destructor is pure virtual in the class but still needs this body, because every derived
// destructor calls it.
ProcedureBase::~ProcedureBase() = default;

void ProcedureBase::OnInit(Framework::Procedure::ProcedureOwner* procedureOwner)
{
    Framework::Procedure::ProcedureBase::OnInit(procedureOwner);
    m_ProcedureOwner = procedureOwner;
}

void ProcedureBase::OnEnter(Framework::Procedure::ProcedureOwner* procedureOwner)
{
    Framework::Procedure::ProcedureBase::OnEnter(procedureOwner);
    m_ProcedureOwner = procedureOwner;
    // At info level: a player or a console that shows info lines follows the start-up by it.
    Framework::Log::Write(Framework::LogLevel::Info,
                          "procedure " + std::string(Engine::Reflect::ShortNameOf(Engine::Reflect::FullNameOf(typeid(*this)))) +
                              " entered");
}

void ProcedureBase::OnDestroy(Framework::Procedure::ProcedureOwner* procedureOwner)
{
    Framework::Procedure::ProcedureBase::OnDestroy(procedureOwner);
    // Helpers that run after this point read null from ProcedureOwner().
    m_ProcedureOwner = nullptr;
}

}  // namespace Quillborne::App
