#include "app/procedure/ProcedureBase.h"

namespace Quillborne::App {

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
}

void ProcedureBase::OnDestroy(Framework::Procedure::ProcedureOwner* procedureOwner)
{
    Framework::Procedure::ProcedureBase::OnDestroy(procedureOwner);
    m_ProcedureOwner = nullptr;
}

}  // namespace Quillborne::App
