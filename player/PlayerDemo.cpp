/*
 * Follows the application's start-up from beside it and then runs the demo as a state machine of
 * its own. Start puts a tap in front of the log helper, so chosen lines reach Report while all
 * lines still go on to the old helper. Update moves through gates in order: the asset system is
 * ready, the main window is open, and the online part, the tour and the ads have settled; then
 * StartDemo runs once. LateUpdate prints new analytics lines each frame, and OnApplicationQuit
 * undoes the pause subscription and disposes of the toasts.
 */
#include "player/PlayerDemo.h"

#include "app/boot/AppBoot.h"
#include "app/component/ComponentBoot.h"
#include "app/component/ProcedureComponent.h"
#include "app/audio/AudioMgr.h"
#include "app/window/CheckVersionWindow.h"
#include "assets/manager/Assets.h"
#include "kernel/event/IEventManager.h"
#include "kernel/event/KernelEventArgs.h"
#include "kernel/fsm/IFsmManager.h"
#include "kernel/module/FrameworkBoot.h"
#include "platform/engine/Time.h"
#include "platform/engine/audio/AudioSource.h"
#include "services/audio/AudioManager.h"
#include "platform/engine/ui/Graphic.h"
#include "platform/reflect/TypeName.h"
#include "player/PlayerAnalytics.h"
#include "player/PlayerAds.h"
#include "player/PlayerOnline.h"
#include "player/PlayerTour.h"
#include "player/PlayerProcedures.h"
#include "player/PlayerRoad.h"
#include "player/ProcedureAudioDemo.h"
#include "player/ProcedureGuideDemo.h"
#include "player/ProcedureListDemo.h"
#include "player/ProcedureUIDemo.h"
#include "ui/messages/FloatMessage.h"
#include "ui/windows/UIManager.h"

#include <cstdio>
#include <memory>
#include <thread>

