// The listener made for each rewarded request: holds the caller's eight actions and the ids of
// the requests made for it, drops every report that answers another request, and hands each
// report it keeps to the main thread, then through a real-clock timer and the frame updater's
// queue to its action. Each action runs guarded.
//
// Kept reports: the first load report ("loaded" or "load failed") of each expected load, and the
// first of each kind of playback report (started, ended, failed, clicked, reward, closed) of each
// expected show, in whatever order the SDK delivers them; repeats and strays are dropped.
#pragma once

#include "online/ad/AdMgr.h"
#include "platform/sdk/ads/RewardedVideoAdListener.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Quillborne::AppComponent {

class AdMgr::RewardedVideoListener final : public Engine::RewardedVideoAdListener,
                                           public std::enable_shared_from_this<AdMgr::RewardedVideoListener> {
public:
    // Seconds of real time from a report to the hand-over of its action.
    static constexpr float LoadedDelay = 0.05f;
    static constexpr float LoadFailedDelay = 0.05f;
    static constexpr float PlayStartedDelay = 0.08f;
    static constexpr float PlayEndedDelay = 0.1f;
    static constexpr float PlayFailedDelay = 0.11f;
    static constexpr float ClickedDelay = 0.12f;
    static constexpr float RewardDelay = 0.15f;
    static constexpr float ClosedDelay = 0.2f;

    RewardedVideoListener(Action loadSuccess, Action loadError);
    RewardedVideoListener(Action loadSuccess, Action loadError, Action showStart, Action showEnd, Action showError,
                          Action adClose, Action adClick, Action adReward);

    Action _loadSuccess;
    Action _loadError;
    Action _showStart;
    Action _showEnd;
    Action _showError;
    Action _adClose;
    Action _adClick;
    Action _adReward;

    // The ids of the requests made for this listener. Main thread.
    void ExpectLoad(Engine::AdRequestId id);
    void ExpectShow(Engine::AdRequestId id);

    void OnLoaded(const std::string& placementId, const Engine::AdCallbackInfo& info) override;
    void OnLoadFailed(const std::string& placementId, const std::string& code, const std::string& message,
                      const Engine::AdCallbackInfo& info) override;
    void OnPlayStarted(const std::string& placementId, const Engine::AdCallbackInfo& info) override;
    void OnPlayEnded(const std::string& placementId, const Engine::AdCallbackInfo& info) override;
    void OnPlayFailed(const std::string& placementId, const std::string& code, const std::string& message,
                      const Engine::AdCallbackInfo& info) override;
    void OnClicked(const std::string& placementId, const Engine::AdCallbackInfo& info) override;
    void OnRewardGranted(const std::string& placementId, const Engine::AdCallbackInfo& info) override;
    void OnClosed(const std::string& placementId, bool isRewarded, const Engine::AdCallbackInfo& info) override;

private:
    enum class Report { Loaded, LoadFailed, PlayStarted, PlayEnded, PlayFailed, Clicked, Reward, Closed };

    // A request made for this listener and the kinds of report it has had (a bit per kind).
    struct Expected {
        Engine::AdRequestId id = 0;
        std::uint32_t seen = 0;
    };

    // Any thread: on the main thread at once, else through the updater's queue first.
    void Receive(Report report, Engine::AdRequestId id, const std::string& code);
    // Main thread: the token check, then the hop.
    void Handle(Report report, Engine::AdRequestId id, const std::string& code);

    // The entry of `id`, or null. Ids come in rising order, so the lists stay sorted.
    static Expected* Find(std::vector<Expected>& list, Engine::AdRequestId id);
    static void Add(std::vector<Expected>& list, Engine::AdRequestId id);

    std::vector<Expected> m_loads;
    std::vector<Expected> m_shows;
};

}  // namespace Quillborne::AppComponent
