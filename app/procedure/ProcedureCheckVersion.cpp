// The version check: the version window, the server manifest, the download of the changed
// start-up bundles and the question boxes of its faults.
#include "app/procedure/ProcedureCheckVersion.h"

#include "app/boot/AppBoot.h"
#include "app/component/ComponentBoot.h"
#include "app/play/AppPlayMgr.h"
#include "app/procedure/ProcedureHotFix.h"
#include "app/window/CheckVersionWindow.h"
#include "assets/download/Downloader.h"
#include "assets/download/NetworkMonitor.h"
#include "assets/manager/Assets.h"
#include "assets/requests/AssetRequest.h"
#include "kernel/log/Log.h"
#include "kernel/utility/Text.h"
#include "platform/engine/pool/PoolGroup.h"
#include "platform/reflect/TypeName.h"
#include "ui/messages/MessageBox.h"
#include "ui/windows/UIManager.h"

#include <cmath>

namespace Quillborne::App {

namespace {

using Framework::Assets::Assets;
using Framework::Assets::Downloader;
using Framework::UI::UIManager;
using Framework::Utility::Text;

std::string WindowName() { return std::string(Engine::Reflect::ShortName<CheckVersionWindow>()); }

std::string CurrentVersion()
{
    if (!Assets::HasCurrent() || !Assets::Current().currentVersions) return {};
    return Assets::Current().currentVersions->ver;
}

AppComponent::AppBoot* Boot() { return AppComponent::AppBoot::Existing(); }

}  // namespace

ProcedureCheckVersion::~ProcedureCheckVersion() { Detach(); }

CheckVersionWindow* ProcedureCheckVersion::CvWindow() const { return m_cvWindow.Get(); }

float ProcedureCheckVersion::Progress(std::int64_t downloaded, std::int64_t total)
{
    // Nothing to fetch is all fetched: a division by 0 would show "NaN%".
    if (total <= 0) return 1;
    const float progress = static_cast<float>(downloaded) / static_cast<float>(total);
    if (!(progress >= 0)) return 0;
    return progress > 1 ? 1 : progress;
}

std::string ProcedureCheckVersion::DownloadingMessage(std::int64_t downloaded, std::int64_t total, float speed)
{
    return Text::Format(DownloadingFormat, Downloader::GetDisplaySize(downloaded), Downloader::GetDisplaySize(total),
                        Downloader::GetDisplaySpeed(speed));
}

// ---- Hooks ----

void ProcedureCheckVersion::OnEnter(Framework::Procedure::ProcedureOwner* procedureOwner)
{
    ProcedureBase::OnEnter(procedureOwner);
    Detach();
    m_visit = std::make_shared<int>(0);

    if (Framework::Assets::NetworkMonitor* monitor = Framework::Assets::NetworkMonitor::Instance()) {
        m_monitor = Engine::ObjectHandle<Framework::Assets::NetworkMonitor>(monitor);
        m_onReachability = Framework::Delegate<void(Engine::NetworkReachability)>(this, &ProcedureCheckVersion::OnReachablityChanged);
        monitor->onReachabilityChanged += m_onReachability;
    }

    const AppComponent::AppBoot* boot = Boot();
    if (boot == nullptr || !boot->NeedCheckVersion()) {
        // The logo window stays open and is the live start window.
        m_cvWindow = {};
        GoToNextProcedure();
        return;
    }
    CreateVersionWindow();
}

void ProcedureCheckVersion::OnLeave(Framework::Procedure::ProcedureOwner* procedureOwner, bool isShutdown)
{
    // The version window is closed and destroyed later by the app-play manager: a network loss
    // after this point must not reach it through this procedure.
    Detach();
    ProcedureBase::OnLeave(procedureOwner, isShutdown);
}

void ProcedureCheckVersion::OnDestroy(Framework::Procedure::ProcedureOwner* procedureOwner)
{
    Detach();
    ProcedureBase::OnDestroy(procedureOwner);
}

void ProcedureCheckVersion::Detach()
{
    m_visit.reset();
    if (Framework::Assets::NetworkMonitor* monitor = m_monitor.Get()) monitor->onReachabilityChanged -= m_onReachability;
    m_monitor = {};
    m_onReachability = nullptr;
    DropDownloader();
    m_windowRequest.reset();
}

void ProcedureCheckVersion::DropDownloader()
{
    if (!m_downloader) return;
    m_downloader->onUpdate -= m_onProgress;
    m_downloader->onFinished -= m_onFinished;
    m_downloader->onFailed -= m_onFailed;
    m_downloader.reset();
}

std::function<bool()> ProcedureCheckVersion::VisitGuard() const
{
    std::weak_ptr<int> visit = m_visit;
    return [visit] { return !visit.expired(); };
}

// ---- The version window ----

void ProcedureCheckVersion::CreateVersionWindow()
{
    const std::string name = WindowName();
    m_windowRequest = UIManager::CreateUIWindow<CheckVersionWindow>();
    if (!m_windowRequest) {
        // A template pool was there: the hidden window is made already. Without one the create
        // was refused (its reason is logged) and waiting would never end.
        Engine::PoolGroup* pools = UIManager::UIPoolGroup();
        if (pools != nullptr && pools->HasPool(name))
            OpenVersionWindow();
        else
            ShowWindowLoadError("the version window " + name + " cannot be created");
        return;
    }
    auto guard = VisitGuard();
    m_windowRequest->completed += [this, guard, name](Framework::Assets::AssetRequest& done) {
        // The request stays held until the next create or the leave: this runs inside its own
        // completion.
        if (!guard()) return;
        Engine::PoolGroup* pools = UIManager::UIPoolGroup();
        if (!done.error.empty())
            ShowWindowLoadError(done.error);
        else if (pools == nullptr || !pools->HasPool(name))
            ShowWindowLoadError("the template of " + name + " did not load");
        else
            OpenVersionWindow();
    };
}

void ProcedureCheckVersion::OpenVersionWindow()
{
    // The logo window goes once the version window covers the screen, even if the check has
    // moved on by then.
    Framework::UI::UICallBack opened = [](Framework::UI::UIWindowBase*, const Framework::UI::UIParams&) {
        AppPlayMgr::Instance().CloseProcedureSplashWindow();
    };
    CheckVersionWindow* window = UIManager::OpenUIWindow<CheckVersionWindow>(opened);
    m_cvWindow = Engine::ObjectHandle<CheckVersionWindow>(window);
    if (window == nullptr) {
        ShowWindowLoadError("the version window " + WindowName() + " did not open");
        return;
    }
    window->SetVersionString(CurrentVersion());
    StartUpdate();
}

void ProcedureCheckVersion::ShowWindowLoadError(const std::string& error)
{
    Framework::Log::Error("ProcedureCheckVersion: " + error);
    AppComponent::AppBoot* boot = Boot();
    if (boot == nullptr) return;
    // The start-up's own failure box: "提示", the error, "重试" and "退出".
    auto guard = VisitGuard();
    boot->ShowFailureBox(error, [this, guard] {
        if (guard()) CreateVersionWindow();
    });
}

void ProcedureCheckVersion::SetMessage(const std::string& msg)
{
    if (CheckVersionWindow* window = m_cvWindow.Get()) window->SetMessageString(msg);
}

// ---- The check ----

void ProcedureCheckVersion::StartUpdate()
{
    if (!m_visit) return;
    SetMessage(FetchingText);
    if (Engine::Application::internetReachability() == Engine::NetworkReachability::NotReachable) {
        Ask(NoNetworkText, RetryText, QuitText, [this](bool retry) {
            if (retry)
                StartUpdate();
            else
                Quit();
        });
        return;
    }
    auto guard = VisitGuard();
    Assets::DownloadVersions([this, guard](const std::string& error) {
        if (guard()) OnVersionsDownloaded(error);
    });
}

void ProcedureCheckVersion::OnVersionsDownloaded(const std::string& error)
{
    if (!error.empty()) {
        ShowManifestError(error);
        return;
    }
    std::shared_ptr<Downloader> downloader;
    if (!Assets::DownloadAll(Assets::Current().patches4Init, downloader) || !downloader) {
        OnComplete();
        return;
    }
    m_downloader = std::move(downloader);
    if (Engine::Application::internetReachability() == Engine::NetworkReachability::ReachableViaCarrierDataNetwork)
        AskCarrierDownload();
    else
        StartDownload();
}

void ProcedureCheckVersion::ShowManifestError(const std::string& error)
{
    const AppComponent::AppBoot* boot = Boot();
    const bool canPlay = boot != nullptr && boot->noUpdateCanPlay;
    Ask(Text::Format(ManifestFailedFormat, error), RetryText, canPlay ? GoOnText : QuitText, [this, canPlay](bool retry) {
        if (retry)
            StartUpdate();
        else if (canPlay)
            GoToNextProcedure();
        else
            Quit();
    });
}

void ProcedureCheckVersion::AskCarrierDownload()
{
    const std::string content = Text::Format(UpdateFoundFormat, Downloader::GetDisplaySize(m_downloader->size()));
    Ask(content, DownloadText, QuitText, [this](bool download) {
        if (download)
            StartDownload();
        else
            Quit();
    });
}

void ProcedureCheckVersion::StartDownload()
{
    if (!m_downloader) return;
    m_onProgress = Framework::Delegate<void(std::int64_t, std::int64_t, float)>(this, &ProcedureCheckVersion::OnDownloadProgress);
    m_onFinished = Framework::Delegate<void()>(this, &ProcedureCheckVersion::OnComplete);
    m_onFailed = Framework::Delegate<void(const std::string&)>(this, &ProcedureCheckVersion::OnDownloadFailed);
    m_downloader->onUpdate += m_onProgress;
    m_downloader->onFinished += m_onFinished;
    m_downloader->onFailed += m_onFailed;
    m_downloader->Start();
}

void ProcedureCheckVersion::OnDownloadProgress(std::int64_t downloaded, std::int64_t total, float speed)
{
    CheckVersionWindow* window = m_cvWindow.Get();
    if (window == nullptr) return;
    window->SetMessageString(DownloadingMessage(downloaded, total, speed));
    window->SetProgressValue(Progress(downloaded, total));
}

void ProcedureCheckVersion::OnDownloadFailed(const std::string& error)
{
    // The batch has used up its tries on a file: the same question as a failed manifest.
    DropDownloader();
    ShowManifestError(error);
}

void ProcedureCheckVersion::OnComplete()
{
    if (CheckVersionWindow* window = m_cvWindow.Get()) {
        window->SetProgressValue(1);
        window->SetVersionString(CurrentVersion());
        window->SetMessageString(CompleteText);
    }
    GoToNextProcedure();
}

void ProcedureCheckVersion::GoToNextProcedure()
{
    if (m_ProcedureOwner == nullptr) return;
    ChangeState<ProcedureHotFix>(m_ProcedureOwner);
}

void ProcedureCheckVersion::OnReachablityChanged(Engine::NetworkReachability reachability)
{
    if (reachability == Engine::NetworkReachability::NotReachable) SetMessage(NetworkErrorText);
}

// ---- Boxes and quitting ----

void ProcedureCheckVersion::Ask(const std::string& content, const std::string& ok, const std::string& no,
                                std::function<void(bool)> answered)
{
    auto guard = VisitGuard();
    auto showing = std::make_shared<bool>(true);
    (void)Framework::UI::MessageBox::Show(
        TitleText, content,
        [guard, showing, answered = std::move(answered)](bool isOk) {
            // A box that could not be made answers during Show: no choice of the user's (the
            // failure is logged), so the check neither quits nor retries on its own.
            if (*showing || !guard()) return;
            answered(isOk);
        },
        ok, no);
    *showing = false;
}

void ProcedureCheckVersion::Quit() { AppComponent::ComponentBoot::Shutdown(AppComponent::ShutdownType::Quit); }

}  // namespace Quillborne::App
