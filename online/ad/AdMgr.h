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
// Of the banner, interstitial and native formats only what InitAd's native preload needs is
// here: LoadNativeAd, IsNativeAdReady and the native listener's reports; their showing side
// comes with the next piece of work.
#pragma once

#include "kernel/singleton/Singleton.h"
#include "online/ad/AdSlotEnum.h"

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

    using Action = std::function<void()>;

    static constexpr std::string_view AdAppKeySetting = "AdAppKey";
    static constexpr std::string_view UidSetting = "uid";
    static constexpr std::string_view UserIdExtra = "UserId";
    static constexpr int MaxUidRereads = 5;
    static constexpr float UidRereadSeconds = 5.0f;
    static constexpr float NativePreloadSeconds = 2.0f;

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

    // The native state moves to Load; a ready ad runs loadSuccess at once, otherwise the SDK
    // loads the slot (960 x 600) and the listener's "loaded" hands loadSuccess on 0.1 s later.
    void LoadNativeAd(AdSlotEnum adSlot, Action loadSuccess);
    bool IsNativeAdReady(AdSlotEnum adSlot);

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

    // ---- Class-wide state of the other formats ----
    static inline std::shared_ptr<NativeAdListener> callbackListener;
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

    std::string _uid;
    int _getUidTime = 0;
};

}  // namespace Quillborne::AppComponent
