// The stand-in of the advertising mediation SDK: initialisation, per-format readiness, one
// listener slot per format (the SDK owns the current listener), loads and shows of rewarded
// videos, banners, interstitials and native ads. It records every call in order and lets a test
// fire every report of every format, from any thread.
//
// Request ids: every load and show answers a fresh id, and every report carries, in its
// callback information, the id of the request it answers. A listener that remembers the ids of
// the requests made for it can drop the reports of anybody else's. The SDK never reports inside
// the call that made the request, so the caller always holds the id before a report comes.
//
// The automatic mode answers like a network that always fills: a load reports "loaded" a short
// real-time delay later on the main thread, and a rewarded show plays started, reward granted,
// ended and closed (frame by frame, or all in one frame). Nothing fires by itself otherwise.
#pragma once

#include "platform/sdk/ads/AdCallbackInfo.h"
#include "platform/sdk/ads/BannerAdListener.h"
#include "platform/sdk/ads/InterstitialAdListener.h"
#include "platform/sdk/ads/NativeAdListener.h"
#include "platform/sdk/ads/NativeAdView.h"
#include "platform/sdk/ads/RewardedVideoAdListener.h"

#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace Engine {

enum class AdFormat { Rewarded = 0, Banner = 1, Interstitial = 2, Native = 3 };

enum class BannerPosition { Top = 0, Bottom = 1 };

class AdSdk : public std::enable_shared_from_this<AdSdk> {
public:
    struct Options {
        // A show takes the placement's ready ad: it is not ready afterwards.
        bool showConsumesReady = true;
        // A rewarded or interstitial "closed" makes the SDK load the placement again by itself
        // (with the last extras given for it); that load's id is 0.
        bool reloadAfterClose = false;
        // Loads and shows answer by themselves on the main thread (see the file's top).
        bool automatic = false;
        int automaticLoadMilliseconds = 50;
        // In the automatic mode, the whole rewarded sequence in the frame after the show.
        bool wholeSequenceInOneFrame = false;
    };

    struct Call {
        // "SetChannel", "SetDebugLog", "Init", "Set<Format>Listener", "Load<Format>",
        // "Show<Format>", "ShowBanner", "ReshowBanner", "HideBanner", "RemoveBanner",
        // "CreateNativeView", "RenderNative", "CleanNativeView". Readiness and status queries
        // are not recorded.
        std::string operation;
        // The placement id (the application id for Init); empty when the call has none.
        std::string placementId;
        AdExtras extras;
        AdRequestId requestId = 0;
        // The channel, "on"/"off", the application key, the banner position ("Top", "Bottom",
        // "" for a show again), or "null" for a listener slot cleared.
        std::string detail;
    };

    // Made through make_shared: the automatic mode's delayed reports hold it weakly.
    AdSdk() = default;
    explicit AdSdk(Options options) : m_options(options) {}
    AdSdk(const AdSdk&) = delete;
    AdSdk& operator=(const AdSdk&) = delete;

    // The process's SDK, which the ad manager talks to; null when none is installed.
    static std::shared_ptr<AdSdk> Current();
    static void Install(std::shared_ptr<AdSdk> sdk);

    // ---- The game side ----
    void SetChannel(const std::string& channel);
    void SetDebugLog(bool enabled);
    void Init(const std::string& appId, const std::string& appKey);
    bool IsInitialised() const;

    bool IsRewardedReady(const std::string& placementId) const;
    void SetRewardedListener(std::shared_ptr<RewardedVideoAdListener> listener);
    [[nodiscard]] AdRequestId LoadRewarded(const std::string& placementId, const AdExtras& extras);
    [[nodiscard]] AdRequestId ShowRewarded(const std::string& placementId);

    void SetBannerListener(std::shared_ptr<BannerAdListener> listener);
    [[nodiscard]] AdRequestId LoadBanner(const std::string& placementId, const AdExtras& extras);
    void ShowBanner(const std::string& placementId, BannerPosition position);
    void ReshowBanner(const std::string& placementId);
    void HideBanner(const std::string& placementId);
    void RemoveBanner(const std::string& placementId);
    // A short JSON text: {"isLoading":false,"isReady":true,"shown":false}.
    std::string BannerStatus(const std::string& placementId) const;

    void SetInterstitialListener(std::shared_ptr<InterstitialAdListener> listener);
    [[nodiscard]] AdRequestId LoadInterstitial(const std::string& placementId, const AdExtras& extras);
    bool IsInterstitialReady(const std::string& placementId) const;
    [[nodiscard]] AdRequestId ShowInterstitial(const std::string& placementId);

    void SetNativeListener(std::shared_ptr<NativeAdListener> listener);
    [[nodiscard]] AdRequestId LoadNative(const std::string& placementId, const AdExtras& extras);
    bool IsNativeReady(const std::string& placementId) const;
    std::shared_ptr<NativeAdView> CreateNativeView(const NativeAdLayout& layout);
    void RenderNative(const std::string& placementId, const std::shared_ptr<NativeAdView>& view);
    // A null view is recorded and otherwise ignored.
    void CleanNativeView(const std::string& placementId, const std::shared_ptr<NativeAdView>& view);

    // ---- The test side ----
    Options options() const;
    void SetOptions(Options options);
    void SetReady(AdFormat format, const std::string& placementId, bool ready);
    bool IsReady(AdFormat format, const std::string& placementId) const;
    std::vector<Call> Calls() const;
    std::vector<Call> CallsOf(const std::string& operation) const;
    void ClearCalls();
    std::shared_ptr<RewardedVideoAdListener> RewardedListener() const;
    std::shared_ptr<BannerAdListener> BannerListener() const;
    std::shared_ptr<InterstitialAdListener> InterstitialListener() const;
    std::shared_ptr<NativeAdListener> NativeListener() const;
    // The id of the format's last load, or last show; 0 before the first.
    AdRequestId LastLoad(AdFormat format) const;
    AdRequestId LastShow(AdFormat format) const;

