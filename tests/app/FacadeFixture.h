// Test fixture of the app components: a fresh engine World, and after each test the framework's
// modules shut down and the log helper put back, so that the next test's components meet new
// modules. A test's own clean-up runs before this one's.
#pragma once

#include "kernel/log/Log.h"
#include "kernel/module/FrameworkBoot.h"
#include "tests/support/EngineFixture.h"

class FacadeTest : public EngineTest {
protected:
    void TearDown() override
    {
        Quillborne::Framework::FrameworkBoot::Shutdown();
        Quillborne::Framework::Log::SetLogHelper(nullptr);
        EngineTest::TearDown();
    }
};
