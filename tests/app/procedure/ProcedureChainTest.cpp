// The start-up chain on the sample data, booted as the player boots it, with the version check
// off: the procedures in order, the logo's two hits and a late one, interpreter mode, the
// table reading's events, a main scene that cannot load, and the whole way to the main window.
#include "app/boot/AppBoot.h"
#include "app/component/EventComponent.h"
#include "app/component/ProcedureComponent.h"
#include "app/component/TableConfigComponent.h"
#include "app/component/DataNodeComponent.h"
#include "app/component/DataRecordComponent.h"
#include "app/procedure/ProcedureAppPlayPreProcess.h"
#include "app/procedure/ProcedureHotFix.h"
#include "app/procedure/ProcedureLaunch.h"
#include "app/procedure/ProcedureLoadTableConfig.h"
#include "app/procedure/ProcedureSplash.h"
#include "app/audio/AudioMgr.h"
#include "app/play/AppPlayMgr.h"
#include "app/window/CheckVersionWindow.h"
#include "app/window/CompanyLogoWindow.h"
#include "platform/engine/Application.h"
#include "platform/engine/assets/AudioClip.h"
#include "platform/engine/audio/AudioSource.h"
#include "platform/engine/ui/Graphic.h"
#include "kernel/variable/Variable.h"
#include "services/tables/TableConfigEvents.h"
#include "tests/app/procedure/BootFixture.h"
#include "ui/messages/MessageBox.h"
#include "ui/windows/UIManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace Quillborne::App {
namespace {

using AppComponent::AppBoot;
using Framework::UI::MessageBox;
using Framework::UI::UIManager;

class ChainTest : public Testing::BootTest {
protected:
    // Frames until `done`, noting every procedure that is current between two frames.
    bool RunUntil(const std::function<bool()>& done, float dt = 1.0f / 32)
    {
        return FramesUntil(
            [&] {
                Note();
                return done();
            },
            dt);
    }
    void RunFrames(int frames, float dt = 1.0f / 32)
    {
        for (int i = 0; i < frames; ++i) {
            Step(dt);
            Note();
        }
    }
    void Note()
    {
        const std::string name = CurrentProcedure();
        if (!name.empty() && (m_seen.empty() || m_seen.back() != name)) m_seen.push_back(name);
        if (auto* logo = UIManager::GetUI<CompanyLogoWindow>()) m_logoTarget = std::max(m_logoTarget, logo->RealTargetProcessValue());
    }
    static bool MainWindowOpen() { return UIManager::GetUI("MainWindow") != nullptr; }

