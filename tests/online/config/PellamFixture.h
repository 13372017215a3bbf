// Fixture of the remote configuration tests: the online fixture with the game-server simulator
// (which also serves the remote configuration route, signed with the golden RemoteConfigSign)
// running in-process on 127.0.0.1, the log recorded, and the full-module event counted.
#pragma once

#include "app/boot/AppBoot.h"
#include "app/component/EventComponent.h"
#include "app/event/IsOpenFullModuleEventArgs.h"
#include "online/config/PellamMgr.h"
#include "platform/engine/Application.h"
#include "sim/GameServerSim.h"
#include "tests/online/OnlineFixture.h"
#include "tests/support/LogRecorder.h"

#include <any>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Quillborne::Online::Testing {

class PellamTest : public OnlineTest {
protected:
    void SetUp() override
    {
        OnlineTest::SetUp();
        if (HasFatalFailure()) return;
        Engine::Application::SetInternetReachability(Engine::NetworkReachability::ReachableViaLocalAreaNetwork);
        log = std::make_unique<Quillborne::Testing::LogRecorder>();
        Sim::SimOptions options;
        options.appKey = kAppKey;
        options.appSecret = kAppSecret;
        options.desFieldKey = kDesFieldKey;
        options.remoteConfigSign = kRemoteConfigSign;
        sim = std::make_unique<Sim::GameServerSim>(options);
        ASSERT_GT(sim->Start(), 0);
        UseServer(sim->BaseUrl());
        AppComponent::AppBoot::Event->Subscribe(App::IsOpenFullModuleEventArgs::EventId, m_onFullModule);
    }

    void TearDown() override
    {
        if (AppComponent::AppBoot::Event != nullptr)
            AppComponent::AppBoot::Event->Unsubscribe(App::IsOpenFullModuleEventArgs::EventId, m_onFullModule);
        if (sim) {
            sim->ReleaseHeld();
            sim->Stop();
        }
        log.reset();
        OnlineTest::TearDown();
    }

    static AppComponent::PellamMgr& Config() { return *AppComponent::PellamMgr::Instance(); }

    // The simulator's journal entries of one family (or item), in arrival order.
    std::vector<Sim::JournalEntry> Entries(std::string_view family) const
    {
        std::vector<Sim::JournalEntry> entries;
        for (Sim::JournalEntry& entry : sim->Journal())
            if (entry.family == family) entries.push_back(std::move(entry));
        return entries;
    }
    int Requests(std::string_view family) const { return static_cast<int>(Entries(family).size()); }

    // The info lines that start with `prefix` ("pellam IsOpenFullModule: ").
    std::vector<std::string> LinesStartingWith(std::string_view prefix) const
    {
        std::vector<std::string> lines;
        for (const auto& line : log->Lines())
            if (line.text.starts_with(prefix)) lines.push_back(line.text);
        return lines;
    }
    int ErrorCount(std::string_view text) const
    {
        int count = 0;
        for (const std::string& line : log->Errors()) count += line == text ? 1 : 0;
        return count;
    }

    // Frames until the client has no request waiting for its reply or time-out.
    bool StepUntilConfigIdle(int maxFrames = 200, float dt = 0.125f)
    {
        return StepUntil([] { return AppComponent::PellamMgr::Instance()->PendingRequestCount() == 0; }, maxFrames, dt);
    }

    std::unique_ptr<Sim::GameServerSim> sim;
    std::unique_ptr<Quillborne::Testing::LogRecorder> log;
    int announcements = 0;

private:
    AppComponent::EventComponent::Handler m_onFullModule{[this](const std::any& sender, Framework::AppEventArgs&) {
        if (std::any_cast<int>(sender) == App::IsOpenFullModuleEventArgs::EventId) ++announcements;
    }};
};

}  // namespace Quillborne::Online::Testing
