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
    static std::shared_ptr<MessageBox> ShownBox() { return MessageBox::_showed.empty() ? nullptr : MessageBox::_showed.back(); }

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

}  // namespace
}  // namespace Quillborne::App
