// The application's one advertising manager: initialises the ad SDK, keeps the user id sent
// with rewarded loads, turns slots into the SDK's ids through the ad placement table, loads and
// shows rewarded videos behind a short-lived loading window, and hands every report back to the
// caller's actions on the main thread. The hot-update code is its only caller.
//
// Rewarded reports reach the caller through two hops: a one-shot timer on the real clock (0.05
// to 0.2 s, so an ad shown while the game is paused still returns), then the frame updater's
// queue. A report that arrives on another thread is handed to the main thread first.
//
// Every request is answered once: each rewarded listener knows the ids of the requests made for
// it and drops every other report, and the SDK holds one rewarded listener, so once a newer
// LoadReward or ShowReward has replaced it, the earlier caller hears nothing more (not even the
// close of its own ad) and the newer caller never hears the earlier ad. A show is one-shot: a
// second "loaded" never shows again. A show of an ad that was ready makes no load, so its
// caller's loadSuccess never runs (the SDK's own reloads answer nobody's request).
//
// Errors, each one line through the framework's log, with the caller's loadError run through
// the same hop: a slot without a placement row (nothing goes to the SDK, no loading window), a
// load-failure code that is not a decimal integer, no SDK installed. Otherwise the rewarded
// path writes no line. Load-failure code 2005 runs the caller's loadError like any other code.
//
// The user id: the setting "uid" that the login stores; while it is empty, the device id once
// the user's consent is stored, else the empty text. Re-read at most five times, 5 s apart on
// the real clock, after each InitAd.
//
// Banners, interstitials and native ads: one listener per format, created at its first use and
// registered with the SDK once; a later request only replaces the caller actions it holds. Each
// load sets its caller's actions before asking the SDK and remembers the request's id; a report
// that answers another request (an earlier caller's, or the SDK's own reload) reaches nobody, and
// the actions are cleared once used, so a failure or a late report never reaches an earlier
// caller and every report reaches its caller once. Every report is handed to the main thread
// first; the banner's "loaded" then runs its action at once, the interstitial's and the native
// ad's go through the report hop (0.2 s and 0.1 s on the real clock, as the rewarded ones: an
// interstitial shown over a paused game still closes). A show that has to load first shows when the
// load comes back; when the SDK says "loaded" but still has nothing ready, the show loads again,
// three loads at most, then gives up with one error (an interstitial's caller hears onAdError).
//
// Every listener report writes "Developer {report} {placement}" to the engine's log (failures
// add "--code:{code}--msg:{message}"); the callback information follows as "->{json}" only while
// the engine log lets debug detail through.
#pragma once

#include "kernel/singleton/Singleton.h"
#include "online/ad/AdSlotEnum.h"
#include "platform/engine/Math.h"
#include "platform/sdk/ads/AdCallbackInfo.h"
#include "platform/sdk/ads/NativeAdView.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace Engine {
class AdSdk;
}  // namespace Engine

namespace Quillborne::AppComponent {

class AdMgr final : public Framework::Singleton<AdMgr> {
public:
    enum class AdState : std::int32_t { Release = 0, Load = 1, Show = 2 };

    class RewardedVideoListener;  // online/ad/RewardedVideoListener.h
    class NativeAdListener;       // online/ad/NativeAdListener.h
    class BannerCallback;         // online/ad/BannerCallback.h
    class InterstitalCallback;    // online/ad/InterstitalCallback.h

    using Action = std::function<void()>;

    static constexpr std::string_view AdAppKeySetting = "AdAppKey";
    static constexpr std::string_view UidSetting = "uid";
    static constexpr std::string_view UserIdExtra = "UserId";
    static constexpr int MaxUidRereads = 5;
    static constexpr float UidRereadSeconds = 5.0f;
    static constexpr float NativePreloadSeconds = 2.0f;
    // The preload of the OneNative slot after a removal.
    static constexpr float NativeReloadSeconds = 0.5f;
    // Loads one show may make while the SDK reports "loaded" but has nothing ready.
    static constexpr int MaxShowLoads = 3;
    // The banner size (pixels), its adaptive width and orientation; the native size (SDK units).
    static constexpr int BannerWidth = 960;
    static constexpr int BannerHeight = 150;
    static constexpr int NativeWidth = 960;
    static constexpr int NativeHeight = 600;
    static constexpr std::string_view InterstitialExtra = "UseRewardedVideoAsInterstitial";

    // ---- Public operations ----
    // Reads the user id, gives the SDK its channel (debug logging off) and initialises it with
    // the AppId slot's id and AdAppKey, then preloads the native ad 2 s of game time later. A
    // missing AppId row or a bad AdAppKey is logged and the SDK is not initialised.
    void InitAd();
    // Loads a rewarded video unless one is ready (then nothing: no listener change, no action).
    void LoadReward(AdSlotEnum adSlot, Action success, Action fail);
    // Records the start time, opens the loading window and shows the slot's rewarded video,
    // loading it first when none is ready. Every action may be null.
    void ShowReward(AdSlotEnum adSlot, Action loadSuccess, Action loadError, Action showStart, Action showEnd,
                    Action showError, Action adClose, Action adClick, Action adReward);

    // ---- Banners ----
    // LoadBannerAd whose action shows the banner.
    void LoadAndShowBannerAd(AdSlotEnum adSlot);
    // Loads the slot's banner (960 x 150 pixels, adaptive width 960, portrait); the "loaded" of
    // this load runs onBannerLoad once, on the main thread. A second load before the report
    // replaces the first one's action: only the latest caller hears, once.
    void LoadBannerAd(AdSlotEnum adSlot, Action onBannerLoad);
    // Two diagnostic lines (the second with the SDK's status text), then the banner at the top.
    void ShowBannerAd(AdSlotEnum adSlot);
    void HideBannerAd(AdSlotEnum adSlot);
    // Shows the banner again where it was (no position).
    void ReshowBannerAd(AdSlotEnum adSlot);
    void RemoveBannerAd(AdSlotEnum adSlot);

