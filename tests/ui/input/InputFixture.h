// What every input dispatch test starts from: no dispatchers, dispatch switched on, no
// all-events callback for new dispatchers, the log recorded; and all of it put back after.
#pragma once

#include "tests/support/EngineFixture.h"
#include "tests/support/LogRecorder.h"
#include "ui/input/IInputProxyBase.h"
#include "ui/input/InputComponents.h"
#include "ui/input/InputManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Quillborne::Testing {

inline void ForgetInputDispatchers(const std::vector<std::string>& extra = {})
{
    using namespace Framework::UI;
    for (const char* name : {"InputUIEventBase", "InputUIOnClickEvent", "InputUILongPressEvent", "InputUIOnMouseEvent", "InputUIOnScrollEvent",
                             "InputUIOnBeginDragEvent", "InputUIOnDragEvent", "InputUIOnEndDragEvent"})
        InputManager::RemoveDispatcher(name);
    for (const std::string& name : extra) InputManager::RemoveDispatcher(name);
    InputManager::OnEveryEventDispatch(nullptr);
    IInputProxyBase::IsActive(true);
}

// With a world, for the pointer components.
class InputTest : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        Framework::UI::RegisterInputComponents();
        ForgetInputDispatchers();
    }
    void TearDown() override
    {
        ForgetInputDispatchers(extraDispatchers);
        EngineTest::TearDown();
    }

    std::vector<std::string> extraDispatchers;  // operation event classes a test made dispatchers for
    LogRecorder log;
};

}  // namespace Quillborne::Testing
