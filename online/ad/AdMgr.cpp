/*
 * Loads and shows rewarded, banner, interstitial and native ads through the installed ad SDK. An
 * operation first turns its slot into a placement id and an SDK pointer, and stops with a log
 * entry if either is missing. What the SDK returns from a load or show is handed to a listener,
 * which later runs the caller's actions. Rewarded requests get a listener each, while the other
 * formats share one per format, so a newer request replaces the stored actions. `InitAd` comes
 * first, since it fills the user id that rewarded loads send and starts the SDK. Delayed work
 * finds the manager again through `AdMgr::Instance()`.
 */
#include "online/ad/AdMgr.h"

#include "app/boot/AppBoot.h"
#include "app/component/DataRecordComponent.h"
#include "app/component/TableConfigComponent.h"
#include "app/component/TimeComponent.h"
#include "app/component/TimerComponent.h"
#include "app/data/AppData.h"
#include "app/table/AdPlacementTableConfig.h"
#include "kernel/log/Log.h"
#include "kernel/updater/FrameUpdater.h"
#include "online/ad/AdLoadingWindow.h"
#include "online/ad/BannerCallback.h"
#include "online/ad/InterstitalCallback.h"
#include "online/ad/NativeAdListener.h"
#include "online/ad/ReportHop.h"
#include "online/ad/RewardedVideoListener.h"
#include "online/state/NetData.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Screen.h"
#include "platform/sdk/ads/AdSdk.h"
#include "services/config/BuildSettings.h"
#include "services/device/SDKTools.h"
#include "ui/windows/UIManager.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <utility>

