// The last procedure of the start-up: hands over to the app-play manager and stays.
#pragma once

#include "app/procedure/ProcedureBase.h"

namespace Quillborne::App {

class ProcedureAppPlayLaunch final : public ProcedureBase {
public:
    ProcedureAppPlayLaunch() = default;

protected:
    void OnEnter(Framework::Procedure::ProcedureOwner* procedureOwner) override;
    void OnLeave(Framework::Procedure::ProcedureOwner* procedureOwner, bool isShutdown) override;
};

}  // namespace Quillborne::App
