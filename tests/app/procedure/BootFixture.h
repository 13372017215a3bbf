// Fixture of the procedure tests: a fresh engine with the sample bundles and resources, the
// boot object of the first scene with its scene-set fields, frames stepped until a condition
// holds, and the error lines of the log. Each case is its own process: the app components are
// made once per process.
#pragma once

#include "app/boot/AppBoot.h"
#include "kernel/fsm/FsmHandle.h"
#include "kernel/procedure/IProcedureManager.h"
#include "kernel/procedure/ProcedureBase.h"
#include "tests/support/EngineFixture.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Quillborne::Framework::UI {
class MessageBox;
}

namespace Quillborne::App::Testing {

class BootTest : public EngineTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // The first scene with the boot object; `extra` overrides the sample fields (the version
    // check is off unless it says otherwise).
    AppComponent::AppBoot* LoadFirstScene(const nlohmann::json& extra = nlohmann::json::object());
    // The boot object with its components but no asset system, so no procedure machine of its
    // own: the procedures under test run in machines the test makes.
    AppComponent::AppBoot* LoadComponentsOnly();
    // A machine of these procedures (a new name each time, as a new start of the application
    // would make), with `data` set on it, started at the first.
    using Machine = Framework::Fsm::FsmHandle<Framework::Procedure::IProcedureManager>;
    Machine StartMachine(std::vector<std::unique_ptr<Framework::Procedure::ProcedureBase>> procedures,
                         const std::function<void(Framework::Procedure::ProcedureOwner&)>& data = {});
    void DestroyMachine(Machine& machine);

    // Frames of `dt` until `done` holds or 20 s of real time have passed (the network thread
    // copies the built-in manifest, so real time must pass between frames).
    bool FramesUntil(const std::function<bool()>& done, float dt = 1.0f / 32);

    // A copy of the built-in bundles under the data root in which the bundle holding the scene
    // no longer holds it (entry and index line gone); the folder to give as buildInBundlesPath.
    std::string BundlesWithoutScene(const std::string& scenePath);
    // The built-in bundles folder of the build.
    static std::string BuiltBundles();

    std::vector<std::string> Errors() const;
    bool ErrorLogged(const std::string& text) const;
    // The short class name of the current procedure; empty before the machine runs.
    static std::string CurrentProcedure();
    // The message box shown last; null when none is.
    static std::shared_ptr<Framework::UI::MessageBox> ShownBox();

    nlohmann::json m_fields;
};

}  // namespace Quillborne::App::Testing
