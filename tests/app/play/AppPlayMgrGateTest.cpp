// The start gate: three named sources, the game started at the third whatever the order, a
// repeated or late signal logged and ignored; what the start does (haptics off, the review key,
// the main window, the live start window closed once the main window has opened).
#include "app/audio/AudioMgr.h"
#include "app/component/DataRecordComponent.h"
#include "app/data/AppData.h"
#include "app/window/CheckVersionWindow.h"
#include "app/window/CompanyLogoWindow.h"
#include "app/window/MainWindow.h"
#include "platform/device/Haptics.h"
#include "tests/app/play/PlayFixture.h"
#include "ui/windows/UIManager.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace Quillborne::App::Testing {
namespace {

using AppComponent::AppBoot;
using Framework::UI::UIManager;

// Drives AppPlayMgr through its public signal methods and checks the start gate by its count, its
// log lines and the effects of the start. The table-driven tests take their manager from Fresh()
// for each case, while the boot fields, the record store, the haptics switch and the open windows
// carry over, so each loop first puts back what it is going to check. Records are loaded without
// consent before any app-play signal is sent. Window checks need stepped frames, since opening and
// closing finish over several of them.
enum class Source { Scene, Logo, Version, AppPlay };

class AppPlayMgrGateTest : public PlayTest {
protected:
    // Logo and Version are two sources for one gate signal, the start window's, so four sources
    // feed a gate of three. Scene and AppPlay have a signal each.
    static void Send(AppPlayMgr& play, Source source)
    {
        switch (source) {
        case Source::Scene: play.LoadMainSceneDone(); break;
        case Source::Logo: play.LogoWindowProgressDone(); break;
        case Source::Version: play.CheckVersionWindowProgressDone(); break;
        // The app-play step without consent: its signal only.
        case Source::AppPlay: play.OnEnterProcedureAppPlay(); break;
        }
    }
};

TEST_F(AppPlayMgrGateTest, TheGameStartsOnceAtTheThirdSourceInEveryOrderAndExtraSignalsAreIgnored)
{
    LoadRecordsWithConsent(false);
    using S = Source;
    // Ignored signals push the start back. In "the live window twice", Version gives 1/3, Scene
    // 2/3, the second Version is ignored, and AppPlay at index 3 gives 3/3. In "after the start",
    // index 2 starts the game and the three signals behind it are all ignored.
    const struct {
        const char* name;
        bool checkVersion;  // the version window is the live start window
        std::vector<Source> signals;
        int startsAt;  // index of the signal that starts the game
        int ignored;   // signals logged and ignored
    } cases[] = {
        {"scene, window, app-play", false, {S::Scene, S::Logo, S::AppPlay}, 2, 0},
        {"scene, app-play, window", false, {S::Scene, S::AppPlay, S::Logo}, 2, 0},
        {"window, scene, app-play", false, {S::Logo, S::Scene, S::AppPlay}, 2, 0},
        {"window, app-play, scene", true, {S::Version, S::AppPlay, S::Scene}, 2, 0},
        {"app-play, scene, window", true, {S::AppPlay, S::Scene, S::Version}, 2, 0},
        {"app-play, window, scene", false, {S::AppPlay, S::Logo, S::Scene}, 2, 0},
        {"the scene twice", false, {S::Scene, S::Scene, S::Logo, S::AppPlay}, 3, 1},
        {"the live window twice", true, {S::Version, S::Scene, S::Version, S::AppPlay}, 3, 1},
        {"both start windows", true, {S::Logo, S::Scene, S::Version, S::AppPlay}, 3, 1},
        {"after the start", false, {S::Scene, S::Logo, S::AppPlay, S::Scene, S::Logo, S::AppPlay}, 2, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Set before any signal goes out, because this field decides which start window is the
        // live one.
        boot->ApplyFields({{"m_needCheckVersion", c.checkVersion}});
        AppPlayMgr& play = Fresh();
        // The previous case's start wrote this key into the shared store; left there, the HasKey
        // check would already fail at the first signal.
        AppBoot::DataRecord->DeleteKey(AppPlayMgr::ReviewKey);
        PlayLog().Clear();
        int starts = 0;
        for (std::size_t i = 0; i < c.signals.size(); ++i) {
            // Read before sending, so that only the change from not started to started is counted.
            // A game that merely stays started adds nothing.
            const bool wasStarted = play.GameStarted();
            Send(play, c.signals[i]);
            if (!wasStarted && play.GameStarted()) ++starts;
            EXPECT_EQ(play.GameStarted(), static_cast<int>(i) >= c.startsAt) << "after signal " << i;
            // The start writes the review key: it appears at the start and only then.
            EXPECT_EQ(AppBoot::DataRecord->HasKey(AppPlayMgr::ReviewKey), static_cast<int>(i) >= c.startsAt) << i;
        }
        EXPECT_EQ(starts, 1);
        // A count of 0 therefore doesn't mean that the game has not started; GameStarted() tells
        // the two apart.
        EXPECT_EQ(play.GateCount(), 0) << "the counter starts again from 0";
        // Ignored signals are logged as warnings, without a gate line at info level, so even the
        // case with six signals has three lines here.
        EXPECT_EQ(InfoWith("start gate:").size(), 3u);
        EXPECT_EQ(InfoWith("(3/3)").size(), 1u);
        int ignored = 0;
        for (const auto& line : PlayLog().Texts(Framework::LogLevel::Warning))
            ignored += line.find("ignored") != std::string::npos ? 1 : 0;
        EXPECT_EQ(ignored, c.ignored);
    }
}

TEST_F(AppPlayMgrGateTest, EachAcceptedSignalIsLoggedWithItsNameAndTheCount)
{
    LoadRecordsWithConsent(false);
    boot->ApplyFields({{"m_needCheckVersion", true}});
    AppPlayMgr& play = AppPlayMgr::Instance();
    play.LoadMainSceneDone();
    play.CheckVersionWindowProgressDone();
    EXPECT_TRUE(play.GateHas(AppPlayMgr::GateSignal::MainScene));
    EXPECT_TRUE(play.GateHas(AppPlayMgr::GateSignal::StartWindow));
    EXPECT_FALSE(play.GateHas(AppPlayMgr::GateSignal::AppPlay));
    // Must be read before the third signal, as the start puts the count back to 0.
    EXPECT_EQ(play.GateCount(), 2);
    play.OnEnterProcedureAppPlay();
    // Comparing the whole list pins the order too, and the start window's line names the version
    // window, whose signal was sent.
    EXPECT_EQ(InfoWith("start gate:"), (std::vector<std::string>{"start gate: main scene loaded (1/3)",
                                                                 "start gate: version window progress done (2/3)",
                                                                 "start gate: app-play step done (3/3)"}));
}

TEST_F(AppPlayMgrGateTest, TheStartTurnsHapticsOffPlaysTheMainMusicKeepsAStoredReviewFlagAndOpensTheMainWindow)
{
    LoadRecordsWithConsent(false);
    // The name has to be there before the third signal, since a start without it asks for no
    // music.
    AudioMgr::m_mainBgm = AudioMgr::ApplyBgmFullPath("main_theme");
    // A missing key is created as false, while a stored value of either kind survives the start.
    const struct {
        const char* name;
        bool stored;
        bool value;
        bool after;
    } cases[] = {{"empty store", false, false, false}, {"stored true", true, true, true}, {"stored false", true, false, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Switched on again for each case, because the start in the case before turned it off.
        Engine::Haptics::SetHapticsActive(true);
        AppBoot::DataRecord->DeleteKey(AppPlayMgr::ReviewKey);
        if (c.stored) AppBoot::DataRecord->SetBool(AppPlayMgr::ReviewKey, c.value);
        AppPlayMgr& play = Fresh();
        play.LoadMainSceneDone();
        play.LogoWindowProgressDone();
        EXPECT_TRUE(Engine::Haptics::hapticsActive()) << "nothing before the third signal";
        play.OnEnterProcedureAppPlay();
        EXPECT_FALSE(Engine::Haptics::hapticsActive());
        EXPECT_TRUE(AppBoot::DataRecord->HasKey(AppPlayMgr::ReviewKey));
        EXPECT_EQ(AppBoot::DataRecord->GetBool(AppPlayMgr::ReviewKey), c.after);
    }
    StepFrames(4);
    // Three starts have run by now, yet a single main window is open.
    EXPECT_EQ(OpenCount("MainWindow"), 1);
    // Each start asked for the main music once.
    EXPECT_EQ(SoundsAsked(), std::vector<std::string>(3, "Assets/Res/AssetBundle/FileBundle/Bgm/main_theme"));
}

TEST_F(AppPlayMgrGateTest, AStartBeforeTheAudioNamesAreAppliedLogsAndPlaysNoMusic)
{
    LoadRecordsWithConsent(false);
    // The name is static and could still be set by another test, so it is cleared here.
    AudioMgr::m_mainBgm.reset();
    AppPlayMgr& play = AppPlayMgr::Instance();
    play.LoadMainSceneDone();
    play.LogoWindowProgressDone();
    play.OnEnterProcedureAppPlay();
    EXPECT_TRUE(play.GameStarted());
    EXPECT_TRUE(SoundsAsked().empty());
    EXPECT_TRUE(Logged("the main music is not named yet"));
    StepFrames(4);
    EXPECT_EQ(OpenCount("MainWindow"), 1) << "the rest of the start goes on";
}

TEST_F(AppPlayMgrGateTest, TheLiveStartWindowClosesOnlyOnceTheMainWindowHasOpened)
{
    LoadRecordsWithConsent(false);
    const struct {
        bool checkVersion;
        const char* closes;
        const char* stays;
    } cases[] = {{false, "CompanyLogoWindow", "CheckVersionWindow"}, {true, "CheckVersionWindow", "CompanyLogoWindow"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.closes);
        boot->ApplyFields({{"m_needCheckVersion", c.checkVersion}});
        ASSERT_EQ(boot->NeedCheckVersion(), c.checkVersion);
        // The first case closes the logo window and leaves the version window open, so the second
        // case has to reopen only the logo window. The count check avoids opening a window that is
        // still there.
        if (OpenCount("CompanyLogoWindow") == 0) OpenAndSettle("CompanyLogoWindow");
        if (OpenCount("CheckVersionWindow") == 0) OpenAndSettle("CheckVersionWindow");
        // The main window of the previous case has to go first, so that this start opens it anew
        // and the wait for its opening is really exercised.
        if (OpenCount("MainWindow") > 0) UIManager::CloseAndDestroyUIWindow<MainWindow>(false);
        StepFrames(4);
        ASSERT_EQ(OpenCount("MainWindow"), 0);
        RegisterTemplate("MainWindow");

        AppPlayMgr& play = Fresh();
        play.LoadMainSceneDone();
        if (c.checkVersion)
            play.CheckVersionWindowProgressDone();
        else
            play.LogoWindowProgressDone();
        play.OnEnterProcedureAppPlay();
        // The main window's opening completes after its enter animation; only then does the
        // start window begin to close.
        EXPECT_EQ(OpenCount(c.closes), 1);
        // Enough frames for both stages in turn: the main window's enter animation, then the
        // closing of the live start window.
        StepFrames(12);
        EXPECT_EQ(OpenCount("MainWindow"), 1);
        EXPECT_EQ(OpenCount(c.closes), 0);
        EXPECT_EQ(OpenCount(c.stays), 1);
    }
}

TEST_F(AppPlayMgrGateTest, TheSplashWindowCloseTakesOnlyTheLogoWindow)
{
    OpenAndSettle("CompanyLogoWindow");
    OpenAndSettle("CheckVersionWindow");
    // Called directly, with no gate signal sent, so the closing doesn't depend on a start. Both
    // windows are open beforehand to show that just one of them goes.
    AppPlayMgr::Instance().CloseProcedureSplashWindow();
    StepFrames(12);
    EXPECT_EQ(OpenCount("CompanyLogoWindow"), 0);
    EXPECT_EQ(OpenCount("CheckVersionWindow"), 1);
}

}  // namespace
}  // namespace Quillborne::App::Testing
