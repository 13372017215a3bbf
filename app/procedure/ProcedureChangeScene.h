// A scene change on request of the game code: back to normal speed and, when asked, the
// loading window. Nothing of the start-up enters it. Missing or mistyped request items read as
// false and empty.
#pragma once

#include "app/procedure/ProcedureBase.h"

#include <string>

namespace Quillborne::App {

class ProcedureChangeScene final : public ProcedureBase {
public:
    static constexpr const char* SceneLoadingWindowName = "SceneLoadingWindow";

    ProcedureChangeScene() = default;

    // What the last entry read from the machine.
    const std::string& NextSceneName() const { return m_nextSceneName; }
    bool IsNeedLoadingUI() const { return m_isNeedLoadingUI; }

protected:
    void OnEnter(Framework::Procedure::ProcedureOwner* procedureOwner) override;

private:
    std::string m_nextSceneName;
    bool m_isNeedLoadingUI = false;
};

}  // namespace Quillborne::App