    // Reports to the format's current listener, on the calling thread; none when the slot is
    // empty. Without `request` a load report answers the format's last load and every other
    // report its last show (banner and native reports: the last load). A "loaded" makes the
    // placement ready.
    using Request = std::optional<AdRequestId>;
    void FireRewardedLoaded(const std::string& placementId, Request request = {});
    void FireRewardedLoadFailed(const std::string& placementId, const std::string& code, const std::string& message,
                                Request request = {});
    void FireRewardedPlayStarted(const std::string& placementId, Request request = {});
    void FireRewardedPlayEnded(const std::string& placementId, Request request = {});
    void FireRewardedPlayFailed(const std::string& placementId, const std::string& code, const std::string& message,
                                Request request = {});
    void FireRewardedClicked(const std::string& placementId, Request request = {});
    void FireRewardGranted(const std::string& placementId, Request request = {});
    void FireRewardedClosed(const std::string& placementId, bool isRewarded, Request request = {});

    void FireBannerLoaded(const std::string& placementId, Request request = {});
    void FireBannerLoadFailed(const std::string& placementId, const std::string& code, const std::string& message,
                              Request request = {});
    void FireBannerAutoRefreshed(const std::string& placementId, Request request = {});
    void FireBannerAutoRefreshFailed(const std::string& placementId, const std::string& code, const std::string& message,
                                     Request request = {});
    void FireBannerClicked(const std::string& placementId, Request request = {});
    void FireBannerImpression(const std::string& placementId, Request request = {});
    void FireBannerClosed(const std::string& placementId, Request request = {});
    void FireBannerCloseButtonTapped(const std::string& placementId, Request request = {});

    void FireInterstitialLoaded(const std::string& placementId, Request request = {});
    void FireInterstitialLoadFailed(const std::string& placementId, const std::string& code, const std::string& message,
                                    Request request = {});
    void FireInterstitialClosed(const std::string& placementId, Request request = {});
    void FireInterstitialClicked(const std::string& placementId, Request request = {});
    void FireInterstitialShown(const std::string& placementId, Request request = {});
    void FireInterstitialShowFailed(const std::string& placementId, const std::string& code, const std::string& message,
                                    Request request = {});
    void FireInterstitialVideoStarted(const std::string& placementId, Request request = {});
    void FireInterstitialVideoEnded(const std::string& placementId, Request request = {});
    void FireInterstitialVideoFailed(const std::string& placementId, const std::string& code, const std::string& message,
                                     Request request = {});

    void FireNativeLoaded(const std::string& placementId, Request request = {});
    void FireNativeLoadFailed(const std::string& placementId, const std::string& code, const std::string& message,
                              Request request = {});
    void FireNativeCloseButtonClicked(const std::string& placementId, Request request = {});
    void FireNativeImpression(const std::string& placementId, Request request = {});
    void FireNativeClicked(const std::string& placementId, Request request = {});
    void FireNativeVideoStarted(const std::string& placementId, Request request = {});
    void FireNativeVideoEnded(const std::string& placementId, Request request = {});
    void FireNativeVideoProgress(const std::string& placementId, int percent, Request request = {});

private:
    struct FormatState {
        std::set<std::string> ready;
        std::map<std::string, AdExtras> lastExtras;
        AdRequestId lastLoad = 0;
        AdRequestId lastShow = 0;
    };

    AdRequestId NextId();
    void Record(Call call);
    FormatState& State(AdFormat format) { return m_formats[static_cast<int>(format)]; }
    const FormatState& State(AdFormat format) const { return m_formats[static_cast<int>(format)]; }
    AdCallbackInfo Info(AdFormat format, Request request, bool loadReport) const;
    // Which request a report answers when the test names none, and whether it makes its
    // placement ready (a "loaded").
    enum class Answers { Load, LoadAndReady, Show };
    template <typename Listener>
    std::shared_ptr<Listener>& Slot();
    // One report to the current listener of `report`'s format: the listener and the information
    // are taken under the lock, the report is made outside it.
    template <typename Listener, typename... Params, typename... Args>
    void Report(Answers answers, Request request, void (Listener::*report)(Params...), const std::string& placementId,
                const Args&... args);
    AdRequestId Load(AdFormat format, const char* operation, const std::string& placementId, const AdExtras& extras);
    AdRequestId Show(AdFormat format, const char* operation, const std::string& placementId);
    void AfterClose(AdFormat format, const std::string& placementId);
    void AutoLoaded(AdFormat format, const std::string& placementId, AdRequestId id);
    void AutoRewardedShow(const std::string& placementId, AdRequestId id);
    void AutoInterstitialShow(const std::string& placementId, AdRequestId id);

    mutable std::mutex m_lock;
    Options m_options;
    AdRequestId m_lastId = 0;
    bool m_initialised = false;
    std::vector<Call> m_calls;
    FormatState m_formats[4];
    std::set<std::string> m_bannersShown;
    std::shared_ptr<RewardedVideoAdListener> m_rewarded;
    std::shared_ptr<BannerAdListener> m_banner;
    std::shared_ptr<InterstitialAdListener> m_interstitial;
    std::shared_ptr<NativeAdListener> m_native;
};

}  // namespace Engine
