/*
 * Drives the player from the engine's callbacks. Waking sets up logging, timing, the asset system
 * object and the static Updater pointer; starting hands over two items from a worker thread,
 * starts the asset system and passes control to the procedures. From then on each update goes
 * first to the module registry and then to the frame updater. Quitting raises the application-quit
 * flag, and destruction takes things down in a fixed order: pause handler and message windows,
 * modules, analytics, assets.
 */
#include "player/BootComponent.h"

#include "assets/manager/Assets.h"
#include "kernel/event/IEventManager.h"
#include "kernel/event/KernelEventArgs.h"
#include "kernel/log/Log.h"
#include "kernel/fsm/IFsmManager.h"
#include "kernel/module/FrameworkBoot.h"
#include "kernel/procedure/IProcedureManager.h"
#include "kernel/singleton/SingletonHolder.h"
#include "platform/engine/Application.h"
#include "platform/engine/Time.h"
#include "player/PlayerAnalytics.h"
#include "player/PlayerProcedures.h"
#include "player/ProcedureAudioDemo.h"
#include "player/ProcedureGuideDemo.h"
#include "player/ProcedureListDemo.h"
#include "player/ProcedureUIDemo.h"
#include "services/records/FileBasedPrefs.h"
#include "ui/messages/FloatMessage.h"
#include "ui/messages/MessageBox.h"

#include <cstdio>
#include <filesystem>
#include <thread>

