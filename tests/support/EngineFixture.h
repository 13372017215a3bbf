// Test fixture: a fresh engine World with its own temporary data root, the console echo
// silenced, the main-thread log captured, and frame stepping with exact deltas.
#pragma once

#include "platform/engine/Debug.h"
#include "platform/engine/World.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

class EngineTest : public ::testing::Test {
protected:
    struct LogLine {
        Engine::LogType type;
        std::string text;
    };

    void SetUp() override;
    void TearDown() override;

    Engine::World& world() { return *m_world; }
    const std::filesystem::path& dataRoot() const { return m_dataRoot; }

    void Step(float dt = 0.125f);
    void StepFrames(int n, float dt = 0.125f);

    // Main-thread log lines since the test began.
    const std::vector<LogLine>& Logged() const { return m_logged; }
    int CountLogged(Engine::LogType type) const;

private:
    std::filesystem::path m_dataRoot;
    std::unique_ptr<Engine::World> m_world;
    std::vector<LogLine> m_logged;
    int m_listener = 0;
    bool m_echo = true;
};