namespace Quillborne::AppComponent {

namespace {

using Framework::Log;
using Framework::UI::UIManager;

// Without an SDK every request fails at once (through the usual hop).
constexpr std::string_view NoSdkMessage = "AdMgr: no ad SDK is installed; the request is not made";

// Asked for afresh by each operation and null when no SDK is installed. The shared pointer keeps
// the SDK alive while the caller works with it.
std::shared_ptr<Engine::AdSdk> Sdk() { return Engine::AdSdk::Current(); }

bool IsLowerHex32(const std::string& text)
{
    // The length test also rules out empty text, for which all_of alone would answer true.
    // Upper-case digits are rejected.
    return text.size() == 32 &&
           std::all_of(text.begin(), text.end(), [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

// The id may be empty, for example before the user has consented; the entry is sent all the same.
Engine::AdExtras RewardedExtras(const std::string& uid) { return {{std::string(AdMgr::UserIdExtra), uid}}; }

Engine::AdExtras BannerExtras()
{
    using namespace Engine::AdExtraKeys;
    // Extras are text, so numbers are converted. The adaptive width repeats `BannerWidth`, which
    // keeps the two in step when the constant changes.
    return {{BannerWidth, std::to_string(AdMgr::BannerWidth)},
            {BannerHeight, std::to_string(AdMgr::BannerHeight)},
            {BannerInPixels, "1"},
            {AdaptiveWidth, std::to_string(AdMgr::BannerWidth)},
            {AdaptiveOrientation, OrientationPortrait}};
}

Engine::AdExtras InterstitialExtras() { return {{std::string(AdMgr::InterstitialExtra), "0"}}; }

Engine::AdExtras NativeExtras()
{
    using namespace Engine::AdExtraKeys;
    // Unlike the banner, the pixel flag is "0" here, so the native size is not given in pixels.
    return {{NativeWidth, std::to_string(AdMgr::NativeWidth)}, {NativeHeight, std::to_string(AdMgr::NativeHeight)}, {NativeInPixels, "0"}};
}

std::string SlotText(AdSlotEnum adSlot) { return std::to_string(static_cast<int>(adSlot)); }

// One channel of ColorToInt: clamped to 0..1 (NaN is 0), times 255, rounded half to even.
std::uint32_t ChannelByte(float channel)
{
    // Written as a negated comparison because comparisons with NaN are false. Together with the
    // upper bound below it keeps the final cast in range; casting NaN or an oversized number to an
    // integer is undefined.
    if (!(channel > 0.0f)) return 0;  // also NaN
    if (channel >= 1.0f) return 255;
    // A double holds this product exactly, since a float has 24 significant bits and 255 needs 8,
    // so the tie test below compares true halves.
    const double scaled = static_cast<double>(channel) * 255.0;
    double whole = std::floor(scaled);
    const double fraction = scaled - whole;
    // 0.25 gives 63.75 and rounds up to 64. 0.5 gives exactly 127.5, a tie: 127 is odd, so the
    // result is the even 128.
    if (fraction > 0.5 || (fraction == 0.5 && std::fmod(whole, 2.0) != 0.0)) whole += 1.0;
    return static_cast<std::uint32_t>(whole);
}

// Arguments are positional and go into the SDK structure in this order: background colour before
// text colour, then text size.
Engine::NativeAdElement Element(int x, int y, int width, int height, const char* background, const char* text, int textSize,
                                bool inPixels = false)
{
    return {x, y, width, height, background, text, textSize, inPixels};
}

}  // namespace

// ---- Diagnostics ----

std::string AdMgr::DiagnosticLine(const std::string& report, const std::string& placementId, const Engine::AdCallbackInfo* info,
                                  const std::string* code, const std::string* message)
{
    // With report "R", placement "p", code "1" and message "m" the line reads "Developer R
    // p--code:1--msg:m". A null pointer leaves its part out, whereas an empty string still prints
    // the label.
    std::string line = "Developer " + report + " " + placementId;
    if (code != nullptr) line += "--code:" + *code;
    if (message != nullptr) line += "--msg:" + *message;
    // The callback information (network, revenue, request...) is debug detail.
    if (info != nullptr && Engine::Debug::DebugDetail()) line += "->" + nlohmann::json(info->values).dump();
    return line;
}

void AdMgr::WriteDiagnostic(const std::string& report, const std::string& placementId, const Engine::AdCallbackInfo* info,
                            const std::string* code, const std::string* message)
{
    Engine::Debug::Log(DiagnosticLine(report, placementId, info, code, message));
}

std::int32_t AdMgr::ColorToInt(const Engine::Color& color)
{
    // Red goes into the top byte and alpha into the lowest. The work is done unsigned so that a
    // full red channel can be shifted into the top bit.
    const std::uint32_t packed =
        ChannelByte(color.r) << 24 | ChannelByte(color.g) << 16 | ChannelByte(color.b) << 8 | ChannelByte(color.a);
    // Keeps the bits and changes the reading: opaque red is 0xFF0000FF, returned as -16776961. A
    // negative result is normal for any red of 128 or more.
    return static_cast<std::int32_t>(packed);
}

// On a 1080 by 2400 screen the frame is 1080 - 150 = 930 wide and 2 * (930 / 3) = 620 high, placed
// at x 75 and y 2400 - 620 - 200 = 1580. That leaves 75 on each side and 200 beyond the far edge.
Engine::NativeAdLayout AdMgr::NativeAdLayoutFor(int screenWidth, int screenHeight)
{
    // A screen narrower than the 150 px margin would give a frame of no or negative size: the
    // frame keeps at least one unit each way (the SDK refuses empty views).
    const int w = std::max(1, screenWidth - 150);
    // The division comes first and drops the remainder: a width of 932 gives 310 and then 620.
    // Widths of 1 and 2 give 0, which the lower bound lifts to 1.
    const int h = std::max(1, 2 * (w / 3));
    constexpr const char* paper = "#FFF9EF";
    constexpr const char* ink = "#000000";
    Engine::NativeAdLayout layout;
    layout.frame = Element(75, screenHeight - h - 200, w, h, paper, ink, 17);
    // From here on the positions and sizes are constants; unlike the frame, they do not follow the
    // screen.
    layout.sourceLogo = Element(0, 0, 90, 60, paper, ink, 17);
    layout.appIcon = Element(0, 100, 180, 150, paper, ink, 17);
    layout.callToAction = Element(0, 450, 900, 150, "#ff21bcab", "#ffffff", 17);
    layout.description = Element(180, 300, 700, 140, paper, "#777777", 10);
    layout.mainImage = Element(180, 20, 700, 290, paper, ink, 17);
    layout.title = Element(0, 300, 180, 150, paper, ink, 12);
    // Ends at x 825 + 75 = 900, level with the right end of the call to action, and is the one
    // element measured in pixels.
    layout.dislikeButton = Element(825, 0, 75, 75, "#00000000", ink, 17, true);
    return layout;
}

// ---- Steps ----

std::optional<std::string> AdMgr::AdAppKey()
{
    // Only the form is checked. A key of the wrong shape counts as missing, and `InitAd` then
    // leaves the SDK uninitialised.
    const std::string key = Framework::BuildSettings::Instance().Get(AdAppKeySetting);
    if (IsLowerHex32(key)) return key;
    // The value never goes to the log, right or wrong.
    Log::Error(std::string("AdMgr: the setting \"") + std::string(AdAppKeySetting) + "\" is " +
               (key.empty() ? "missing" : "not 32 lower-case hexadecimal characters"));
    return std::nullopt;
}

// Picks the user id in order of preference: the stored one, then the device id, then empty. Until
// a stored id turns up it reads again on a timer, so a login or a consent given after start still
// reaches later rewarded loads.
void AdMgr::GetUid()
{
    _uid = AppBoot::DataRecord != nullptr ? AppBoot::DataRecord->GetString(std::string(UidSetting), "") : std::string();
    // A stored id ends the rereads. A device id does not, so a stored one that appears later
    // replaces it.
    if (!_uid.empty()) return;
    // The device id identifies the user to the ad network: it goes out only once the user has
    // agreed to the privacy terms and that consent is stored.
    const bool consent = App::AppData::CoreData != nullptr && App::AppData::CoreData->GetIsPrivacyAgree();
    if (consent) _uid = Framework::SDKTools::Instance().GetDeviceID();
    // `InitAd` zeroes the counter and each timer run raises it before reading, so one chain makes
    // the first read plus at most `MaxUidRereads` more.
    if (_getUidTime < MaxUidRereads && AppBoot::Timer != nullptr) {
        (void)AppBoot::Timer->Post2Real(
            [](int) {
                AdMgr& manager = AdMgr::Instance();
                ++manager._getUidTime;
                manager.GetUid();
            },
            UidRereadSeconds);
    }
}

// A missing table, a missing row and an empty id are treated alike: one log entry and no value.
// The SDK's app id is looked up here too, under its own slot number.
std::optional<std::string> AdMgr::PlacementOf(AdSlotEnum adSlot)
{
    const int id = static_cast<int>(adSlot);
    std::shared_ptr<const App::AdPlacementTableConfig> row;
    if (AppBoot::TableConfig != nullptr) row = AppBoot::TableConfig->TryGet<App::AdPlacementTableConfig>(id);
    if (row == nullptr || !row->AndroidId || row->AndroidId->empty()) {
        Log::Error("AdMgr: ad slot " + std::to_string(id) + " has no placement id in AdPlacementTableConfig");
        return std::nullopt;
    }
    return *row->AndroidId;
}

// Empty text stands for "no placement"; the reason is already in the log by then.
std::string AdMgr::GetSlotId(AdSlotEnum adSlot) { return PlacementOf(adSlot).value_or(std::string()); }

// Gathers what a request needs before anything is changed. The returned target shares ownership of
// the SDK, so it stays valid through the operation.
std::optional<AdMgr::Target> AdMgr::TargetOf(AdSlotEnum adSlot)
{
    std::optional<std::string> placement = PlacementOf(adSlot);
    if (!placement) return std::nullopt;
    auto sdk = Sdk();
    if (!sdk) {
        Log::Error(std::string(NoSdkMessage));
        return std::nullopt;
    }
    return Target{std::move(*placement), std::move(sdk)};
}

void AdMgr::OpenAdLoadingWindow()
{
    // A window that is already up is kept, so repeated show requests do not stack a second one.
    if (UIManager::GetUI<AdLoadingWindow>() == nullptr) (void)UIManager::OpenUIWindowSync<AdLoadingWindow>();
}

void AdMgr::CloseAdLoadingWindow()
{
    // The window may have gone already through its own two-second timer, hence the check.
    if (UIManager::GetUI<AdLoadingWindow>() != nullptr) UIManager::CloseUIWindow<AdLoadingWindow>(true);
}

// Posted with a delay rather than called directly, so the caller's error action runs after the
// request has returned, as it would for a failure reported later.
void AdMgr::FailThroughHop(const Action& loadError)
{
    ReportHop::Post(loadError, RewardedVideoListener::LoadFailedDelay);
}

// ---- Public operations ----

void AdMgr::InitAd()
{
    // A repeated `InitAd` gets its full number of rereads again.
    _getUidTime = 0;
    // Done before the SDK check, so the user id is filled in even when no SDK is installed.
    GetUid();
    auto sdk = Sdk();
    if (!sdk) {
        Log::Error(std::string(NoSdkMessage));
        return;
    }
    // Channel and logging are set before `Init`, so they are in place when the SDK starts.
    sdk->SetChannel(Framework::SDKTools::Instance().GetChannelID());
    sdk->SetDebugLog(false);
    const std::optional<std::string> appId = PlacementOf(AdSlotEnum::AppId);
    const std::optional<std::string> appKey = AdAppKey();
    // Both lookups have run by now, so if both values are missing, both errors are in the log.
    if (appId && appKey) sdk->Init(*appId, *appKey);
    // Preloads one native ad after a pause so that the first show can find it ready. No action is
    // passed because nobody is waiting for it.
    if (AppBoot::Timer != nullptr) {
        (void)AppBoot::Timer->Post2Scale([](int) { AdMgr::Instance().LoadNativeAd(AdSlotEnum::OneNative, nullptr); },
                                         NativePreloadSeconds);
    }
}

void AdMgr::LoadReward(AdSlotEnum adSlot, Action success, Action fail)
{
    const std::optional<Target> target = TargetOf(adSlot);
    if (!target) {
        FailThroughHop(fail);
        return;
    }
    const auto& [placement, sdk] = *target;
    if (sdk->IsRewardedReady(placement)) return;
    auto listener = std::make_shared<RewardedVideoListener>(std::move(success), std::move(fail));
    // Installed before the load starts, so a report that comes early already finds its receiver.
    sdk->SetRewardedListener(listener);
    // The listener is given what the load returned, which ties it to this one request.
    listener->ExpectLoad(sdk->LoadRewarded(placement, RewardedExtras(_uid)));
}

// Two paths lead to playback: an ad that is ready is shown at once, otherwise a load is started
// whose success handler shows it. Both use a fresh listener and the same wrapped start action.
void AdMgr::ShowReward(AdSlotEnum adSlot, Action loadSuccess, Action loadError, Action showStart, Action showEnd,
                       Action showError, Action adClose, Action adClick, Action adReward)
{
    // A slot that cannot be shown opens no window and records no start.
    const std::optional<Target> target = TargetOf(adSlot);
    if (!target) {
        FailThroughHop(loadError);
        return;
    }
    const auto& [placement, sdk] = *target;
    // Recorded at the request, not at playback, so the time spent loading comes after this stamp.
    if (AppBoot::Time != nullptr) App::NetData::Instance().SetRewardAdStartTimeStamp(AppBoot::Time->GetLocalTimeStampMillisecondsString());
    OpenAdLoadingWindow();

    // The loading window goes before the caller hears that playback started.
    Action start = [showStart = std::move(showStart)] {
        AdMgr::Instance().CloseAdLoadingWindow();
        // The caller's action runs after the manager's own step, so the window is already told to
        // close whatever the action does.
        ReportHop::RunGuarded(showStart);
    };

    if (sdk->IsRewardedReady(placement)) {
        // All eight parameters have the same type, so a swapped pair would still compile; the
        // order is load success, load error, start, end, show error, close, click, reward.
        auto listener = std::make_shared<RewardedVideoListener>(std::move(loadSuccess), std::move(loadError), std::move(start),
                                                                std::move(showEnd), std::move(showError), std::move(adClose),
                                                                std::move(adClick), std::move(adReward));
        sdk->SetRewardedListener(listener);
        listener->ExpectShow(sdk->ShowRewarded(placement));
        return;
    }

    // The load-success action is left empty at first because the handler assigned below needs a
    // pointer to this very listener.
    auto listener = std::make_shared<RewardedVideoListener>(nullptr, std::move(loadError), std::move(start), std::move(showEnd),
                                                            std::move(showError), std::move(adClose), std::move(adClick),
                                                            std::move(adReward));
    // One show per ShowReward: the listener expects this one load and hands on only its first
    // report, so this runs once at most.
    listener->_loadSuccess = [loadSuccess = std::move(loadSuccess), placement = placement,
                              weak = std::weak_ptr<RewardedVideoListener>(listener)] {
        // The caller hears of the load before the show is attempted, and hears of it even if a
        // newer request then prevents the show.
        ReportHop::RunGuarded(loadSuccess);
        // A strong pointer here would make the listener own itself through its own action, and it
        // would not be freed.
        auto self = weak.lock();
        auto current = Sdk();
        // Replaced meanwhile: the newer request owns the SDK's listener now.
        if (!self || !current || current->RewardedListener() != self) return;
        self->ExpectShow(current->ShowRewarded(placement));
    };
    // The handler is assigned before the SDK gets the listener, so no load report can find it
    // empty.
    sdk->SetRewardedListener(listener);
    listener->ExpectLoad(sdk->LoadRewarded(placement, RewardedExtras(_uid)));
}

// ---- Listeners ----

AdMgr::BannerCallback& AdMgr::BannerListenerOf(Engine::AdSdk& sdk)
{
    // Created and registered on first use, then reused. The member keeps it alive, so the returned
    // reference outlasts the call.
    if (bannerCallback == nullptr) {
        bannerCallback = std::make_shared<BannerCallback>();
        sdk.SetBannerListener(bannerCallback);
    }
    return *bannerCallback;
}

AdMgr::InterstitalCallback& AdMgr::InterstitialListenerOf(Engine::AdSdk& sdk)
{
    if (_interstitalCallback == nullptr) {
        _interstitalCallback = std::make_shared<InterstitalCallback>();
        sdk.SetInterstitialListener(_interstitalCallback);
    }
    return *_interstitalCallback;
}

AdMgr::NativeAdListener& AdMgr::NativeListenerOf(Engine::AdSdk& sdk)
{
    if (callbackListener == nullptr) {
        callbackListener = std::make_shared<NativeAdListener>();
        sdk.SetNativeListener(callbackListener);
    }
    return *callbackListener;
}

// ---- Banners ----

void AdMgr::LoadAndShowBannerAd(AdSlotEnum adSlot)
{
    // The show waits for the load report. The lambda captures just the slot and looks the
    // placement up again when it runs.
    LoadBannerAd(adSlot, [adSlot] { AdMgr::Instance().ShowBannerAd(adSlot); });
}

void AdMgr::LoadBannerAd(AdSlotEnum adSlot, Action onBannerLoad)
{
    const std::optional<Target> target = TargetOf(adSlot);
    // A slot without a target ends here with a log entry; `onBannerLoad` is not called.
    if (!target) return;
    const auto& [placement, sdk] = *target;
    BannerCallback& listener = BannerListenerOf(*sdk);
    // One field serves all banner slots, so a second load replaces the action of the first. It is
    // set before the load so that an early report runs the right one.
    listener.OnBannerLoad = std::move(onBannerLoad);
    listener.ExpectLoad(sdk->LoadBanner(placement, BannerExtras()));
}

void AdMgr::ShowBannerAd(AdSlotEnum adSlot)
{
    const std::optional<Target> target = TargetOf(adSlot);
    if (!target) return;
    const auto& [placement, sdk] = *target;
    Engine::Debug::Log("Developer ShowBannerAd " + placement);
    // The status is logged before the show, so the log tells what the SDK held when it was asked.
    Engine::Debug::Log("Developer BannerStatus " + placement + " " + sdk->BannerStatus(placement));
    sdk->ShowBanner(placement, Engine::BannerPosition::Top);
}

// Hiding, reshowing and removing pass straight to the SDK; for a slot without a target they do
// nothing beyond the log entry.
void AdMgr::HideBannerAd(AdSlotEnum adSlot)
{
    if (const std::optional<Target> target = TargetOf(adSlot)) target->sdk->HideBanner(target->placement);
}

void AdMgr::ReshowBannerAd(AdSlotEnum adSlot)
{
    if (const std::optional<Target> target = TargetOf(adSlot)) target->sdk->ReshowBanner(target->placement);
}

void AdMgr::RemoveBannerAd(AdSlotEnum adSlot)
{
    if (const std::optional<Target> target = TargetOf(adSlot)) target->sdk->RemoveBanner(target->placement);
}

// ---- Interstitials ----

void AdMgr::LoadInterstitialFor(const Target& target, Action loadSuccess, Action loadError)
{
    InterstitalCallback& listener = InterstitialListenerOf(*target.sdk);
    listener.OnInterstitalAdLoad = std::move(loadSuccess);
    // The error action travels with this particular load, while the success action sits in the
    // shared listener field.
    listener.ExpectLoad(target.sdk->LoadInterstitial(target.placement, InterstitialExtras()), std::move(loadError));
}

void AdMgr::LoadInterstitialAd(AdSlotEnum adSlot, Action loadSuccess)
{
    // No error action is passed: callers of this operation get no report of a failed load.
    if (const std::optional<Target> target = TargetOf(adSlot)) LoadInterstitialFor(*target, std::move(loadSuccess), nullptr);
}

bool AdMgr::IsInterstitialAdReady(AdSlotEnum adSlot)
{
    const std::optional<std::string> placement = PlacementOf(adSlot);
    auto sdk = Sdk();
    // Evaluated left to right, so the SDK is asked only when both the placement and the SDK exist;
    // otherwise the answer is false.
    const bool ready = placement && sdk && sdk->IsInterstitialReady(*placement);
    Engine::Debug::Log(ready ? "True" : "False");
    return ready;
}

void AdMgr::ShowInterstitialAd(AdSlotEnum adSlot, Action onAdClose, Action onAdError)
{
    ShowInterstitialTry(adSlot, std::move(onAdClose), std::move(onAdError), 0);
}

// Shows the ad if it is ready, otherwise loads and tries again from the load's success.
// `loadsMade` is passed along from try to try, so separate show requests count separately. With a
// limit of 2, the tries at 0 and 1 load again and the try at 2 gives up.
void AdMgr::ShowInterstitialTry(AdSlotEnum adSlot, Action onAdClose, Action onAdError, int loadsMade)
{
    const std::optional<Target> target = TargetOf(adSlot);
    if (!target) {
        ReportHop::Post(std::move(onAdError), InterstitalCallback::ReportDelay);
        return;
    }
    const auto& [placement, sdk] = *target;
    if (IsInterstitialAdReady(adSlot)) {
        // Also the listener of a show that finds an ad ready before any load of the run.
        InterstitalCallback& listener = InterstitialListenerOf(*sdk);
        // Close and error actions are set before the show starts, since its reports read them from
        // the shared listener.
        listener.OnInterstitalAdClose = std::move(onAdClose);
        listener.OnInterstitalAdError = std::move(onAdError);
        listener.ExpectShow(sdk->ShowInterstitial(placement));
        return;
    }
    if (loadsMade >= MaxShowLoads) {
        // The SDK keeps saying "loaded" with nothing to show: more loads would only repeat it.
        Log::Error("AdMgr: the interstitial of slot " + SlotText(adSlot) + " was loaded " + std::to_string(loadsMade) +
                   " times but never ready; the show is given up");
        ReportHop::Post(std::move(onAdError), InterstitalCallback::ReportDelay);
        return;
    }
    // Copies both actions, because `onAdError` is needed twice: by the next try after a successful
    // load, and by this load if it fails. The copy has to come before the move below.
    Action retry = [adSlot, onAdClose, onAdError, loadsMade] {
        AdMgr::Instance().ShowInterstitialTry(adSlot, onAdClose, onAdError, loadsMade + 1);
    };
    LoadInterstitialFor(*target, std::move(retry), std::move(onAdError));
}

// ---- Native ads ----

bool AdMgr::IsNativeAdReady(AdSlotEnum adSlot)
{
    const std::optional<std::string> placement = PlacementOf(adSlot);
    auto sdk = Sdk();
    const bool ready = placement && sdk && sdk->IsNativeReady(*placement);
    Engine::Debug::Log(ready ? "True" : "False");
    return ready;
}

void AdMgr::LoadNativeAd(AdSlotEnum adSlot, Action loadSuccess)
{
    // Set before the lookup, so this state replaces `Release` even when the slot turns out to have
    // no target.
    NativePlayerAdState = AdState::Load;
    const std::optional<Target> target = TargetOf(adSlot);
    if (!target) return;
    const auto& [placement, sdk] = *target;
    if (IsNativeAdReady(adSlot)) {
        // An ad that is ready needs no request; the action runs at once, inside this call, not
        // through the listener.
        ReportHop::RunGuarded(loadSuccess);
        return;
    }
    NativeAdListener& listener = NativeListenerOf(*sdk);
    listener.OnNativeAdLoad = std::move(loadSuccess);
    listener.ExpectLoad(sdk->LoadNative(placement, NativeExtras()));
}

void AdMgr::ShowNativeAd(AdSlotEnum adSlot) { ShowNativeTry(adSlot, 0); }

// Works in rounds like the interstitial show, with the same load limit, but has no error action: a
// show that is given up appears only in the log.
void AdMgr::ShowNativeTry(AdSlotEnum adSlot, int loadsMade)
{
    const std::optional<Target> target = TargetOf(adSlot);
    if (!target) return;
    const auto& [placement, sdk] = *target;
    Engine::Debug::Log("Developer ShowNativeAd " + placement);
    if (!IsNativeAdReady(adSlot)) {
        if (loadsMade >= MaxShowLoads) {
            Log::Error("AdMgr: the native ad of slot " + SlotText(adSlot) + " was loaded " + std::to_string(loadsMade) +
                       " times but never ready; the show is given up");
            return;
        }
        LoadNativeAd(adSlot, [adSlot, loadsMade] { AdMgr::Instance().ShowNativeTry(adSlot, loadsMade + 1); });
        return;
    }
    // Checked after the readiness test because the removal may come while the load is under way.
    // The state returns to `Load`, so the next show is not dropped as well.
    if (NativePlayerAdState == AdState::Release) {
        // Removed meanwhile: the pending show is dropped.
        NativePlayerAdState = AdState::Load;
        return;
    }
    NativePlayerAdState = AdState::Show;
    // A view still on screen from an earlier show is cleaned before the new one takes its place.
    if (_nativeAdView != nullptr) sdk->CleanNativeView(placement, std::exchange(_nativeAdView, nullptr));
    // Laid out from the screen size at the time of this show. The view is kept in the field so
    // that a later show or removal can clean it.
    _nativeAdView = sdk->CreateNativeView(NativeAdLayoutFor(Engine::Screen::width(), Engine::Screen::height()));
    Engine::Debug::Log("Developer RenderNative " + placement);
    sdk->RenderNative(placement, _nativeAdView);
}

void AdMgr::RemoveNativeAd(AdSlotEnum adSlot)
{
    // Set first and without regard to the lookup, so a show still waiting for its load is dropped
    // when the load reports.
    NativePlayerAdState = AdState::Release;
    if (const std::optional<Target> target = TargetOf(adSlot)) {
        Engine::Debug::Log("Developer RemoveNativeAd " + target->placement);
        // Nothing rendered yet (or cleaned already): nothing to clean.
        if (_nativeAdView != nullptr) target->sdk->CleanNativeView(target->placement, std::exchange(_nativeAdView, nullptr));
    }
    // Fetches the next ad after a pause, whether or not a view was cleaned, and for `OneNative`
    // whichever slot was removed. That load also moves the state on from `Release`.
    if (AppBoot::Timer != nullptr) {
        (void)AppBoot::Timer->Post2Scale([](int) { AdMgr::Instance().LoadNativeAd(AdSlotEnum::OneNative, nullptr); },
                                         NativeReloadSeconds);
    }
}

}  // namespace Quillborne::AppComponent