namespace Quillborne::Player {

using namespace Framework;

FrameUpdater* BootComponent::Updater = nullptr;
// Flushed for each line, so a line is out even if the process dies right after it. The function
// can be replaced to send the lines elsewhere.
std::function<void(const std::string&)> BootComponent::Report = [](const std::string& line) {
    std::printf("[quillborne] %s\n", line.c_str());
    std::fflush(stdout);
};

BootComponent::BootComponent() = default;
BootComponent::~BootComponent() = default;

void BootComponent::Awake()
{
    // A world started after another quit is a new start of the application.
    SingletonHolder::SetIsApplicationQuit(false);
    Log::EnableLog(Log::LogFilter::logError);
    PlayerAnalytics::Reset();
    m_assets = std::make_unique<Assets::Assets>();
    // Start, the update callbacks and OnDestroy use this pointer without a check, so it has to be
    // set here first.
    Updater = &FrameUpdater::Instance();
    Engine::Time::SetTargetFrameRate(30);
    Engine::Time::SetTimeScale(1);
    Engine::Application::SetRunInBackground(true);
    Engine::Application::SetSleepTimeout(Engine::SleepTimeout::NeverSleep);
    Report("boot object awake: log filter logError, frame updater ready, 30 frames per second");
}

void BootComponent::Start()
{
    Event::IEventManager* events = FrameworkBoot::Event();

    // Both thread-safe entry points, fed from a worker thread: delivered on the main thread.
    events->Subscribe(StartBootResSystemEventArgs::EventId,
                      EventHandler<AppEventArgs>([](const std::any&, AppEventArgs& e) {
                          Report(Utility::Text::Format("event StartBootResSystem delivered on frame {0} (ResState {1})",
                                                       Engine::Time::frameCount(),
                                                       static_cast<StartBootResSystemEventArgs&>(e).ResState));
                      }));
    // The frame updater outlives the world: the handler goes with the boot object.
    m_onPause = [](const std::any&, BoolEventArgs& e) {
        Report(Utility::Text::Format("pause notification: paused {0}, frame {1}", e.IsTrue, Engine::Time::frameCount()));
    };
    Updater->OnAppPause += m_onPause;
    std::thread worker([events] {
        events->Fire(std::any(), StartBootResSystemEventArgs::Create(1));
        Updater->ExecuteUpdateAction([] {
            Report(Utility::Text::Format("queued action ran on the main thread, frame {0}", Engine::Time::frameCount()));
        });
    });
    // Joining here means the event and the action have both been handed over before the procedures
    // start, and that no thread still uses `events` once Start returns.
    worker.join();

    auto* procedures = FrameworkBoot::GetModule<Procedure::IProcedureManager>();
    StartAssets();
    procedures->Initialize(FrameworkBoot::GetModule<Fsm::IFsmManager>(), std::make_unique<ProcedureStartup>(),
                           std::make_unique<ProcedureSampleContent>(), std::make_unique<ProcedureUIDemo>(),
                           std::make_unique<ProcedureGuideDemo>(), std::make_unique<ProcedureListDemo>(),
                           std::make_unique<ProcedureAudioDemo>(),
                           std::make_unique<ProcedureRunning>());
    procedures->StartProcedure<ProcedureStartup>();
}

void BootComponent::StartAssets()
{
    using Framework::Assets::Assets;
    const std::filesystem::path built = QUILL_BUILT_DATA_DIR;
    // The path gets a closing slash: a data folder of "/data" gives "/data/streaming/Bundles/".
    m_assets->basePath = (built / "streaming" / "Bundles").string() + "/";
    m_assets->platform = "Linux";
    // The flag is static and would otherwise carry the value of an earlier boot object into this
    // start.
    s_assetsStarted = false;
    // An empty error means success. On failure the flag stays false, so AssetsStarted() keeps
    // answering false. The lambda captures nothing and uses only static members of this class, so
    // it does not hold on to this object.
    Assets::Initialize([](const std::string& error) {
        if (!error.empty()) {
            Report("asset system failed to start: " + error);
            return;
        }
        s_assetsStarted = true;
        const Assets& assets = Assets::Current();
        Report(Utility::Text::Format("asset system started on frame {0}: built-in folder {1}, manifest {2} installed as {3}{4} "
                                     "({5} bundles, {6} in the package)",
                                     Engine::Time::frameCount(), assets.basePath, assets.currentVersions->ver,
                                     assets.updatePath, Assets::BuildInVersionsFile, assets.currentVersions->bundles.size(),
                                     assets.currentVersions->GetFilesInBuild().size()));
    });
}

void BootComponent::EndAssets()
{
    m_assets.reset();
    s_assetsStarted = false;
}

void BootComponent::Update()
{
    // Modules run before the updater's listeners, so a listener sees the state the modules reached
    // in this same frame. The journals are printed after both.
    FrameworkBoot::Update(Engine::Time::deltaTime(), Engine::Time::unscaledDeltaTime());
    Updater->Update(Engine::Time::deltaTime(), Engine::Time::unscaledDeltaTime());
    PlayerAnalytics::PrintJournals();
    ++m_frames;
}

void BootComponent::LateUpdate() { Updater->LateUpdate(Engine::Time::deltaTime(), Engine::Time::unscaledDeltaTime()); }

void BootComponent::FixedUpdate()
{
    Updater->FixedUpdate(Engine::Time::fixedDeltaTime(), Engine::Time::fixedUnscaledDeltaTime());
}

void BootComponent::OnGUI() { Updater->GuiPass(); }

void BootComponent::OnApplicationPause(bool paused) { Updater->AppPause(paused); }

void BootComponent::OnApplicationFocus(bool focused) { Updater->AppFocus(focused); }

void BootComponent::OnApplicationQuit()
{
    // Raised before AppQuit(), so the quit handlers already find the flag set.
    SingletonHolder::SetIsApplicationQuit(true);
    Updater->AppQuit();
    Report(Utility::Text::Format("quit after {0} frames, {1:F2} s of game time", m_frames, Engine::Time::time()));
}

void BootComponent::OnDestroy()
{
    // The count is read before Shutdown(), while the modules are still registered.
    Report(Utility::Text::Format("shutting down {0} modules, lowest priority first", FrameworkBoot::Modules().size()));
    Updater->OnAppPause -= m_onPause;
    // The boxes and toasts go before the modules they use.
    UI::MessageBox::Dispose();
    UI::FloatMessage::Dispose();
    FrameworkBoot::Shutdown();
    PlayerAnalytics::End();
    // Released after the modules, so one that gives back assets while shutting down still finds
    // the asset system.
    EndAssets();
    // The next world starts as a new process would: the settings come from the save file.
    FileBasedPrefs::Reset();
    Report("boot object destroyed: modules shut down, reference pool emptied");
}

}  // namespace Quillborne::Player
