// A world with the recording GUI backend and a console host on its own object, its scene-set
// fields given before it wakes. Puts the GUI's global state back afterwards.
#pragma once

#include "debug/host/Debugger.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Screen.h"
#include "platform/gui/Gui.h"
#include "platform/gui/RecordingGuiBackend.h"
#include "tests/support/EngineFixture.h"

#include <functional>
#include <memory>

namespace Quillborne::DebugConsole::Testing {

class HostTest : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        gui = static_cast<Engine::RecordingGuiBackend*>(
            Engine::GUI::SetBackend(std::make_unique<Engine::RecordingGuiBackend>()));
    }
    void TearDown() override
    {
        Engine::GUI::SetBackend(nullptr);
        Engine::GUI::SetSkin(nullptr);
        Engine::GUI::SetMatrix({});
        Debugger::DefaultWindowScale = 1;
        EngineTest::TearDown();
    }

    // Adds the host (woken at once), after `configure` set its scene fields; steps no frame.
    Debugger& MakeHost(const std::function<void(Debugger&)>& configure = {})
    {
        Engine::SceneObject* object = world().CreateObject("Debugger");
        object->SetActive(false);
        host = object->AddComponent<Debugger>();
        if (configure) configure(*host);
        object->SetActive(true);
        return *host;
    }

    // The host's full window on the page at `path`, drawn in one frame.
    void OpenAt(std::string_view path)
    {
        ASSERT_TRUE(host->Manager().SelectDebuggerWindow(path)) << path;
        host->ShowFullWindow = true;
        Step();
    }

    Engine::RecordingGuiBackend* gui = nullptr;
    Debugger* host = nullptr;
};

}  // namespace Quillborne::DebugConsole::Testing
