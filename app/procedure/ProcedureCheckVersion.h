// The fourth start-up step: replaces the logo window by the version window, fetches the server's
// manifest, downloads the changed start-up bundles (asking first on a carrier network) and hands
// over to the hot-fix step. Network faults and a failed manifest end in a question box.
#pragma once

#include "app/procedure/ProcedureBase.h"
#include "kernel/base/Delegate.h"
#include "platform/engine/Application.h"
#include "platform/engine/ObjectHandle.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace Quillborne::Framework::Assets {
class AssetRequest;
class Downloader;
class NetworkMonitor;
}  // namespace Quillborne::Framework::Assets

namespace Quillborne::App {

class CheckVersionWindow;

class ProcedureCheckVersion final : public ProcedureBase {
public:
    static constexpr const char* TitleText = "提示";
    static constexpr const char* FetchingText = "正在获取版本信息...";
    static constexpr const char* NetworkErrorText = "网络错误";
    static constexpr const char* DownloadingFormat = "下载中...{0}/{1}, 速度：{2}";
    static constexpr const char* CompleteText = "更新完成";
    static constexpr const char* NoNetworkText = "请检查网络连接状态";
    static constexpr const char* ManifestFailedFormat = "获取服务器版本失败：{0}";
    static constexpr const char* UpdateFoundFormat = "发现内容更新，总计需要下载 {0} 内容";
    static constexpr const char* RetryText = "重试";
    static constexpr const char* GoOnText = "直接进入";
    static constexpr const char* QuitText = "退出";
    static constexpr const char* DownloadText = "下载";

    ProcedureCheckVersion() = default;
    ~ProcedureCheckVersion() override;

    // One attempt of the check; also what every "重试" runs. Nothing while the procedure is
    // not the current one.
    void StartUpdate();

    // The version window this procedure drives; null when no check is made or once it is gone.
    CheckVersionWindow* CvWindow() const;
    // The running download batch, or null.
    const std::shared_ptr<Framework::Assets::Downloader>& CurrentDownloader() const { return m_downloader; }

    // The download fraction shown for (downloaded, total): 1 for a total of 0, never NaN.
    static float Progress(std::int64_t downloaded, std::int64_t total);
    // The progress message for (downloaded, total, bytes per second).
    static std::string DownloadingMessage(std::int64_t downloaded, std::int64_t total, float speed);

protected:
    void OnEnter(Framework::Procedure::ProcedureOwner* procedureOwner) override;
    void OnLeave(Framework::Procedure::ProcedureOwner* procedureOwner, bool isShutdown) override;
    void OnDestroy(Framework::Procedure::ProcedureOwner* procedureOwner) override;

private:
    void CreateVersionWindow();
    void OpenVersionWindow();
    void ShowWindowLoadError(const std::string& error);
    void OnVersionsDownloaded(const std::string& error);
    void ShowManifestError(const std::string& error);
    void AskCarrierDownload();
    void StartDownload();
    void OnDownloadProgress(std::int64_t downloaded, std::int64_t total, float speed);
    void OnDownloadFailed(const std::string& error);
    void OnComplete();
    void GoToNextProcedure();
    void OnReachablityChanged(Engine::NetworkReachability reachability);
    void SetMessage(const std::string& msg);
    void Detach();
    // Stops listening to the download batch and lets it go.
    void DropDownloader();
    // Shows a box; its answer reaches `answered` only while this visit of the procedure lasts.
    void Ask(const std::string& content, const std::string& ok, const std::string& no,
             std::function<void(bool)> answered);
    // A guard for an asynchronous answer: true while the visit it was taken in lasts.
    std::function<bool()> VisitGuard() const;
    static void Quit();

    Engine::ObjectHandle<CheckVersionWindow> m_cvWindow;
    std::shared_ptr<Framework::Assets::AssetRequest> m_windowRequest;
    std::shared_ptr<Framework::Assets::Downloader> m_downloader;
    Engine::ObjectHandle<Framework::Assets::NetworkMonitor> m_monitor;
    Framework::Delegate<void(Engine::NetworkReachability)> m_onReachability;
    Framework::Delegate<void(std::int64_t, std::int64_t, float)> m_onProgress;
    Framework::Delegate<void()> m_onFinished;
    Framework::Delegate<void(const std::string&)> m_onFailed;
    // Replaced at every enter and leave, so answers of an earlier visit find theirs gone.
    std::shared_ptr<int> m_visit;
};

}  // namespace Quillborne::App