    // ---- Interstitials ----
    // Loads the slot's interstitial ({"UseRewardedVideoAsInterstitial":"0"}); this load's
    // "loaded" hands loadSuccess on 0.2 s later, once.
    void LoadInterstitialAd(AdSlotEnum adSlot, Action loadSuccess);
    // The SDK's readiness, written as a diagnostic line ("True" or "False").
    bool IsInterstitialAdReady(AdSlotEnum adSlot);
    // Shows the slot's interstitial, loading it first when none is ready; this show's close
    // hands onAdClose on 0.2 s later, and a failed load or show of it hands onAdError on, once.
    void ShowInterstitialAd(AdSlotEnum adSlot, Action onAdClose, Action onAdError);

    // ---- Native ads ----
    // The native state moves to Load; a ready ad runs loadSuccess at once, otherwise the SDK
    // loads the slot (960 x 600) and this load's "loaded" hands loadSuccess on 0.1 s later, once.
    void LoadNativeAd(AdSlotEnum adSlot, Action loadSuccess);
    bool IsNativeAdReady(AdSlotEnum adSlot);
    // Renders the ready native ad into a view laid out from the screen size, loading first when
    // none is ready; after a RemoveNativeAd a ready ad is not shown (the state goes to Load).
    void ShowNativeAd(AdSlotEnum adSlot);
    // The state goes to Release, the rendered view (if any) is cleaned, and 0.5 s of game time
    // later the OneNative slot is preloaded whatever slot was removed.
    void RemoveNativeAd(AdSlotEnum adSlot);

    // R in the highest byte, then G, B, and A in the lowest; each channel clamped to 0..1 (NaN
    // is 0), times 255, rounded half to even.
    static std::int32_t ColorToInt(const Engine::Color& color);
    // The native ad's layout for a screen of the given size in pixels.
    static Engine::NativeAdLayout NativeAdLayoutFor(int screenWidth, int screenHeight);

    // "Developer {report} {placement}", "--code:{code}--msg:{message}" for failures, and
    // "->{info as JSON}" when the report carries callback information and the engine log lets
    // debug detail through.
    static std::string DiagnosticLine(const std::string& report, const std::string& placementId,
                                      const Engine::AdCallbackInfo* info, const std::string* code = nullptr,
                                      const std::string* message = nullptr);
    // The line above, written to the engine's log at its ordinary level.
    static void WriteDiagnostic(const std::string& report, const std::string& placementId,
                                const Engine::AdCallbackInfo* info, const std::string* code = nullptr,
                                const std::string* message = nullptr);

    // ---- Steps ----
    void GetUid();
    // The AndroidId of the slot's placement row; empty (logged, naming the slot) without one.
    std::string GetSlotId(AdSlotEnum adSlot);
    void OpenAdLoadingWindow();
    void CloseAdLoadingWindow();

    // The setting "AdAppKey" when it is 32 lower-case hexadecimal characters; none otherwise
    // (logged without the value).
    static std::optional<std::string> AdAppKey();

    // ---- Reads ----
    const std::string& Uid() const { return _uid; }
    int GetUidTime() const { return _getUidTime; }

    // ---- Class-wide state of the other formats (main thread) ----
    // Each null until its format's first use; then registered with the SDK once.
    static inline std::shared_ptr<BannerCallback> bannerCallback;
    static inline std::shared_ptr<InterstitalCallback> _interstitalCallback;
    static inline std::shared_ptr<NativeAdListener> callbackListener;
    // The view ShowNativeAd rendered last; null before the first render and once cleaned.
    static inline std::shared_ptr<Engine::NativeAdView> _nativeAdView;
    static inline AdState NativePlayerAdState = AdState::Release;

protected:
    friend class Framework::Singleton<AdMgr>;
    AdMgr() = default;

private:
    // The slot's placement id, or none (logged once, naming the slot).
    std::optional<std::string> PlacementOf(AdSlotEnum adSlot);
    // Where a request for the slot goes: its placement id and the installed SDK; none when either
    // is missing (logged once: the missing row, else the missing SDK).
    struct Target {
        std::string placement;
        std::shared_ptr<Engine::AdSdk> sdk;
    };
    std::optional<Target> TargetOf(AdSlotEnum adSlot);
    // The caller's loadError through the same hop a failed load takes.
    static void FailThroughHop(const Action& loadError);

    // The listeners, created and registered at their first use.
    static BannerCallback& BannerListenerOf(Engine::AdSdk& sdk);
    static InterstitalCallback& InterstitialListenerOf(Engine::AdSdk& sdk);
    static NativeAdListener& NativeListenerOf(Engine::AdSdk& sdk);
    // The load of an interstitial for a caller: its success and its failure (null for a plain load).
    void LoadInterstitialFor(const Target& target, Action loadSuccess, Action loadError);
    // One try of a show; `loadsMade` counts the loads this show has made so far.
    void ShowInterstitialTry(AdSlotEnum adSlot, Action onAdClose, Action onAdError, int loadsMade);
    void ShowNativeTry(AdSlotEnum adSlot, int loadsMade);

    std::string _uid;
    int _getUidTime = 0;
};

}  // namespace Quillborne::AppComponent
