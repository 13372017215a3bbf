#include "app/procedure/ProcedureCheckVersion.h"

namespace Quillborne::App {

ProcedureCheckVersion::~ProcedureCheckVersion() = default;

void ProcedureCheckVersion::StartUpdate() {}
CheckVersionWindow* ProcedureCheckVersion::CvWindow() const { return nullptr; }
float ProcedureCheckVersion::Progress(std::int64_t, std::int64_t) { return 1; }
std::string ProcedureCheckVersion::DownloadingMessage(std::int64_t, std::int64_t, float) { return {}; }

void ProcedureCheckVersion::OnEnter(Framework::Procedure::ProcedureOwner* procedureOwner)
{
    ProcedureBase::OnEnter(procedureOwner);
}

void ProcedureCheckVersion::OnLeave(Framework::Procedure::ProcedureOwner* procedureOwner, bool isShutdown)
{
    ProcedureBase::OnLeave(procedureOwner, isShutdown);
}

void ProcedureCheckVersion::OnDestroy(Framework::Procedure::ProcedureOwner* procedureOwner)
{
    ProcedureBase::OnDestroy(procedureOwner);
}

}  // namespace Quillborne::App
