// The logo procedure of the app; its steps come with the start-up chain.
#pragma once

#include "app/procedure/ProcedureBase.h"

namespace Quillborne::App {

class ProcedureSplash final : public ProcedureBase {
public:
    ProcedureSplash() = default;

    // Seconds the logo stays at least, after its fade-in.
    float logoTime() const { return m_logoTime; }

private:
    float m_logoTime = 0.2f;
};

}  // namespace Quillborne::App
