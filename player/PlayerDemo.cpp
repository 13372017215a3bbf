#include "player/PlayerDemo.h"

#include "app/boot/AppBoot.h"
#include "app/component/ComponentBoot.h"
#include "app/component/ProcedureComponent.h"
#include "app/procedure/ProcedureLaunch.h"
#include "assets/manager/Assets.h"
#include "kernel/event/IEventManager.h"
#include "kernel/event/KernelEventArgs.h"
#include "kernel/fsm/IFsmManager.h"
#include "kernel/module/FrameworkBoot.h"
#include "platform/engine/Time.h"
#include "platform/reflect/TypeName.h"
#include "player/PlayerAnalytics.h"
#include "player/PlayerProcedures.h"
#include "player/ProcedureAudioDemo.h"
#include "player/ProcedureGuideDemo.h"
#include "player/ProcedureListDemo.h"
#include "player/ProcedureUIDemo.h"
#include "ui/messages/FloatMessage.h"

#include <cstdio>
#include <thread>

namespace Quillborne::Player {

using namespace Framework;
using AppComponent::AppBoot;

std::function<void(const std::string&)> PlayerDemo::Report = [](const std::string& line) {
    std::printf("[quillborne] %s\n", line.c_str());
    std::fflush(stdout);
};

bool PlayerDemo::AssetsStarted()
{
    const AppBoot* boot = AppBoot::Existing();
    return boot != nullptr && boot->ResSystemReady();
}

void PlayerDemo::Start()
{
    PlayerAnalytics::Reset();
    std::string names;
    for (AppComponent::FrameworkComponent* component : AppComponent::ComponentBoot::Components())
        names += std::string(names.empty() ? "" : ", ") + std::string(Engine::Reflect::ShortNameOf(Engine::Reflect::FullNameOf(typeid(*component))));
    Report(Utility::Text::Format("boot object awake: {0} components: {1}", AppComponent::ComponentBoot::Components().size(), names));
}

void PlayerDemo::Update()
{
    ++m_frames;
    // The machine exists once the asset system is ready; before, the procedure module refuses.
    if (m_started || !AssetsStarted()) return;
    Procedure::ProcedureBase* current = AppBoot::Procedure->CurrentProcedure();
    if (current == nullptr || typeid(*current) != typeid(App::ProcedureLaunch)) return;
    m_started = true;
    StartDemo();
}

void PlayerDemo::StartDemo()
{
    using Assets::Assets;
    const Assets& assets = Assets::Current();
    Report(Utility::Text::Format("asset system started on frame {0}: built-in folder {1}, manifest {2} installed as {3}{4} "
                                 "({5} bundles, {6} in the package); procedure {7} entered",
                                 Engine::Time::frameCount(), assets.basePath, assets.currentVersions->ver, assets.updatePath,
                                 Assets::BuildInVersionsFile, assets.currentVersions->bundles.size(),
                                 assets.currentVersions->GetFilesInBuild().size(),
                                 Engine::Reflect::ShortNameOf(Engine::Reflect::FullNameOf(typeid(App::ProcedureLaunch)))));

    // Both thread-safe entry points, fed from a worker thread: delivered on the main thread.
    Event::IEventManager* events = FrameworkBoot::Event();
    events->Subscribe(StartBootResSystemEventArgs::EventId,
                      EventHandler<AppEventArgs>([](const std::any&, AppEventArgs& e) {
                          Report(Utility::Text::Format("event StartBootResSystem delivered on frame {0} (ResState {1})",
                                                       Engine::Time::frameCount(),
                                                       static_cast<StartBootResSystemEventArgs&>(e).ResState));
                      }));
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
    worker.join();

    auto* procedures = FrameworkBoot::GetModule<Procedure::IProcedureManager>();
    m_machine = FrameworkBoot::GetModule<Fsm::IFsmManager>()->CreateFsm<Procedure::IProcedureManager>(
        MachineName, procedures, std::make_unique<ProcedureStartup>(), std::make_unique<ProcedureSampleContent>(),
        std::make_unique<ProcedureUIDemo>(), std::make_unique<ProcedureGuideDemo>(), std::make_unique<ProcedureListDemo>(),
        std::make_unique<ProcedureAudioDemo>(), std::make_unique<ProcedureRunning>());
    m_machine->Start<ProcedureStartup>();
}

void PlayerDemo::LateUpdate() { PlayerAnalytics::PrintJournals(); }

void PlayerDemo::OnApplicationQuit()
{
    Report(Utility::Text::Format("quit after {0} frames, {1:F2} s of game time", m_frames, Engine::Time::time()));
    Report(Utility::Text::Format("shutting down {0} modules, lowest priority first", FrameworkBoot::Modules().size()));
    if (AppBoot::Updater != nullptr) AppBoot::Updater->OnAppPause -= m_onPause;
    // The toasts go before the modules they use; the boot object disposes the message boxes.
    UI::FloatMessage::Dispose();
}

}  // namespace Quillborne::Player
