// A start-up procedure of the app; its steps come with the start-up chain.
#pragma once

#include "app/procedure/ProcedureBase.h"

namespace Quillborne::App {

class ProcedureSplashPostProcess final : public ProcedureBase {
public:
    ProcedureSplashPostProcess() = default;
};

}  // namespace Quillborne::App