    std::vector<std::string> m_seen;
    float m_logoTarget = 0;
};

TEST_F(ChainTest, TheLogoOpeningAloneStaysInSplashTheTimerHitMovesOnAndALateHitChangesNothing)
{
    LoadFirstScene();
    ASSERT_TRUE(RunUntil([] { return CurrentProcedure() == "ProcedureSplash"; }));
    ProcedureSplash* splash = AppBoot::Procedure->GetProcedure<ProcedureSplash>();
    EXPECT_EQ(typeid(*AppBoot::Procedure->EntranceProcedure()), typeid(ProcedureLaunch));
    constexpr float dt = 1.0f / 64;
    ASSERT_TRUE(RunUntil([&] { return splash->TryGotoNextProcedureTimes() >= 1; }, dt));
    // The window's action at its opening is one hit: the chain waits for the logo time.
    EXPECT_EQ(splash->TryGotoNextProcedureTimes(), 1);
    EXPECT_EQ(CurrentProcedure(), "ProcedureSplash");
    float waited = 0;
    ASSERT_TRUE(RunUntil(
        [&] {
            waited += dt;
            return CurrentProcedure() != "ProcedureSplash";
        },
        dt));
    EXPECT_EQ(splash->TryGotoNextProcedureTimes(), 2);
    // The fade-in of 0.1 s, then the 0.2 s timer that starts when the opening has completed.
    EXPECT_GE(waited, 0.3f - dt);
    EXPECT_LE(waited, 0.3f + 4 * dt);

    // A third hit (the window's template finishing its animation again) once the chain moved on.
    const std::string moved = CurrentProcedure();
    splash->OnCompanyLogoSelfAnimFinish();
    EXPECT_EQ(CurrentProcedure(), moved);
    EXPECT_EQ(splash->TryGotoNextProcedureTimes(), 3);
}

TEST_F(ChainTest, InterpreterModeStopsInHotFixWithoutSceneTablesOrMainWindow)
{
    LoadFirstScene({{"m_interpreterMode", true}});
    ASSERT_TRUE(RunUntil([] { return CurrentProcedure() == "ProcedureHotFix"; }));
    RunFrames(96);
    EXPECT_EQ(CurrentProcedure(), "ProcedureHotFix");
    const ProcedureHotFix* hotFix = AppBoot::Procedure->GetProcedure<ProcedureHotFix>();
    EXPECT_EQ(hotFix->SceneLoadsStarted(), 0);
    EXPECT_FALSE(hotFix->IsLoadingMainScene());
    // The staged reading was never started: its first stage's handler was never subscribed.
    EXPECT_EQ(AppBoot::Event->Count(Framework::OnTableConfigInitLoadFinishedEventArgs::EventId), 0);
    EXPECT_EQ(AppBoot::Event->Count(Framework::OnTableConfigPreReadFinishEventArgs::EventId), 0);
    EXPECT_FALSE(AppBoot::TableConfig->IsTablePreReadFinish());
    EXPECT_FALSE(MainWindowOpen());
}

TEST_F(ChainTest, AMainSceneThatCannotLoadShowsTheBoxNeverOpensTheGateAndRetryLoadsAgain)
{
    LoadFirstScene({{"buildInBundlesPath", BundlesWithoutScene("Assets/Scenes/Main.scene")}});
    ASSERT_TRUE(RunUntil([] { return ShownBox() != nullptr; })) << (Errors().empty() ? "" : Errors().back());
    const ProcedureHotFix* hotFix = AppBoot::Procedure->GetProcedure<ProcedureHotFix>();
    EXPECT_EQ(hotFix->SceneLoadsStarted(), 1);
    EXPECT_FALSE(hotFix->IsMainSceneLoaded());
    auto box = ShownBox();
    EXPECT_EQ(box->titleText()->text(), "提示");
    EXPECT_NE(box->contentText()->text().find("Main"), std::string::npos) << box->contentText()->text();
    EXPECT_EQ(box->okText()->text(), "重试");
    EXPECT_EQ(box->noText()->text(), "退出");
    EXPECT_TRUE(ErrorLogged("ProcedureHotFix: the main scene did not load"));

    // The tables go on; the gate never gets the scene's signal.
    RunFrames(96);
    EXPECT_FALSE(MainWindowOpen());

    box->OnClickOk();
    EXPECT_TRUE(MessageBox::_showed.empty());
    ASSERT_TRUE(RunUntil([&] { return hotFix->SceneLoadsStarted() == 2 && ShownBox() != nullptr; }));
    RunFrames(8);
    EXPECT_FALSE(hotFix->IsMainSceneLoaded());
    ASSERT_NE(ShownBox(), nullptr);
    EXPECT_FALSE(Engine::Application::QuitRequested());
    ShownBox()->OnClickNo();
    EXPECT_TRUE(Engine::Application::QuitRequested());
    EXPECT_FALSE(MainWindowOpen());
}

TEST_F(ChainTest, TheDelayedReadEndingAfterTheLaunchReachesTheAppPlayManagerOnce)
{
    LoadFirstScene();
    ASSERT_TRUE(RunUntil([] { return CurrentProcedure() == "ProcedureAppPlayLaunch"; }));
    const ProcedureLoadTableConfig* tables = AppBoot::Procedure->GetProcedure<ProcedureLoadTableConfig>();
    EXPECT_EQ(tables->PreReadsPassedOn(), 1);
    // The delayed tables are read 100 ms apart: their end comes after the chain's.
    EXPECT_EQ(tables->DelayReadsPassedOn(), 0);
    ASSERT_TRUE(RunUntil([&] { return tables->DelayReadsPassedOn() > 0; }));
    EXPECT_EQ(CurrentProcedure(), "ProcedureAppPlayLaunch");
    EXPECT_TRUE(AppBoot::TableConfig->IsTableReadFinish());
    // The handler went with its first event: a second one is not passed on.
    AppBoot::Event->FireNow({}, Framework::OnTableConfigDelayReadFinishEventArgs::Create());
    RunFrames(4);
    EXPECT_EQ(tables->DelayReadsPassedOn(), 1);
    EXPECT_EQ(tables->PreReadsPassedOn(), 1);
}

TEST_F(ChainTest, TheWholeChainWithoutTheVersionCheckOpensTheMainWindowOnTheGatesThirdSignal)
{
    LoadFirstScene();
    const bool opened = RunUntil([] { return MainWindowOpen(); });
    AppPlayMgr& gate = AppPlayMgr::Instance();
    ASSERT_TRUE(opened) << "stopped in " << CurrentProcedure() << " with the gate at " << gate.GateCount() << " (scene "
                        << gate.GateHas(AppPlayMgr::GateSignal::MainScene) << ", window "
                        << gate.GateHas(AppPlayMgr::GateSignal::StartWindow) << ", app-play "
                        << gate.GateHas(AppPlayMgr::GateSignal::AppPlay) << "), logo window "
                        << (UIManager::GetUI<CompanyLogoWindow>() != nullptr ? std::to_string(UIManager::GetUI<CompanyLogoWindow>()->SeeCurrentProcesValue()) + " of " + std::to_string(UIManager::GetUI<CompanyLogoWindow>()->RealTargetProcessValue()) : std::string("none"))
                        << ", hot-fix window " << (AppBoot::Procedure->GetProcedure<ProcedureHotFix>()->CpWindow() != nullptr) << ": " << (Errors().empty() ? "" : Errors().back());
    // Between two frames: the play-time step may come and go inside one frame.
    const std::vector<std::string> order{"ProcedureSplash",        "ProcedureSplashPostProcess",
                                         "ProcedureHotFix",        "ProcedureLoadTableConfig",
                                         "ProcedureAppPlayPreProcess", "ProcedureAppPlayLaunch"};
    auto next = order.begin();
    for (const std::string& seen : m_seen) {
        next = std::find(next, order.end(), seen);
        ASSERT_NE(next, order.end()) << seen << " out of order";
    }
    ASSERT_FALSE(m_seen.empty());
    EXPECT_EQ(m_seen.front(), "ProcedureSplash");
    EXPECT_EQ(m_seen.back(), "ProcedureAppPlayLaunch");
    // The play-time step ran: its first tick and the day's first start are written.
    EXPECT_EQ(AppBoot::DataRecord->GetInt(ProcedureAppPlayPreProcess::GameTimeTotalKey, 0), 1);
    auto firstOpen = AppBoot::DataNode->GetData<Framework::VarBool>(ProcedureAppPlayPreProcess::IsTodayFirstOpenNode);
    ASSERT_NE(firstOpen, nullptr);
    EXPECT_TRUE(firstOpen->Value());
    AppPlayMgr& play = AppPlayMgr::Instance();
    EXPECT_TRUE(play.GameStarted());
    EXPECT_TRUE(play.GateHas(AppPlayMgr::GateSignal::MainScene));
    EXPECT_TRUE(play.GateHas(AppPlayMgr::GateSignal::StartWindow));
    EXPECT_TRUE(play.GateHas(AppPlayMgr::GateSignal::AppPlay));
    // No version window was ever made; the logo window's bar was driven by the scene load.
    EXPECT_EQ(m_logoTarget, 1.0f);
    EXPECT_EQ(UIManager::GetUI<CheckVersionWindow>(), nullptr);
    EXPECT_FALSE(UIManager::m_assetsDict.contains("CheckVersionWindow"));
    const ProcedureHotFix* hotFix = AppBoot::Procedure->GetProcedure<ProcedureHotFix>();
    EXPECT_TRUE(hotFix->IsMainSceneLoaded());
    EXPECT_EQ(hotFix->SceneLoadsStarted(), 1);

    // The main music, looping, from the audio names the pre-read applied.
    ASSERT_TRUE(AudioMgr::m_mainBgm.has_value());
    ASSERT_FALSE(AudioMgr::m_mainBgm->empty());
    // Its clip loads through the asset system in the frames after the start.
    std::vector<std::string> playing;
    auto music = [&] {
        playing.clear();
        for (Engine::SceneObject* object : world().AllObjects())
            for (Engine::AudioSource* source : object->GetComponents<Engine::AudioSource>())
                if (source->isPlaying() && source->loop() && source->clip() != nullptr) playing.push_back(source->clip()->name());
        return !playing.empty();
    };
    ASSERT_TRUE(RunUntil(music));
    ASSERT_EQ(playing.size(), 1u);
    EXPECT_NE(AudioMgr::m_mainBgm->find(playing.front()), std::string::npos) << playing.front() << " for " << *AudioMgr::m_mainBgm;
    // Only the analytics configuration, which the player loads and this test does not, is missing.
    for (const std::string& line : Errors())
        EXPECT_NE(line.find("SDKConfig"), std::string::npos) << "logged: " << line;
}

}  // namespace
}  // namespace Quillborne::App