namespace Quillborne::Player {

using namespace Framework;
using AppComponent::AppBoot;

namespace {

// Passes every line on to the helper it replaces, and prints the start-up's info lines and the
// game-server client's completion lines, which the boot's error-only filter keeps out of the
// engine log.
class StartUpLogTap final : public Log::ILogHelper {
public:
    // Shares ownership of the replaced helper, which keeps it alive for as long as the tap
    // forwards to it.
    explicit StartUpLogTap(std::shared_ptr<Log::ILogHelper> next) : m_next(std::move(next)) {}
    void Log(LogLevel level, std::string_view message) override
    {
        if (level == LogLevel::Info && PlayerDemo::IsStartUpLine(message)) {
            PlayerRoad::NoteLogLine(message);
            PlayerDemo::Report("log: " + std::string(message));
        }
        if (level == LogLevel::Info && PlayerOnline::IsClientLine(message)) {
            PlayerOnline::NoteClientLine(message);
            PlayerDemo::Report("log: " + std::string(message));
        }
        // Forwarding does not depend on the tests above, so the old helper still gets every line
        // at every level and applies its own filter.
        if (m_next) m_next->Log(level, message);
    }

private:
    std::shared_ptr<Log::ILogHelper> m_next;
};

}  // namespace

bool PlayerDemo::IsStartUpLine(std::string_view line)
{
    // Procedure lines must match at both ends: "procedure ProcedureStartup entered" passes, while
    // a line that only begins with "procedure " does not.
    return (line.starts_with("procedure ") && line.ends_with(" entered")) || line.starts_with("start gate") ||
           line.starts_with("AppPlayMgr: waiting for the privacy consent");
}

std::function<void(const std::string&)> PlayerDemo::Report = [](const std::string& line) {
    std::printf("[quillborne] %s\n", line.c_str());
    // Flushed after each line, so that the output is complete up to the last report even when
    // stdout is a pipe or the process ends abruptly.
    std::fflush(stdout);
};

bool PlayerDemo::AssetsStarted()
{
    const AppBoot* boot = AppBoot::Existing();
    // Before a boot object exists the answer is false, so this can be asked at any time.
    return boot != nullptr && boot->ResSystemReady();
}

void PlayerDemo::Start()
{
    // The flag is static and outlives the component, so a second start in the same process has to
    // clear it.
    s_demoRunning = false;
    PlayerAnalytics::Reset();
    std::string names;
    for (AppComponent::FrameworkComponent* component : AppComponent::ComponentBoot::Components())
        names += std::string(names.empty() ? "" : ", ") + std::string(Engine::Reflect::ShortNameOf(Engine::Reflect::FullNameOf(typeid(*component))));
    Report(Utility::Text::Format("boot object awake: {0} components: {1}", AppComponent::ComponentBoot::Components().size(), names));
    // After the boot object's log set-up, before its procedures start.
    Log::SetLogHelper(std::make_shared<StartUpLogTap>(Log::GetLogHelper()));
    // Comes after PlayerAnalytics::Reset above and before the start-up procedures run, so the
    // module finds its loader and window events when it is started.
    PlayerAnalytics::Prepare();
}

void PlayerDemo::Update()
{
    // Counted ahead of the gates, so the total reported at quit includes the frames spent waiting.
    ++m_frames;
    if (!AssetsStarted()) return;
    WatchStartUp();
    // Stays at -1 until WatchStartUp sees the main window. When that happens in the call above,
    // the same frame goes on to the music and the demo checks.
    if (m_mainWindowFrame < 0) return;
    WatchMainMusic();
    // The demo's steps read the tables and open windows of their own: they wait until the
    // start-up has done its share, the online part until the login has, the tour of the
    // families until it has read the journal, and the rewarded video until it has returned.
    if (m_started || !PlayerOnline::Settled() || !PlayerTour::Settled() || !PlayerAds::Settled()) return;
    // Set before the call, so the demo is started once and never again by later frames.
    m_started = true;
    StartDemo();
}

namespace {

// The main music's player: its state in words, and whether it plays.
std::string MainMusicState(bool& playing)
{
    playing = false;
    auto* audio = dynamic_cast<Audio::AudioManager*>(FrameworkBoot::GetModule<Audio::IAudioManager>());
    const Engine::AudioSource* source = audio == nullptr ? nullptr : audio->GetAudioSource(audio->MainAudioId());
    // Covers three cases in one answer: no audio module, a module of another class, and no source
    // for the main audio id.
    if (source == nullptr) return "no music player";
    playing = source->isPlaying();
    // A source without a clip counts as still loading; one that has its clip but is silent is
    // reported as not playing.
    if (!playing) return Utility::Text::Format("audio id {0}, {1}", audio->MainAudioId(),
                                               source->clip() == nullptr ? "its clip loading" : "not playing");
    return Utility::Text::Format("audio id {0}, playing, looping {1}", audio->MainAudioId(), source->loop() ? "true" : "false");
}

}  // namespace

void PlayerDemo::WatchStartUp()
{
    // The recorded frame doubles as the end mark: once the main window has been seen, neither
    // window is looked at again.
    if (m_mainWindowFrame >= 0) return;
    // The version window's message line, each time it changes.
    if (auto* window = dynamic_cast<App::CheckVersionWindow*>(UI::UIManager::GetUI("CheckVersionWindow"))) {
        const Engine::Text* tips = window->m_Txt_tips.Get();
        const Engine::Text* percent = window->m_Txt_bottomRight.Get();
        const Engine::Text* version = window->m_Txt_bottomLeft.Get();
        const std::string line = Utility::Text::Format("version window: \"{0}\", {1}, resource version {2}",
                                                       tips ? tips->text() : "", percent ? percent->text() : "",
                                                       version ? version->text() : "");
        // Only a change is printed, so a text that stands for 60 frames gives one line, and a
        // change in any of the three parts gives a new one.
        if (line != m_versionWindowLine) {
            m_versionWindowLine = line;
            Report(line);
        }
    }
    // Tested after the version window, so that window's last text is still reported on the frame
    // the main window appears.
    if (UI::UIManager::GetUI("MainWindow") == nullptr) return;
    m_mainWindowFrame = Engine::Time::frameCount();
    Procedure::ProcedureBase* current = AppBoot::Procedure->CurrentProcedure();
    bool playing = false;
    // Only the words are used here, since the clip may still be loading; WatchMainMusic reports
    // the moment it plays.
    const std::string music = MainMusicState(playing);
    Report(Utility::Text::Format("MainWindow opened on frame {0}; procedure {1} is current; main music {2}: {3}", m_mainWindowFrame,
                                 current == nullptr ? std::string_view("none")
                                                    : Engine::Reflect::ShortNameOf(Engine::Reflect::FullNameOf(typeid(*current))),
                                 App::AudioMgr::m_mainBgm.value_or("(no name)"), music));
}

void PlayerDemo::WatchMainMusic()
{
    if (m_mainMusicPlaying) return;
    bool playing = false;
    const std::string state = MainMusicState(playing);
    if (!playing) return;
    // Latched at the first playing frame, so later pauses or changes of track print nothing here.
    m_mainMusicPlaying = true;
    Report(Utility::Text::Format("main music {0} on frame {1}: {2}", App::AudioMgr::m_mainBgm.value_or("(no name)"),
                                 Engine::Time::frameCount(), state));
}

void PlayerDemo::StartDemo()
{
    using Assets::Assets;
    // The manifest is read without a null check below; this relies on Update having passed
    // AssetsStarted before it calls StartDemo.
    const Assets& assets = Assets::Current();
    Report(Utility::Text::Format("asset system started: built-in folder {0}, manifest {1} installed as {2}{3} "
                                 "({4} bundles, {5} in the package); demo starts on frame {6}",
                                 assets.basePath, assets.currentVersions->ver, assets.updatePath,
                                 Assets::BuildInVersionsFile, assets.currentVersions->bundles.size(),
                                 assets.currentVersions->GetFilesInBuild().size(), Engine::Time::frameCount()));

    // Both thread-safe entry points, fed from a worker thread: delivered on the main thread.
    Event::IEventManager* events = FrameworkBoot::Event();
    // Subscribed before the worker starts, so the handler is in place when the event is fired.
    events->Subscribe(StartBootResSystemEventArgs::EventId,
                      EventHandler<AppEventArgs>([](const std::any&, AppEventArgs& e) {
                          Report(Utility::Text::Format("event StartBootResSystem delivered on frame {0} (ResState {1})",
                                                       Engine::Time::frameCount(),
                                                       static_cast<StartBootResSystemEventArgs&>(e).ResState));
                      }));
    // Kept in a member because OnApplicationQuit needs the same handler to take it off again.
    m_onPause = [](const std::any&, BoolEventArgs& e) {
        Report(Utility::Text::Format("pause notification: paused {0}, frame {1}", e.IsTrue, Engine::Time::frameCount()));
    };
    AppBoot::Updater->OnAppPause += m_onPause;
    std::thread worker([events] {
        events->Fire(std::any(), StartBootResSystemEventArgs::Create(1));
        AppBoot::Updater->ExecuteUpdateAction([] {
            Report(Utility::Text::Format("queued action ran on the main thread, frame {0}", Engine::Time::frameCount()));
        });
    });
    // Waits only for the two hand-overs, not for their delivery, which comes later on the main
    // thread. A std::thread destroyed while still joinable would end the process, so the join is
    // required.
    worker.join();

    auto* procedures = FrameworkBoot::GetModule<Procedure::IProcedureManager>();
    // A machine under its own name leaves the application's current procedure alone, though both
    // share the procedure manager as owner. All the states are handed over here with their
    // ownership, before the first is entered.
    m_machine = FrameworkBoot::GetModule<Fsm::IFsmManager>()->CreateFsm<Procedure::IProcedureManager>(
        MachineName, procedures, std::make_unique<ProcedureStartup>(), std::make_unique<ProcedureSampleContent>(),
        std::make_unique<ProcedureUIDemo>(), std::make_unique<ProcedureGuideDemo>(), std::make_unique<ProcedureListDemo>(),
        std::make_unique<ProcedureAudioDemo>(), std::make_unique<ProcedureRunning>());
    // Names the first state by type, so ProcedureStartup must be among those passed to CreateFsm.
    m_machine->Start<ProcedureStartup>();
}

// Runs after the Update calls of the frame, so lines the services write during those are printed
// in the same frame. It does not wait for the demo to start.
void PlayerDemo::LateUpdate() { PlayerAnalytics::PrintJournals(); }

void PlayerDemo::OnApplicationQuit()
{
    Report(Utility::Text::Format("quit after {0} frames, {1:F2} s of game time", m_frames, Engine::Time::time()));
    Report(Utility::Text::Format("shutting down {0} modules, lowest priority first", FrameworkBoot::Modules().size()));
    // Takes off the handler that StartDemo added, so no pause notification reaches it during the
    // shutdown.
    if (AppBoot::Updater != nullptr) AppBoot::Updater->OnAppPause -= m_onPause;
    // The toasts go before the modules they use; the boot object disposes the message boxes.
    UI::FloatMessage::Dispose();
}

}  // namespace Quillborne::Player
