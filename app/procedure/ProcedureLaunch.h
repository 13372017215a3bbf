// The first procedure: makes the pool root and the UI system, then goes straight on to the logo.
#pragma once

#include "app/procedure/ProcedureBase.h"

namespace Quillborne::App {

class ProcedureLaunch final : public ProcedureBase {
public:
    ProcedureLaunch() = default;

protected:
    void OnEnter(Framework::Procedure::ProcedureOwner* procedureOwner) override;

private:
    void InitPool();
    void InitUISystem();
};

}  // namespace Quillborne::App
